#pragma once

// The keyboard of a Wayland seat: the keymap the compositor sends, read with xkbcommon
// (loaded with the backend), and its keys as the codes the game uses.

#include <cstddef>
#include <cstdint>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

struct KeyFacts {
    std::int32_t scancode = 0;  // PC set-1, 0 for keys we do not map
    std::int32_t character = 0; // of the key without any shift state, in the current layout
    bool repeats = false;       // the keymap lets it repeat while held
};

class XkbKeys {
  public:
    XkbKeys() = default;
    XkbKeys(const XkbKeys&) = delete;
    XkbKeys& operator=(const XkbKeys&) = delete;
    ~XkbKeys();

    // A keymap in the text format, size bytes (a final NUL may be among them). It is
    // compiled, and xkbcommon loaded, when a key first needs it: that takes milliseconds,
    // which the window's first frame does not wait for, and memory that a game played
    // with the pointer alone never needs.
    void setKeymap(const char* text, std::size_t size);
    // The same from the file a compositor hands over, which this takes and closes: read only
    // when compiled, so that its text (some 64 KiB) takes no memory before.
    void setKeymapFile(int fd, std::size_t size);
    // False where xkbcommon is missing or the text given is not a keymap.
    bool hasKeymap();
    // The modifiers and layout as the compositor reports them.
    void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // A key by its Linux input code, as a key event carries it: by its place where the
    // keymap numbers keys as evdev does, else (a virtual keyboard's own keymap) by what it
    // says. Without a keymap the place alone tells the scancode.
    KeyFacts key(std::uint32_t code);

  private:
    void compile();
    void release();
    void compileFile();
    void compileText(const char* text, std::size_t size);
    void closeFile();
    std::uint32_t unshiftedKeysym(std::uint32_t keycode, std::uint32_t layout) const;
    bool evdev_ = true;
    std::string text_; // not compiled yet
    int file_ = -1;    // the same, where a compositor handed it over
    std::size_t fileSize_ = 0;
    std::uint32_t modifiers_[4] = {}; // depressed, latched, locked, group
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};
