#pragma once
// One gamepad's state in the ranges game code expects: thumbs -32768..32767 (y up), triggers 0..255,
// buttons as the usual bit values. After dead zones the thumbs read -10..10 and the triggers 0..1.
#include <cstdint>

namespace Orvax::Platform {

namespace PadButton {
inline constexpr std::uint16_t DpadUp = 0x0001;
inline constexpr std::uint16_t DpadDown = 0x0002;
inline constexpr std::uint16_t DpadLeft = 0x0004;
inline constexpr std::uint16_t DpadRight = 0x0008;
inline constexpr std::uint16_t Start = 0x0010;
inline constexpr std::uint16_t Back = 0x0020;
inline constexpr std::uint16_t LeftThumb = 0x0040;
inline constexpr std::uint16_t RightThumb = 0x0080;
inline constexpr std::uint16_t LeftShoulder = 0x0100;
inline constexpr std::uint16_t RightShoulder = 0x0200;
inline constexpr std::uint16_t A = 0x1000;
inline constexpr std::uint16_t B = 0x2000;
inline constexpr std::uint16_t X = 0x4000;
inline constexpr std::uint16_t Y = 0x8000;
}  // namespace PadButton

struct Gamepad {
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

struct PadState {
    std::uint32_t packetNumber = 0;  ///< Changes whenever the pad's state changed.
    Gamepad pad;
};

/// Reduces sticks to -10..10 (radial dead zone of 150) and triggers to 0..1 (dead zone of 29) in place.
void ApplyDeadZones(PadState& state);

}  // namespace Orvax::Platform
