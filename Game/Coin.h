#pragma once
// Marks a collectable coin (its object carries the sprite sheet and a collider). Taking it plays the
// pickup sound, bursts the level's "Coin Burst" particles at the coin and removes the coin.
#include <string>

#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game {

struct Coin : Orvax::Component {
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// Answers false when the coin was taken already.
    bool Take();

    std::string mSound = "Sounds\\Coin.mp3";

private:
    bool mTaken = false;
};

/// The goal post: open once every coin of the level is taken (it then shows its "Open" texture).
struct Goal : Orvax::Component {
    void Tick(float dt) override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    std::string mOpenTexture = "Textures\\GoalOpen.png";

private:
    bool mOpen = false;
};

/// A short burst from a particle emitter that otherwise spawns nothing.
struct Burst : Orvax::Component {
    void Tick(float dt) override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    void Fire(const glm::vec3& where);

    int mRate = 60;          ///< Particles per tick while bursting.
    float mSeconds = 0.08f;  ///< How long a burst spawns.

private:
    float mLeft = 0.0f;
};

/// Plays a sound file once, as effects do; silent when the file is not a sound.
void PlayEffect(const std::string& file);

}  // namespace Game
