#include "platform/core/key_characters.h"

namespace {

struct ControlKey {
    std::int32_t scancode;
    std::int32_t character;
};

// Keypad Enter shares Enter's byte, as every extended key shares its twin's.
constexpr ControlKey ControlKeys[] = {{0x1C, 13}, {0x01, 27}, {0x0E, 8}, {0x0F, 9}};

} // namespace

std::int32_t keyCharacter(std::int32_t scancode, std::uint32_t unshiftedSymbol) {
    for (const ControlKey& key : ControlKeys)
        if (key.scancode == scancode) return key.character;
    return unshiftedSymbol >= 32 && unshiftedSymbol < 127 ? std::int32_t(unshiftedSymbol) : 0;
}
