/*
 * Runs the pickup, the goal post and the particle burst. Taking a coin plays its sound, fires the
 * Burst on the object named "Coin Burst" and asks the world to remove the coin; counting and
 * scoring are left to the Director. The goal polls the session's Director each tick and changes
 * its texture once. Fire only moves the emitter and starts a countdown, and it is the later ticks
 * that switch spawning on and off.
 */
#include "Coin.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Director.h"
#include "Session.h"

namespace Game {

namespace {

Orvax::Graphics::ParticleEmitter* EmitterOf(Orvax::GameObject* object)
{
    return object != nullptr ? object->GetComponent<Orvax::Graphics::ParticleEmitter>() : nullptr;
}

std::string ReadText(const nlohmann::json& in, const char* key, const std::string& fallback)
{
    // A missing key keeps the fallback, while a present key that is not a string throws from the
    // JSON library.
    return in.contains(key) ? in.at(key).get<std::string>() : fallback;
}

}  // namespace

void PlayEffect(const std::string& file)
{
    if (file.empty())
        return;
    const Orvax::Assets::IResource* record =
        Orvax::ResourceManager::GetInstance().GetResourceOfKind(file.c_str(), "Audio");
    auto* sound = record != nullptr ? static_cast<Orvax::Audio::Sound*>(record->mData) : nullptr;
    if (sound == nullptr)
        return;
    Orvax::Audio::Voice voice;
    Orvax::Audio::AudioManager::GetInstance().Play(sound, false, voice);
    voice.SetVolume(Orvax::Audio::GetSfxVol());
}

bool Coin::Take()
{
    if (mTaken || GetParent() == nullptr)
        return false;
    // Set before the effects and the removal request, so a second call on this coin answers false
    // and repeats neither.
    mTaken = true;
    Orvax::GameObject* coin = GetParent();
    PlayEffect(mSound);
    if (Orvax::GameObject* burst = Orvax::World::GetInstance().GetObjectByName("Coin Burst")) {
        if (Burst* b = burst->GetComponent<Burst>())
            b->Fire(coin->GetPosition());
    }
    if (coin->GetSpace() != nullptr)
        Orvax::World::GetInstance().RequestObjectRemoval(coin, coin->GetSpace());
    return true;
}

void Coin::SerializeComponent(nlohmann::json& out) const { out["Sound"] = mSound; }
void Coin::FetchComponent(const nlohmann::json& in) { mSound = ReadText(in, "Sound", mSound); }
void Coin::DrawProperties() { ImGui::InputText("Sound", &mSound); }

void Goal::Tick(float)
{
    const Director* director = Session::Get().director;
    // A level without coins passes the test as 0 >= 0, so its goal opens on the first tick that
    // finds a director.
    if (mOpen || director == nullptr || !director->AllCoinsTaken() || GetParent() == nullptr)
        return;
    mOpen = true;
    if (auto* sprite = GetParent()->GetComponent<Orvax::Graphics::RenderComp>())
        sprite->ChangeTexture(mOpenTexture.c_str());
    Log("goal open");
}

void Goal::SerializeComponent(nlohmann::json& out) const { out["OpenTexture"] = mOpenTexture; }
void Goal::FetchComponent(const nlohmann::json& in) { mOpenTexture = ReadText(in, "OpenTexture", mOpenTexture); }
void Goal::DrawProperties() { ImGui::InputText("Open Texture", &mOpenTexture); }

void Burst::Fire(const glm::vec3& where)
{
    if (GetParent() == nullptr)
        return;
    // The burst keeps its own z, so its depth does not follow the coin's.
    GetParent()->SetPosition({where.x, where.y, GetParent()->GetPosition().z});
    mLeft = mSeconds;
}

void Burst::Tick(float dt)
{
    Orvax::Graphics::ParticleEmitter* emitter = EmitterOf(GetParent());
    if (emitter == nullptr)
        return;
    // Tested before the subtraction, so a burst spawns for at least one tick however long dt is.
    // With 0.08 s and 60 ticks a second, five ticks spawn and the sixth sets the rate to 0.
    emitter->SetSpawnRate(mLeft > 0.0f ? mRate : 0);
    mLeft -= dt;
}

void Burst::SerializeComponent(nlohmann::json& out) const
{
    out["Rate"] = mRate;
    out["Seconds"] = mSeconds;
}

void Burst::FetchComponent(const nlohmann::json& in)
{
    const int rate = in.value("Rate", mRate);
    const float seconds = in.value("Seconds", mSeconds);
    // The negated comparison also rejects NaN. Both values are checked before either is stored, so
    // a throw leaves the component as it was.
    if (rate < 0 || rate > Orvax::Graphics::ParticleEmitter::kMaxSpawnRate || !(seconds >= 0.0f))
        throw std::runtime_error("Burst: \"Rate\" or \"Seconds\" out of range");
    mRate = rate;
    mSeconds = seconds;
}

void Burst::DrawProperties()
{
    ImGui::DragInt("Rate", &mRate, 1.0f, 0, Orvax::Graphics::ParticleEmitter::kMaxSpawnRate);
    ImGui::DragFloat("Seconds", &mSeconds, 0.01f, 0.0f, 5.0f, "%.3f");
}

}  // namespace Game
