#include "platform/wayland/xkb_keys.h"

#include "wayland_backend/keymaps.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace {

// Linux's codes of a few keys.
constexpr std::uint32_t KeyEsc = 1, KeyQ = 16, KeyY = 21, KeyEnter = 28, KeyLeftShift = 42,
                        KeyZ = 44, KeyKeypadEnter = 96, KeyUp = 103, KeyF13 = 183;

} // namespace

// Scancodes are places on the keyboard; characters are what the key says unshifted, in the
// layout in use.
TEST(XkbKeys, KeysOfKeymapsAsTheGameNumbersThem) {
    struct Case {
        const char* what;
        const char* layouts;
        std::uint32_t group; // the layout locked
        bool shifted;
        std::uint32_t code;
        std::int32_t scancode, character;
        bool repeats;
    };
    const Case cases[] = {
        {"a letter", "us", 0, false, KeyQ, 0x10, 'q', true},
        {"a letter shifted keeps its unshifted character", "us", 0, true, KeyQ, 0x10, 'q', true},
        {"Escape", "us", 0, false, KeyEsc, 1, 27, true},
        {"Enter", "us", 0, false, KeyEnter, 0x1C, 13, true},
        {"keypad Enter shares Enter's code", "us", 0, false, KeyKeypadEnter, 0x1C, 13, true},
        {"an extended key", "us", 0, false, KeyUp, 0x48, 0, true},
        {"Shift does not repeat", "us", 0, false, KeyLeftShift, 0x2A, 0, false},
        {"German Z where US has Y", "de", 0, false, KeyY, 0x15, 'z', true},
        {"German Y where US has Z", "de", 0, false, KeyZ, 0x2C, 'y', true},
        {"the second layout once locked", "us,de", 1, false, KeyY, 0x15, 'z', true},
        {"the first layout", "us,de", 0, false, KeyY, 0x15, 'y', true},
        {"a key the game does not know", "us", 0, false, KeyF13, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Keymap keymap = compiledKeymap(c.layouts);
        ASSERT_FALSE(keymap.text.empty());
        XkbKeys keys;
        // With the final NUL, as compositors send it.
        keys.setKeymap(keymap.text.c_str(), keymap.text.size() + 1);
        // Told before the keymap is compiled, as they come from a compositor.
        keys.setModifiers(c.shifted ? keymap.shift : 0, 0, 0, c.group);
        ASSERT_TRUE(keys.hasKeymap());
        const KeyFacts facts = keys.key(c.code);
        EXPECT_EQ(facts.scancode, c.scancode);
        EXPECT_EQ(facts.character, c.character);
        EXPECT_EQ(facts.repeats, c.repeats);
    }
}

// A virtual keyboard (wtype) sends a keymap of its own, its keys numbered from 9 in the order
// it needs them: there what a key says tells which key it is.
TEST(XkbKeys, KeysOfAVirtualKeyboardByWhatTheySay) {
    const char keymap[] = "xkb_keymap {\n"
                          "xkb_keycodes \"(unnamed)\" { minimum = 8; maximum = 12;\n"
                          "  <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 12; };\n"
                          "xkb_types \"(unnamed)\" { include \"complete\" };\n"
                          "xkb_compatibility \"(unnamed)\" { include \"complete\" };\n"
                          "xkb_symbols \"(unnamed)\" { key <K1> {[F5]}; key <K2> {[Escape]};\n"
                          "  key <K3> {[z]}; key <K4> {[Up]}; };\n"
                          "};\n";
    XkbKeys keys;
    keys.setKeymap(keymap, sizeof keymap);
    ASSERT_TRUE(keys.hasKeymap());
    struct Case {
        std::uint32_t code; // the keycode less 8
        std::int32_t scancode, character;
    };
    const Case cases[] = {{1, 0x3F, 0}, {2, 1, 27}, {3, 0x2C, 'z'}, {4, 0x48, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const KeyFacts facts = keys.key(c.code);
        EXPECT_EQ(facts.scancode, c.scancode);
        EXPECT_EQ(facts.character, c.character);
    }
}

TEST(XkbKeys, WithoutAKeymapThePlaceAloneTells) {
    XkbKeys keys;
    const char garbage[] = "xkb_keymap { this is not one";
    keys.setKeymap(garbage, sizeof garbage);
    EXPECT_FALSE(keys.hasKeymap());
    keys.setKeymap(nullptr, 0);
    EXPECT_FALSE(keys.hasKeymap());
    const KeyFacts facts = keys.key(KeyQ);
    EXPECT_EQ(facts.scancode, 0x10);
    EXPECT_EQ(facts.character, 0);
    EXPECT_FALSE(facts.repeats);
    // Codes past the keymap's range.
    EXPECT_EQ(keys.key(0xFFFFFFF0u).scancode, 0);
}

// The keymap as a compositor hands it over: a file, read when a key first needs it, then
// closed; one shorter than it is said to be is no keymap (mapping past its end would end the
// program), and leaves the place alone to tell.
TEST(XkbKeys, AKeymapFileIsReadWhenAKeyNeedsIt) {
    const Keymap keymap = compiledKeymap("de");
    ASSERT_FALSE(keymap.text.empty());
    struct Case {
        const char* what;
        std::size_t written, told; // bytes: the text and its NUL
        bool compiles;
    };
    const std::size_t whole = keymap.text.size() + 1;
    const Case cases[] = {
        {"whole", whole, whole, true},
        {"told less than written: the first of it, still whole", whole + 7, whole, true},
        {"shorter than told", whole - 100, whole, false},
        {"told nothing", whole, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string bytes(keymap.text.c_str(), whole);
        bytes.resize(c.written, '\0');
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        XkbKeys keys;
        keys.setKeymapFile(fd, c.told);
        EXPECT_EQ(keys.hasKeymap(), c.compiles);
        EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the file is closed";
        const KeyFacts facts = keys.key(KeyY);
        EXPECT_EQ(facts.scancode, 0x15);
        EXPECT_EQ(facts.character, c.compiles ? 'z' : 0);
    }
}
