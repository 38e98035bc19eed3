/*
 * Rescales raw stick and trigger readings in place, once per fresh reading: a second pass would
 * find sticks of at most 10, inside the dead zone, and zero them.
 */
#include "Platform/PadState.h"

#include <algorithm>
#include <cmath>

namespace Orvax::Platform {

namespace {

constexpr float kStickDeadZone = 150.0f;
constexpr float kStickMax = 32767.0f;
constexpr float kStickScale = 3.065886e-5f;  // 1 / (32767 - 150)
constexpr int kTriggerDeadZone = 29;
constexpr float kTriggerScale = 0.0044444446f;  // 1 / 225

void ApplyStickDeadZone(std::int16_t& x, std::int16_t& y)
{
    const float fx = x;
    const float fy = y;
    const float length = std::sqrt(fx * fx + fy * fy);
    float sx = 0.0f;
    float sy = 0.0f;
    if (length > kStickDeadZone) {
        // Capping the length keeps a full diagonal (about 46340) on the unit circle: each axis
        // then reads 7, not 10.
        const float scaled = (std::min(length, kStickMax) - kStickDeadZone) * kStickScale;
        sx = fx / length * scaled;
        sy = fy / length * scaled;
    }
    // The cast drops the fraction: x = 10000, y = 0 gives 3.02, stored as 3.
    x = static_cast<std::int16_t>(sx * 10.0f);
    y = static_cast<std::int16_t>(sy * 10.0f);
}

void ApplyTriggerDeadZone(std::uint8_t& trigger)
{
    trigger = trigger > kTriggerDeadZone ? static_cast<std::uint8_t>((trigger - 30) * kTriggerScale) : 0;
}

}  // namespace

void ApplyDeadZones(PadState& state)
{
    ApplyStickDeadZone(state.pad.thumbLX, state.pad.thumbLY);
    ApplyStickDeadZone(state.pad.thumbRX, state.pad.thumbRY);
    ApplyTriggerDeadZone(state.pad.leftTrigger);
    ApplyTriggerDeadZone(state.pad.rightTrigger);
}

}  // namespace Orvax::Platform
