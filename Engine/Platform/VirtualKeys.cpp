/*
 * Answers whether a virtual key is held, by way of a 256-entry table that maps each key code to
 * SDL scancodes or to a mouse button mask. The table is built on first use and only read
 * afterwards. The key and button states are the ones SDL last gathered, so they change only as the
 * program pumps SDL's events.
 */
#include "Platform/VirtualKeys.h"

#include <array>

#include <SDL.h>

namespace Orvax::Platform {

namespace {

// A virtual key stands for up to two physical keys (Shift, Control and Alt mean either side).
struct KeyMapping {
    SDL_Scancode first = SDL_SCANCODE_UNKNOWN;
    SDL_Scancode second = SDL_SCANCODE_UNKNOWN;
    // When nonzero, the entry is a mouse button and the scancodes are not looked at.
    Uint32 mouseMask = 0;
};

using KeyTable = std::array<KeyMapping, 256>;

// Works only where both numberings run in step, last included: with 0x41 mapped to A, 0x43 lands
// two scancodes further, on C.
void MapRange(KeyTable& table, unsigned first, unsigned last, SDL_Scancode start)
{
    for (unsigned key = first; key <= last; ++key)
        table[key].first = static_cast<SDL_Scancode>(start + (key - first));
}

KeyTable BuildKeyTable()
{
    KeyTable table{};
    // Replaces the whole entry, mouse mask included. Codes that are never set keep two unknown
    // scancodes and so always read as up.
    auto key = [&](unsigned vk, SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) { table[vk] = {a, b, 0}; };
    table[0x01].mouseMask = SDL_BUTTON_LMASK;
    table[0x02].mouseMask = SDL_BUTTON_RMASK;
    table[0x04].mouseMask = SDL_BUTTON_MMASK;
    table[0x05].mouseMask = SDL_BUTTON_X1MASK;
    table[0x06].mouseMask = SDL_BUTTON_X2MASK;
    key(0x08, SDL_SCANCODE_BACKSPACE);
    key(0x09, SDL_SCANCODE_TAB);
    key(0x0C, SDL_SCANCODE_CLEAR);
    key(0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
    key(0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    key(0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    key(0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    key(0x13, SDL_SCANCODE_PAUSE);
    key(0x14, SDL_SCANCODE_CAPSLOCK);
    key(0x1B, SDL_SCANCODE_ESCAPE);
    key(0x20, SDL_SCANCODE_SPACE);
    key(0x21, SDL_SCANCODE_PAGEUP);
    key(0x22, SDL_SCANCODE_PAGEDOWN);
    key(0x23, SDL_SCANCODE_END);
    key(0x24, SDL_SCANCODE_HOME);
    key(0x25, SDL_SCANCODE_LEFT);
    key(0x26, SDL_SCANCODE_UP);
    key(0x27, SDL_SCANCODE_RIGHT);
    key(0x28, SDL_SCANCODE_DOWN);
    key(0x2C, SDL_SCANCODE_PRINTSCREEN);
    key(0x2D, SDL_SCANCODE_INSERT);
    key(0x2E, SDL_SCANCODE_DELETE);
    key(0x30, SDL_SCANCODE_0);  // SDL lists 1..9 before 0
    MapRange(table, 0x31, 0x39, SDL_SCANCODE_1);
    // Scancodes name positions on a US layout, so on another layout 0x41 follows the key in the
    // place of A, whatever letter it types.
    MapRange(table, 0x41, 0x5A, SDL_SCANCODE_A);
    key(0x5B, SDL_SCANCODE_LGUI);
    key(0x5C, SDL_SCANCODE_RGUI);
    key(0x5D, SDL_SCANCODE_APPLICATION);
    // As in the top row, SDL puts keypad 0 after 9, so it stays out of the range.
    key(0x60, SDL_SCANCODE_KP_0);
    MapRange(table, 0x61, 0x69, SDL_SCANCODE_KP_1);
    key(0x6A, SDL_SCANCODE_KP_MULTIPLY);
    key(0x6B, SDL_SCANCODE_KP_PLUS);
    key(0x6C, SDL_SCANCODE_KP_COMMA);
    key(0x6D, SDL_SCANCODE_KP_MINUS);
    key(0x6E, SDL_SCANCODE_KP_PERIOD);
    key(0x6F, SDL_SCANCODE_KP_DIVIDE);
    MapRange(table, 0x70, 0x7B, SDL_SCANCODE_F1);
    // A range of its own, because SDL's F13 does not directly follow F12.
    MapRange(table, 0x7C, 0x87, SDL_SCANCODE_F13);
    key(0x90, SDL_SCANCODE_NUMLOCKCLEAR);
    key(0x91, SDL_SCANCODE_SCROLLLOCK);
    // The one-sided codes share scancodes with 0x10 to 0x12: holding left Shift makes both 0x10
    // and 0xA0 read as down.
    key(0xA0, SDL_SCANCODE_LSHIFT);
    key(0xA1, SDL_SCANCODE_RSHIFT);
    key(0xA2, SDL_SCANCODE_LCTRL);
    key(0xA3, SDL_SCANCODE_RCTRL);
    key(0xA4, SDL_SCANCODE_LALT);
    key(0xA5, SDL_SCANCODE_RALT);
    key(0xBA, SDL_SCANCODE_SEMICOLON);
    key(0xBB, SDL_SCANCODE_EQUALS);
    key(0xBC, SDL_SCANCODE_COMMA);
    key(0xBD, SDL_SCANCODE_MINUS);
    key(0xBE, SDL_SCANCODE_PERIOD);
    key(0xBF, SDL_SCANCODE_SLASH);
    key(0xC0, SDL_SCANCODE_GRAVE);
    key(0xDB, SDL_SCANCODE_LEFTBRACKET);
    key(0xDC, SDL_SCANCODE_BACKSLASH);
    key(0xDD, SDL_SCANCODE_RIGHTBRACKET);
    key(0xDE, SDL_SCANCODE_APOSTROPHE);
    key(0xE2, SDL_SCANCODE_NONUSBACKSLASH);
    return table;
}

const KeyTable& Keys()
{
    static const KeyTable table = BuildKeyTable();
    return table;
}

}  // namespace

bool IsVirtualKeyDown(unsigned char key)
{
    // An unsigned char cannot exceed 255, so the index always fits the table.
    const KeyMapping& mapping = Keys()[key];
    if (mapping.mouseMask != 0)
        return (SDL_GetMouseState(nullptr, nullptr) & mapping.mouseMask) != 0;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // SDL's array is indexed by scancode and holds count entries, so the bound is tested before
    // the read.
    auto down = [&](SDL_Scancode code) { return code != SDL_SCANCODE_UNKNOWN && code < count && state[code] != 0; };
    return down(mapping.first) || down(mapping.second);
}

}  // namespace Orvax::Platform
