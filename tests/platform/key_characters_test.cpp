/*
 * Runs keyCharacter over one table of scancode and symbol pairs, so a new rule is covered by
 * adding a row.
 */
#include "platform/core/key_characters.h"

#include <gtest/gtest.h>

namespace {

struct CharacterCase {
    const char* name;
    // 0 is a key without a code. Symbol 13 then gives no character while 'q' still gives 'q', so a
    // control character needs its scancode.
    std::int32_t scancode;
    std::uint32_t unshiftedSymbol;
    // 0 means no character, as for 127 and 0xE9; '~' (126) is the highest symbol expected back
    // unchanged.
    std::int32_t character;
};

// Symbols as the systems give them: X keysyms (Return 0xFF0D, KP_Enter 0xFF8D, eacute
// 0xE9), SDL's keycodes (keypad Enter 0x40000058) and Windows' characters (Enter 13).
const CharacterCase Cases[] = {
    {"Enter on X", 0x1C, 0xFF0D, 13},
    {"Enter on Windows", 0x1C, 13, 13},
    {"keypad Enter on X", 0x1C, 0xFF8D, 13},
    {"keypad Enter on SDL", 0x1C, 0x40000058, 13},
    {"Escape", 0x01, 0xFF1B, 27},
    {"Backspace", 0x0E, 0xFF08, 8},
    {"Tab", 0x0F, 0xFF09, 9},
    {"a letter", 0x1E, 'a', 'a'},
    {"a letter where another layout has it", 0x10, 'a', 'a'},
    {"a capital, as given", 0x1E, 'A', 'A'},
    {"space", 0x39, ' ', ' '},
    {"the last printable character", 0x29, '~', '~'},
    {"Delete's character", 0x53, 127, 0},
    {"a letter beyond ASCII", 0x27, 0xE9, 0},
    {"a symbol without a character", 0x48, 0xFF52, 0},
    {"a control character of an unknown key", 0, 13, 0},
    {"a key without a code", 0, 'q', 'q'},
    {"nothing", 0, 0, 0},
};

} // namespace

TEST(KeyCharacters, ControlKeysByPlacePrintableAsciiBySymbol) {
    for (const CharacterCase& c : Cases) {
        // Names the row in a failure, as the rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyCharacter(c.scancode, c.unshiftedSymbol), c.character);
    }
}
