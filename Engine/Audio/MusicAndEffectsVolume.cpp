/*
 * Holds two process-wide levels in file-local floats; the accessors only copy values, so clamping
 * is left to whoever applies them.
 */
#include "Audio/MusicAndEffectsVolume.h"

namespace Orvax::Audio {
namespace {
float musicVolume = 1.0f;
float effectsVolume = 1.0f;
}  // namespace

void SetMusVol(float volume) { musicVolume = volume; }
float GetMusVol() { return musicVolume; }
void SetSfxVol(float volume) { effectsVolume = volume; }
float GetSfxVol() { return effectsVolume; }
}  // namespace Orvax::Audio
