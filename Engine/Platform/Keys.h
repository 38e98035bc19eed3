/*
 * Gives key numbers a type of their own and names them as compile-time constants. Code makes a Key
 * from a number and KeyNumber turns it back, so the names cost nothing at run time and convert to
 * the raw numbers that tables and key sources use.
 */
#pragma once
// Names for the virtual-key numbers the input functions take: Input::IsKeyPressed(Keys::Space).
// The numbers are the Windows ones, so level files and older code that store raw numbers keep working.
namespace Orvax {

// Has no enumerators, but its fixed underlying type lets it hold every number from 0 to 255, named
// or not. Being scoped, it does not turn into an integer without a cast.
enum class Key : unsigned char {};

namespace Keys {

constexpr Key Code(unsigned char number) { return Key{number}; }

// Mouse buttons answer through the same calls as keys.
inline constexpr Key MouseLeft = Code(0x01), MouseRight = Code(0x02), MouseMiddle = Code(0x04), MouseX1 = Code(0x05),
                     MouseX2 = Code(0x06);

// Enter and Return are one number, so a switch cannot have a case for both.
inline constexpr Key Backspace = Code(0x08), Tab = Code(0x09), Return = Code(0x0D), Enter = Return, Shift = Code(0x10),
                     Control = Code(0x11), Alt = Code(0x12), Pause = Code(0x13), CapsLock = Code(0x14),
                     Escape = Code(0x1B), Space = Code(0x20), PageUp = Code(0x21), PageDown = Code(0x22),
                     End = Code(0x23), Home = Code(0x24), Left = Code(0x25), Up = Code(0x26), Right = Code(0x27),
                     Down = Code(0x28), PrintScreen = Code(0x2C), Insert = Code(0x2D), Delete = Code(0x2E);

// The digit row shares its numbers with the characters, '0' being 0x30; the number pad has its
// own, so Num5 is 0x35 and Pad5 is 0x65.
inline constexpr Key Num0 = Code('0'), Num1 = Code('1'), Num2 = Code('2'), Num3 = Code('3'), Num4 = Code('4'),
                     Num5 = Code('5'), Num6 = Code('6'), Num7 = Code('7'), Num8 = Code('8'), Num9 = Code('9');

// Letters use the upper-case character. A lower-case one would name another key: 'a' is 0x61,
// which is Pad1.
inline constexpr Key A = Code('A'), B = Code('B'), C = Code('C'), D = Code('D'), E = Code('E'), F = Code('F'),
                     G = Code('G'), H = Code('H'), I = Code('I'), J = Code('J'), K = Code('K'), L = Code('L'),
                     M = Code('M'), N = Code('N'), O = Code('O'), P = Code('P'), Q = Code('Q'), R = Code('R'),
                     S = Code('S'), T = Code('T'), U = Code('U'), V = Code('V'), W = Code('W'), X = Code('X'),
                     Y = Code('Y'), Z = Code('Z');

// The run is not continuous: 0x6C, between PadPlus and PadMinus, has no name here.
inline constexpr Key Pad0 = Code(0x60), Pad1 = Code(0x61), Pad2 = Code(0x62), Pad3 = Code(0x63), Pad4 = Code(0x64),
                     Pad5 = Code(0x65), Pad6 = Code(0x66), Pad7 = Code(0x67), Pad8 = Code(0x68), Pad9 = Code(0x69),
                     PadMultiply = Code(0x6A), PadPlus = Code(0x6B), PadMinus = Code(0x6D), PadPeriod = Code(0x6E),
                     PadDivide = Code(0x6F);

// Function key n is 0x6F + n, so F5 is 0x74.
inline constexpr Key F1 = Code(0x70), F2 = Code(0x71), F3 = Code(0x72), F4 = Code(0x73), F5 = Code(0x74),
                     F6 = Code(0x75), F7 = Code(0x76), F8 = Code(0x77), F9 = Code(0x78), F10 = Code(0x79),
                     F11 = Code(0x7A), F12 = Code(0x7B);

// These differ from the plain Shift, Control and Alt numbers, and Input remembers each number
// separately.
inline constexpr Key LeftShift = Code(0xA0), RightShift = Code(0xA1), LeftControl = Code(0xA2),
                     RightControl = Code(0xA3), LeftAlt = Code(0xA4), RightAlt = Code(0xA5);

// Punctuation does not follow the characters: Comma is 0xBC, while ',' is 0x2C, the number of
// PrintScreen. The names fit a US layout.
inline constexpr Key Semicolon = Code(0xBA), Equals = Code(0xBB), Comma = Code(0xBC), Minus = Code(0xBD),
                     Period = Code(0xBE), Slash = Code(0xBF), Grave = Code(0xC0), LeftBracket = Code(0xDB),
                     Backslash = Code(0xDC), RightBracket = Code(0xDD), Apostrophe = Code(0xDE);

}  // namespace Keys

/// The virtual-key number behind a name, for code that stores keys as numbers.
constexpr unsigned char KeyNumber(Key key) { return static_cast<unsigned char>(key); }

}  // namespace Orvax
