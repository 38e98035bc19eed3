#pragma once

namespace Orvax::Audio {
// Global music and effects volumes, 1 at start, stored and returned as given. The 3D sound emitter
// plays at the music volume; the effects volume is kept for game code.
void SetMusVol(float volume);
float GetMusVol();
void SetSfxVol(float volume);
float GetSfxVol();
}  // namespace Orvax::Audio
