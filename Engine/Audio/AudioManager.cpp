#include "Audio/AudioManager.h"

#include "Audio/UnitRange.h"
#include "Core/Foundation/ConsoleD.h"
#include "Platform/FileSystemPath.h"

#include <algorithm>

namespace Orvax::Audio {
namespace {
// Sounds loop by default and are placed in 3D; Play makes each start play once.
constexpr SoundMode kCreatedSoundMode{true, true};
}  // namespace

AudioManager& AudioManager::GetInstance()
{
    static AudioManager instance;
    return instance;
}

AudioManager::~AudioManager() { Shutdown(); }

bool AudioManager::Initialize()
{
    if (system)
        return true;
    std::string error;
    system = SoundSystem::Create(static_cast<int>(kVoiceCount), error);
    if (!system) {
        Console::ConsoleD::GetInstance().LogFrom("Audio", "Audio is off: %s. The game runs without sound.",
                                                 error.c_str());
        return false;
    }
    AllocateVoices();
    return true;
}

void AudioManager::Shutdown()
{
    if (!system)
        return;
    StopAll();
    FreeVoices();
    system.reset();
    soundCount = 0;
}

void AudioManager::AllocateVoices()
{
    if (!system)
        return;
    FreeVoices();
    totalVoiceCount = kVoiceCount;
    voices = std::make_unique<Voice[]>(kVoiceCount);
    freeVoices.reserve(kVoiceCount);
    usedVoices.reserve(kVoiceCount);
    for (std::uint64_t i = 0; i < kVoiceCount; ++i)
        freeVoices.push_back(&voices[i]);
}

void AudioManager::FreeVoices()
{
    if (!system || !voices)
        return;
    voices.reset();
    totalVoiceCount = 0;
    freeVoices.clear();
    usedVoices.clear();
}

Voice* AudioManager::GetFreeVoice()
{
    if (!system || freeVoices.empty())
        return nullptr;
    Voice* voice = freeVoices.back();
    freeVoices.pop_back();
    usedVoices.push_back(voice);
    return voice;
}

void AudioManager::Update()
{
    if (!system)
        return;
    std::size_t kept = 0;
    for (Voice* voice : usedVoices) {
        if (voice->IsValid())
            usedVoices[kept++] = voice;
        else
            freeVoices.push_back(voice);
    }
    usedVoices.resize(kept);
}

Sound* AudioManager::CreateSound(const char* path)
{
    if (!system || path == nullptr)
        return nullptr;
    Sound* sound = Sound::Acquire();
    std::string error;
    sound->buffer = system->CreateSound(Platform::ToSystemPath(path), kCreatedSoundMode, error);
    sound->name = path;
    if (sound->buffer == nullptr) {
        Console::ConsoleD::GetInstance().LogFrom("Audio", "Could not load the sound \"%s\": %s.", path, error.c_str());
        Sound::Return(sound);
        return nullptr;
    }
    ++soundCount;
    return sound;
}

void AudioManager::FreeSound(Sound* sound)
{
    if (!system || sound == nullptr || sound->buffer == nullptr)
        return;
    if (system->ReleaseSound(sound->buffer))
        --soundCount;
    sound->buffer = nullptr;
}

void AudioManager::Play(const Sound* sound, bool paused, Voice& out)
{
    if (!system || sound == nullptr)
        return;
    Voice* voice = GetFreeVoice();
    if (voice == nullptr)
        return;
    voice->channel = system->PlaySound(sound->buffer, paused);
    // A reused voice starts again at the level its fresh channel has.
    voice->volume = 1.0f;
    if (Channel* channel = voice->GetChannel()) {
        channel->SetPaused(paused);
        channel->SetLooping(false);
    }
    out = *voice;
}

void AudioManager::Loop(Voice* voice)
{
    if (voice != nullptr)
        voice->SetLoop(true);
}

void AudioManager::StopAll()
{
    if (!system)
        return;
    while (!usedVoices.empty()) {
        Voice* voice = usedVoices.back();
        if (Channel* channel = voice->GetChannel())
            channel->Stop();
        freeVoices.push_back(voice);
        usedVoices.pop_back();
    }
}

Voice* AudioManager::FindPoolVoice(const Voice* voice)
{
    const Voice* first = voices.get();
    if (voice >= first && voice < first + totalVoiceCount)
        return const_cast<Voice*>(voice);
    // A copy names its pool voice through the channel use they share; a stale copy names none.
    if (voice->GetChannel() == nullptr)
        return nullptr;
    const auto found = std::find_if(usedVoices.begin(), usedVoices.end(),
                                    [voice](const Voice* used) { return used->channel == voice->channel; });
    return found != usedVoices.end() ? *found : nullptr;
}

void AudioManager::MoveUsedToFree(Voice* voice)
{
    const auto oldEnd = usedVoices.end();
    const auto newEnd = std::remove(usedVoices.begin(), oldEnd, voice);
    if (newEnd == oldEnd)
        return;
    usedVoices.erase(newEnd, oldEnd);
    freeVoices.push_back(voice);
}

void AudioManager::FreeVoice(Voice* voice)
{
    if (!system || voice == nullptr)
        return;
    Voice* poolVoice = FindPoolVoice(voice);
    if (poolVoice == nullptr)
        return;
    if (Channel* channel = poolVoice->GetChannel())
        channel->Stop();
    MoveUsedToFree(poolVoice);
}

void AudioManager::SetMasterVolume(float volume)
{
    masterVolume = ClampToUnit(volume);
    for (Voice* voice : usedVoices)
        voice->SetVolume(masterVolume * voice->volume);
}

SoundGroup& AudioManager::GetSoundGroup(const std::string& name) { return groups[name]; }
}  // namespace Orvax::Audio
