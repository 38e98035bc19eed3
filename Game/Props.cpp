/*
 * Gives levels a one-time pickup, a blinking renderable, looping music and a loudness that falls
 * with distance. Each piece stands alone and reads its settings from JSON over its present values,
 * so a missing key keeps what was there. The two sound pieces work out their volume afresh in each
 * tick, so a change of the global music volume is heard without a restart.
 */
#include "Props.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Coin.h"
#include "Session.h"

namespace Game {

namespace {

std::string TextOr(const nlohmann::json& in, const char* key, const std::string& fallback)
{
    return in.contains(key) ? in.at(key).get<std::string>() : fallback;
}

// Zero passes, while a negative or non-finite value throws; the fallback goes through the same
// test.
float PositiveOr(const nlohmann::json& in, const char* key, float fallback)
{
    const float value = in.value(key, fallback);
    if (!std::isfinite(value) || value < 0.0f)
        throw std::runtime_error(std::string("\"") + key + "\" must be a number not below 0");
    return value;
}

}  // namespace

bool SkinPickup::Take()
{
    // Removal is only requested below, so another touch may come before the object goes; the flag
    // makes that call answer false without a second sound.
    if (mTaken || GetParent() == nullptr)
        return false;
    mTaken = true;
    PlayEffect("Sounds\\Coin.mp3");
    Log("skin pickup: %s", mSkin.c_str());
    if (GetParent()->GetSpace() != nullptr)
        Orvax::World::GetInstance().RequestObjectRemoval(GetParent(), GetParent()->GetSpace());
    return true;
}

void SkinPickup::SerializeComponent(nlohmann::json& out) const { out["Skin"] = mSkin; }
void SkinPickup::FetchComponent(const nlohmann::json& in) { mSkin = TextOr(in, "Skin", mSkin); }
void SkinPickup::DrawProperties() { ImGui::InputText("Skin", &mSkin); }

void Blink::Tick(float dt)
{
    // The clock wraps within one period, and the floor of 0.01 keeps fmod from a zero divisor.
    // With a period of 1 the renderable shows for 0.6 seconds and hides for 0.4; with 0 it stays
    // hidden.
    mClock = std::fmod(mClock + dt, std::max(mPeriod, 0.01f));
    if (auto* sprite = GetParent() != nullptr ? GetParent()->GetComponent<Orvax::Graphics::RenderComp>() : nullptr)
        sprite->SetRender(mClock < mPeriod * 0.6f);
}

void Blink::SerializeComponent(nlohmann::json& out) const { out["Period"] = mPeriod; }
void Blink::FetchComponent(const nlohmann::json& in) { mPeriod = PositiveOr(in, "Period", mPeriod); }
void Blink::DrawProperties() { ImGui::DragFloat("Period", &mPeriod, 0.01f, 0.05f, 10.0f, "%.3f"); }

void Music::BeginPlay()
{
    const Orvax::Assets::IResource* record =
        Orvax::ResourceManager::GetInstance().GetResourceOfKind(mFile.c_str(), "Audio");
    auto* sound = record != nullptr ? static_cast<Orvax::Audio::Sound*>(record->mData) : nullptr;
    if (sound == nullptr) {
        Log("music \"%s\" is not a sound; the level stays quiet", mFile.c_str());
        return;
    }
    Orvax::Audio::AudioManager::GetInstance().Play(sound, false, mVoice);
    mVoice.SetLoop(true);
    // Sets the volume right away, without waiting for the first regular tick.
    Tick(0.0f);
}

void Music::Tick(float) { mVoice.SetVolume(std::clamp(Orvax::Audio::GetMusVol() * mLevel, 0.0f, 1.0f)); }

void Music::Destroy() { mVoice.SetPause(true); }

void Music::SerializeComponent(nlohmann::json& out) const
{
    out["file"] = mFile;
    out["Level"] = mLevel;
}

void Music::FetchComponent(const nlohmann::json& in)
{
    // The name waits in a local until "Level" has passed its check: a bad level throws and leaves
    // both old values in place.
    std::string file = TextOr(in, "file", mFile);
    mLevel = PositiveOr(in, "Level", mLevel);
    mFile = std::move(file);
}

void Music::DrawProperties()
{
    ImGui::InputText("Audio File", &mFile);
    ImGui::DragFloat("Level", &mLevel, 0.01f, 0.0f, 1.0f, "%.3f");
}

void DistanceVolume::Tick(float)
{
    Orvax::GameObject* owner = GetParent();
    const Orvax::GameObject* pawn =
        Session::Get().player != nullptr ? Orvax::GameMode::GetInstance().GetPawn() : nullptr;
    auto* emitter = owner != nullptr ? owner->GetComponent<Orvax::Audio::Audio3DEmitter>() : nullptr;
    if (emitter == nullptr || pawn == nullptr)
        return;
    const float distance = glm::length(glm::vec2(pawn->GetPosition() - owner->GetPosition()));
    // The span is kept at 1 or more, so a Far at or below Near gives a steep edge and no division
    // by zero. With 150 and 1200, a distance of 675 gives 1 - 525 / 1050 = 0.5.
    const float span = std::max(mFar - mNear, 1.0f);
    const float nearness = std::clamp(1.0f - (distance - mNear) / span, 0.0f, 1.0f);
    // The emitter set the music volume in its tick, just before this one; the distance scales it before
    // the frame's audio update.
    mVolume = std::clamp(Orvax::Audio::GetMusVol(), 0.0f, 1.0f) * nearness;
    emitter->voice.SetVolume(mVolume);
}

void DistanceVolume::SerializeComponent(nlohmann::json& out) const
{
    out["Near"] = mNear;
    out["Far"] = mFar;
}

void DistanceVolume::FetchComponent(const nlohmann::json& in)
{
    // Near is stored last for the same reason: a throw over Far leaves both distances as they
    // were.
    const float nearest = PositiveOr(in, "Near", mNear);
    mFar = PositiveOr(in, "Far", mFar);
    mNear = nearest;
}

void DistanceVolume::DrawProperties()
{
    ImGui::DragFloat("Near", &mNear, 1.0f, 0.0f, 10000.0f, "%.3f");
    ImGui::DragFloat("Far", &mFar, 1.0f, 0.0f, 10000.0f, "%.3f");
    ImGui::Text("Volume %.3f", mVolume);
}

}  // namespace Game
