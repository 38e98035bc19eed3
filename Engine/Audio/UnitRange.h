#pragma once

namespace Orvax::Audio {
// Clamps into 0..1; NaN gives 0. Volumes are stored unclamped and clamped on their way to the device.
inline float ClampToUnit(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}
}  // namespace Orvax::Audio
