#pragma once

#include <cstdint>

enum EventKind : std::int32_t {
    KeyPress = 1,
    KeyRelease = 2,
    KeyRepeat = 3,
    MouseMove = 4,
    ButtonPress = 5,
    ButtonRelease = 6,
    DoubleClick = 7,
    WheelTurn = 8,
    MouseEnter = 9,
    MouseLeave = 10,
    FocusGained = 11,
    FocusLost = 12,
    CloseRequest = 13,
};

// Mouse buttons as events carry them.
inline constexpr std::int32_t ButtonLeft = 1;
inline constexpr std::int32_t ButtonRight = 2;
inline constexpr std::int32_t ButtonMiddle = 4;

struct InputEvent {
    std::int32_t kind = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

// A fixed ring of events. When it is full, a new event pushes out the oldest: the game
// works off one event a frame, and the newest input is the one worth keeping.
class EventQueue {
  public:
    static constexpr int Capacity = 127;

    void push(const InputEvent& event);
    // Folds a MouseMove into the newest event when that is a MouseMove too: it takes the new
    // position and adds up the movement. False, with nothing changed, when it is not.
    bool mergeMove(const InputEvent& move);
    // Takes the oldest event into record; false, and record untouched, when empty.
    bool pop(InputEvent& record);
    int size() const { return count_; }
    void clear() { head_ = count_ = 0; }

  private:
    InputEvent ring_[Capacity];
    int head_ = 0;
    int count_ = 0;
};
