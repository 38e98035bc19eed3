#pragma once
// "3D Sound Emitter": plays one sound file when play begins and, every tick, places it relative to the game
// mode's camera, in units of its distance span, with a Doppler level and a distance filter.

#include "Audio/Voice.h"
#include "Core/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace Orvax::Audio {
struct Sound;

class Audio3DEmitter : public Component {
public:
    Audio3DEmitter() = default;
    // Stops the sound and gives its voice back to the pool.
    ~Audio3DEmitter() override;

    // Finds the sound named by `file`, starts it and sets its starting level.
    void BeginPlay() override;
    // Plays at the music volume and moves the sound to where the owner is seen from the camera.
    void Tick(float dt) override;

    // "file", "doppler", "maxD", "minD", "cusL", "CenF", "Loop"; all required when reading.
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    // The owner's position relative to the camera's owner (the origin without a camera), divided by
    // the distance span; unscaled when the span is 0, as it is by default.
    glm::vec3 PositionFromCamera() const;

    Voice voice;
    Sound* sound = nullptr;
    std::string file;
    float customLevel = 1.0f;  // starting volume; custom level of the distance filter
    float centerFreq = 0.0f;   // centre frequency of the distance filter
    float doppler = 0.0f;      // 3D Doppler level
    float maxDistance = 0.0f;  // with minDistance, scales the 3D position
    float minDistance = 0.0f;
    bool loop = false;
};
}  // namespace Orvax::Audio
