#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// A keymap as a compositor sends it: compiled from the system's rules, as text.
struct Keymap {
    std::string text;
    std::uint32_t shift = 0; // the mask of the Shift modifier
};

inline Keymap compiledKeymap(const char* layouts) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layouts;
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    Keymap result;
    if (keymap) {
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        result.text = text;
        std::free(text);
        result.shift = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return result;
}
