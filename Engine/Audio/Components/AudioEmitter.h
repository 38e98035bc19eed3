#pragma once
// "Sound Emitter": plays one sound file, once or looping, when play begins.

#include "Audio/Voice.h"
#include "Core/Component.h"

#include <string>

namespace Orvax::Audio {
struct Sound;

class AudioEmitter : public Component {
public:
    AudioEmitter() = default;
    // Stops the sound and gives its voice back to the pool.
    ~AudioEmitter() override;

    // Finds the sound named by `file` and starts it.
    void BeginPlay() override;

    // "file" (string), "Loop" (boolean).
    void SerializeComponent(nlohmann::json& out) const override;
    // "file" is required, "Loop" is read only when present.
    void FetchComponent(const nlohmann::json& in) override;
    // Changes take effect at the next BeginPlay.
    void DrawProperties() override;

    Voice voice;             // copy of the voice the sound plays on
    Sound* sound = nullptr;  // found at BeginPlay
    std::string file;        // resource name of the sound file
    bool loop = false;       // repeat endlessly
};
}  // namespace Orvax::Audio
