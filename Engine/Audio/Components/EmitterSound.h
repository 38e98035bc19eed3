#pragma once
// What both sound emitters do with their sound: find it by resource name, start it, give it back on the way out.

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

// Stops the emitter's sound and hands its voice back to the pool, so short-lived emitters never use the pool
// up. A copy that has gone stale (the voice now plays another sound) leaves that sound alone.
void ReleaseEmitterVoice(Voice& voice);
}  // namespace Orvax::Audio
