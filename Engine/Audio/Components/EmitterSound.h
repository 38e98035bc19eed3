#pragma once
// What both sound emitters do with their sound: find it by resource name, start it, pause it on the way out.

#include <string>

namespace Orvax::Audio {
struct Sound;
struct Voice;

// The sound registered under `file`, imported on first request; null when there is none or the resource
// holds something else than a sound.
Sound* FindSound(const std::string& file);

// Starts `sound` once on a free voice copied into `voice`, then makes it repeat endlessly when `loop` is set.
// Nothing plays without a sound or a free voice.
void StartEmitterSound(Sound* sound, bool loop, Voice& voice);
}  // namespace Orvax::Audio
