/*
 * Hands out a fixed pool of voices over one sound system and counts the sound buffers it has
 * loaded. A pool voice sits in either the free list or the used list: Play moves one to used, and
 * FreeVoice, StopAll or Update moves it back. Callers get copies, so FreeVoice first maps a copy
 * to its pool voice. Initialize must succeed first, because loading, playing and freeing test the
 * system pointer and return without it.
 */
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
    // Both calls return early without a system, so they must come before the reset. Stopping also
    // has to precede freeing, because it follows pointers into the pool array.
    StopAll();
    FreeVoices();
    system.reset();
    mSoundCount = 0;
}

void AudioManager::AllocateVoices()
{
    if (!system)
        return;
    FreeVoices();
    mTotalVoiceCount = kVoiceCount;
    mVoices = std::make_unique<Voice[]>(kVoiceCount);
    // Neither list can outgrow the pool, so reserving the full 100 up front means moving voices
    // never reallocates.
    mFreeVoices.reserve(kVoiceCount);
    mUsedVoices.reserve(kVoiceCount);
    for (std::uint64_t i = 0; i < kVoiceCount; ++i)
        mFreeVoices.push_back(&mVoices[i]);
}

void AudioManager::FreeVoices()
{
    if (!system || !mVoices)
        return;
    mVoices.reset();
    mTotalVoiceCount = 0;
    mFreeVoices.clear();
    mUsedVoices.clear();
}

Voice* AudioManager::GetFreeVoice()
{
    if (!system || mFreeVoices.empty())
        return nullptr;
    // Taken from the back, so a fresh pool hands out index 99 first.
    Voice* voice = mFreeVoices.back();
    mFreeVoices.pop_back();
    mUsedVoices.push_back(voice);
    return voice;
}

void AudioManager::Update()
{
    if (!system)
        return;
    // Compacts the used list in place, which works because kept never passes the read position.
    // With A, B, C used and B ended, C moves to slot 1, B goes to the free list and the size
    // becomes 2.
    std::size_t kept = 0;
    for (Voice* voice : mUsedVoices) {
        if (voice->IsValid())
            mUsedVoices[kept++] = voice;
        else
            mFreeVoices.push_back(voice);
    }
    mUsedVoices.resize(kept);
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
        // The record was acquired before loading, so a failed load must give it back.
        Sound::Return(sound);
        return nullptr;
    }
    ++mSoundCount;
    return sound;
}

void AudioManager::FreeSound(Sound* sound)
{
    if (!system || sound == nullptr || sound->buffer == nullptr)
        return;
    if (system->ReleaseSound(sound->buffer))
        --mSoundCount;
    // Cleared so that a second call stops at the guard and cannot lower the count twice.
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
    // Copied last, so the caller's voice carries the new channel and the volume of 1.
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
    while (!mUsedVoices.empty()) {
        Voice* voice = mUsedVoices.back();
        if (Channel* channel = voice->GetChannel())
            channel->Stop();
        mFreeVoices.push_back(voice);
        mUsedVoices.pop_back();
    }
}

Voice* AudioManager::FindPoolVoice(const Voice* voice)
{
    const Voice* first = mVoices.get();
    if (voice >= first && voice < first + mTotalVoiceCount)
        return const_cast<Voice*>(voice);
    // A copy names its pool voice through the channel use they share; a stale copy names none.
    if (voice->GetChannel() == nullptr)
        return nullptr;
    const auto found = std::find_if(mUsedVoices.begin(), mUsedVoices.end(),
                                    [voice](const Voice* used) { return used->channel == voice->channel; });
    return found != mUsedVoices.end() ? *found : nullptr;
}

void AudioManager::MoveUsedToFree(Voice* voice)
{
    const auto oldEnd = mUsedVoices.end();
    const auto newEnd = std::remove(mUsedVoices.begin(), oldEnd, voice);
    // A voice missing from the used list is not added to the free list; a second entry there would
    // let two sounds share one voice.
    if (newEnd == oldEnd)
        return;
    mUsedVoices.erase(newEnd, oldEnd);
    mFreeVoices.push_back(voice);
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
    mMasterVolume = ClampToUnit(volume);
    for (Voice* voice : mUsedVoices)
        voice->SetVolume(mMasterVolume * voice->volume);
}

// Indexing creates the group on first request, and map nodes stay put, so the returned reference
// survives later insertions.
SoundGroup& AudioManager::GetSoundGroup(const std::string& name) { return mGroups[name]; }
}  // namespace Orvax::Audio
