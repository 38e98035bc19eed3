#pragma once

#include <string>

namespace Orvax::Audio {
class SoundBuffer;

// A sound as the engine knows it: the decoded samples on the audio device and the path it came from.
// Records come from a pool of their own and stay valid after FreeSound, which only clears `buffer`.
struct Sound {
    SoundBuffer* buffer = nullptr;  // null when loading failed or after FreeSound
    std::string name;

    static Sound* Acquire();
    static void Return(Sound* sound);
};
}  // namespace Orvax::Audio
