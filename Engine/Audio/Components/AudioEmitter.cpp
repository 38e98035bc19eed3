/*
 * Looks up the named sound when play begins, starts it on a voice copy and gives that voice back
 * on destruction.
 */
#include "Audio/Components/AudioEmitter.h"

#include "Audio/Components/EmitterSound.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace Orvax::Audio {
AudioEmitter::~AudioEmitter() { ReleaseEmitterVoice(voice); }

void AudioEmitter::BeginPlay()
{
    sound = FindSound(file);
    StartEmitterSound(sound, loop, voice);
}

void AudioEmitter::SerializeComponent(nlohmann::json& out) const
{
    out["file"] = file;
    out["Loop"] = loop;
}

void AudioEmitter::FetchComponent(const nlohmann::json& in)
{
    std::string readFile = in.at("file").get<std::string>();
    // A missing flag keeps the current value, while a wrong type throws here, before either field
    // has changed.
    const bool readLoop = in.contains("Loop") ? in.at("Loop").get<bool>() : loop;
    file = std::move(readFile);
    loop = readLoop;
}

void AudioEmitter::DrawProperties()
{
    ImGui::InputText("Audio File", &file);
    ImGui::Checkbox("Loop", &loop);
}
}  // namespace Orvax::Audio
