#include "platform/wayland/xkb_keys.h"

#include "platform/core/key_characters.h"
#include "platform/core/linux_keys.h"
#include "platform/shared_library.h"

#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's functions we call, found when it is loaded.
struct XkbCalls {
#define VORN_XKB_CALLS(X)                                                                          \
    X(xkb_context_new)                                                                             \
    X(xkb_context_unref)                                                                           \
    X(xkb_keymap_new_from_buffer)                                                                  \
    X(xkb_keymap_unref)                                                                            \
    X(xkb_keymap_key_repeats)                                                                      \
    X(xkb_keymap_key_get_syms_by_level)                                                            \
    X(xkb_state_new)                                                                               \
    X(xkb_state_unref)                                                                             \
    X(xkb_state_update_mask)                                                                       \
    X(xkb_state_key_get_layout)
#define VORN_XKB_POINTER(name) decltype(&::name) name = nullptr;
    VORN_XKB_CALLS(VORN_XKB_POINTER)
#undef VORN_XKB_POINTER
};

// Null where the library or one of its calls is missing.
const XkbCalls* loadXkb() {
    static XkbCalls xkb;
    static const bool loaded = loadCalls("libxkbcommon.so.0", xkb, VORN_FIND_CALLS(VORN_XKB_CALLS));
    return loaded ? &xkb : nullptr;
}

// xkb numbers keys as an X server does: the Linux code plus 8.
constexpr std::uint32_t XkbOffset = 8;

} // namespace

XkbKeys::~XkbKeys() {
    release();
    closeFile();
}

void XkbKeys::release() {
    // Nothing made yet: the library is not loaded for nothing.
    if (!state_ && !keymap_ && !context_) return;
    const XkbCalls* x = loadXkb();
    if (!x) return;
    if (state_) x->xkb_state_unref(state_);
    if (keymap_) x->xkb_keymap_unref(keymap_);
    if (context_) x->xkb_context_unref(context_);
    state_ = nullptr;
    keymap_ = nullptr;
    context_ = nullptr;
}

void XkbKeys::setKeymap(const char* text, std::size_t size) {
    release();
    text_.clear();
    closeFile();
    for (std::uint32_t& m : modifiers_) m = 0;
    if (!text) return;
    // The buffer reader takes text without the final NUL.
    while (size > 0 && text[size - 1] == '\0') --size;
    text_.assign(text, size);
}

void XkbKeys::setKeymapFile(int fd, std::size_t size) {
    setKeymap(nullptr, 0);
    if (size == 0) {
        close(fd);
        return;
    }
    file_ = fd;
    fileSize_ = size;
}

void XkbKeys::closeFile() {
    if (file_ >= 0) close(file_);
    file_ = -1;
    fileSize_ = 0;
}

bool XkbKeys::hasKeymap() {
    compile();
    return state_ != nullptr;
}

void XkbKeys::compile() {
    if (file_ >= 0) {
        compileFile();
        return;
    }
    if (text_.empty()) return;
    std::string text;
    text.swap(text_);
    compileText(text.data(), text.size());
}

void XkbKeys::compileFile() {
    struct stat file;
    // Mapped past the file's end, the reading would end the program (SIGBUS).
    if (fstat(file_, &file) == 0 && std::uint64_t(file.st_size) >= fileSize_) {
        void* mapped = mmap(nullptr, fileSize_, PROT_READ, MAP_PRIVATE, file_, 0);
        if (mapped != MAP_FAILED) {
            std::size_t size = fileSize_;
            const auto* text = static_cast<const char*>(mapped);
            // The buffer reader takes text without the final NUL.
            while (size > 0 && text[size - 1] == '\0') --size;
            compileText(text, size);
            munmap(mapped, fileSize_);
        }
    }
    closeFile();
}

void XkbKeys::compileText(const char* text, std::size_t size) {
    if (size == 0) return;
    const XkbCalls* x = loadXkb();
    if (!x) return;
    // A virtual keyboard's keymap may include the system's files ("complete" types).
    context_ = x->xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (context_)
        keymap_ = x->xkb_keymap_new_from_buffer(context_, text, size, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap_) state_ = x->xkb_state_new(keymap_);
    if (!state_) {
        release();
        return;
    }
    evdev_ = looksLikeEvdev(unshiftedKeysym(9, 0), unshiftedKeysym(111, 0));
    setModifiers(modifiers_[0], modifiers_[1], modifiers_[2], modifiers_[3]);
}

// The keysym of a key in a layout without any shift state; 0 for none.
std::uint32_t XkbKeys::unshiftedKeysym(std::uint32_t keycode, std::uint32_t layout) const {
    const xkb_keysym_t* syms = nullptr;
    if (loadXkb()->xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) != 1)
        return 0;
    return syms[0];
}

void XkbKeys::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                           std::uint32_t group) {
    modifiers_[0] = depressed;
    modifiers_[1] = latched;
    modifiers_[2] = locked;
    modifiers_[3] = group;
    if (state_) loadXkb()->xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

KeyFacts XkbKeys::key(std::uint32_t code) {
    KeyFacts facts;
    compile();
    if (!state_) {
        // Where the key is: the game's keys are places on the keyboard.
        facts.scancode = pcScancodeFromEvdev(code);
        return facts;
    }
    const XkbCalls* x = loadXkb();
    const xkb_keycode_t keycode = code + XkbOffset;
    const xkb_layout_index_t layout = x->xkb_state_key_get_layout(state_, keycode);
    const std::uint32_t keysym =
        layout == XKB_LAYOUT_INVALID ? 0 : unshiftedKeysym(keycode, layout);
    facts.scancode = pcScancodeOfKey(keycode, keysym, evdev_);
    facts.character = keyCharacter(facts.scancode, keysym);
    facts.repeats = x->xkb_keymap_key_repeats(keymap_, keycode) == 1;
    return facts;
}
