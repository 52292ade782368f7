#include "platform/core/events.h"

void EventQueue::push(const InputEvent& event) {
    if (count_ == Capacity) {
        // Full: the oldest slot takes the new event and the next one becomes the oldest.
        ring_[head_] = event;
        head_ = (head_ + 1) % Capacity;
        return;
    }
    ring_[(head_ + count_) % Capacity] = event;
    ++count_;
}

bool EventQueue::pop(InputEvent& record) {
    if (count_ == 0) return false;
    record = ring_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    return true;
}

bool EventQueue::mergeMove(const InputEvent& move) {
    if (count_ == 0 || move.kind != MouseMove) return false;
    InputEvent& newest = ring_[(head_ + count_ - 1) % Capacity];
    if (newest.kind != MouseMove) return false;
    newest.x = move.x;
    newest.y = move.y;
    // Wrapping, as the movement of positions at the ends of the range does.
    newest.dx = std::int32_t(std::uint32_t(newest.dx) + std::uint32_t(move.dx));
    newest.dy = std::int32_t(std::uint32_t(newest.dy) + std::uint32_t(move.dy));
    return true;
}
