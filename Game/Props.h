#pragma once
// Small pieces of the levels: the skin pickup, the blinking prompt, the music and the campfire's loudness.
#include <string>

#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game {

/// A pickup that dresses the player in another skin when touched, then goes away.
struct SkinPickup : Orvax::Component {
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// Answers false when it was taken already.
    bool Take();

    std::string mSkin = "red";

private:
    bool mTaken = false;
};

/// Shows and hides its object's renderable on a steady beat: the title's prompt.
struct Blink : Orvax::Component {
    void Tick(float dt) override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    float mPeriod = 1.0f;  ///< Seconds of one on-and-off.

private:
    float mClock = 0.0f;
};

/// Plays a looping sound at the music volume: the level's background music.
struct Music : Orvax::Component {
    void BeginPlay() override;
    void Tick(float dt) override;
    void Destroy() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    std::string mFile = "Sounds\\Music.mp3";
    float mLevel = 0.5f;  ///< Of the music volume.

private:
    Orvax::Audio::Voice mVoice;
};

/// Beside a 3D sound emitter, after it on the object: its loudness falls with the pawn's distance (full
/// within "Near", silent beyond "Far"), on top of the music volume the emitter itself sets each tick.
struct DistanceVolume : Orvax::Component {
    void Tick(float dt) override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    float mNear = 150.0f;
    float mFar = 1200.0f;
    float mVolume = 0.0f;  ///< The last volume set, for the inspector and the log.
};

}  // namespace Game
