/*
 * Plays one sound and keeps it placed relative to the camera. BeginPlay looks the sound up and
 * fills the voice copy; each Tick then sets volume, position, Doppler level and distance filter
 * through that copy, and the destructor gives the voice back. Edits to the file or loop flag wait
 * for the next BeginPlay, while the other values are picked up by the following Tick.
 */
#include "Audio/Components/Audio3DEmitter.h"

#include "Audio/Components/EmitterSound.h"
#include "Audio/MusicAndEffectsVolume.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Graphics/Components/Camera.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace Orvax::Audio {
namespace {
glm::vec3 LocalPositionOf(GameObject* object) { return object != nullptr ? object->GetPosition() : glm::vec3(0.0f); }

glm::vec3 CameraPosition()
{
    const Graphics::Camera* camera = GameMode::GetInstance().GetCamera();
    return LocalPositionOf(camera != nullptr ? camera->GetParent() : nullptr);
}

// Equal limits of 0 mean no limits to ImGui, so negative values can be entered too.
bool DragLevel(const char* label, float& value) { return ImGui::DragFloat(label, &value, 1.0f, 0.0f, 0.0f, "%.3f"); }
}  // namespace

Audio3DEmitter::~Audio3DEmitter() { ReleaseEmitterVoice(voice); }

void Audio3DEmitter::BeginPlay()
{
    sound = FindSound(file);
    StartEmitterSound(sound, loop, voice);
    // Lasts until the first Tick, which replaces it with the music volume.
    voice.SetVolume(customLevel);
}

glm::vec3 Audio3DEmitter::PositionFromCamera() const
{
    const glm::vec3 offset = LocalPositionOf(GetParent()) - CameraPosition();
    const float span = maxDistance - minDistance;
    // An owner at x 10 and a camera at x 4 with distances 2 and 5 give 6 / 3 = 2. The test avoids
    // dividing by zero.
    return span != 0.0f ? offset * (1.0f / span) : offset;
}

void Audio3DEmitter::Tick(float)
{
    voice.SetVolume(GetMusVol());
    Channel* channel = voice.GetChannel();
    // No channel is left once the sound has ended, so there is nothing to place.
    if (channel == nullptr)
        return;
    channel->Set3DAttributes(PositionFromCamera(), glm::vec3(0.0f));
    channel->Set3DDopplerLevel(doppler);
    channel->Set3DDistanceFilter(true, customLevel, centerFreq);
}

void Audio3DEmitter::SerializeComponent(nlohmann::json& out) const
{
    out["file"] = file;
    out["doppler"] = doppler;
    out["maxD"] = maxDistance;
    out["minD"] = minDistance;
    out["cusL"] = customLevel;
    out["CenF"] = centerFreq;
    out["Loop"] = loop;
}

void Audio3DEmitter::FetchComponent(const nlohmann::json& in)
{
    // Read everything before changing anything, so a missing key leaves the emitter as it was.
    std::string readFile = in.at("file").get<std::string>();
    const float readDoppler = in.at("doppler").get<float>();
    const float readMax = in.at("maxD").get<float>();
    const float readMin = in.at("minD").get<float>();
    const float readLevel = in.at("cusL").get<float>();
    const float readCenter = in.at("CenF").get<float>();
    const bool readLoop = in.at("Loop").get<bool>();
    file = std::move(readFile);
    doppler = readDoppler;
    maxDistance = readMax;
    minDistance = readMin;
    customLevel = readLevel;
    centerFreq = readCenter;
    loop = readLoop;
}

void Audio3DEmitter::DrawProperties()
{
    ImGui::InputText("Audio File", &file);
    if (DragLevel("Level", customLevel))
        voice.SetVolume(customLevel);
    DragLevel("Center", centerFreq);
    DragLevel("Doppler", doppler);
    DragLevel("Minimun Spread", minDistance);
    DragLevel("Max Spread", maxDistance);
    ImGui::Checkbox("Loop", &loop);
}
}  // namespace Orvax::Audio
