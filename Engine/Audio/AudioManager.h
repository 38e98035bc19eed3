#pragma once
// The audio manager: the sound system, a pool of 100 voices, the count of loaded sounds and the named sound
// groups. Without a successful Initialize every operation does nothing and no sound is created.
// Main thread only, except Update, which the main loop runs on its audio worker while it waits.

#include "Audio/Sound.h"
#include "Audio/SoundGroup.h"
#include "Audio/SoundSystem.h"
#include "Audio/Voice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvax::Audio {
class AudioManager {
public:
    static constexpr std::uint64_t kVoiceCount = 100;

    static AudioManager& GetInstance();

    // Opens the audio device; false (and a line in the log) when there is none: the engine then runs silent.
    bool Initialize();
    // Releases the device, the voices and every sound buffer, as at exit; Initialize may follow.
    void Shutdown();
    // Hands every voice whose sound has ended back to the free list.
    void Update();

    // Loads an MP3; null (and a line in the log naming the file) when it cannot be played.
    Sound* CreateSound(const char* path);
    void FreeSound(Sound* sound);
    // Starts the sound once, paused or at once, on a free voice and copies that voice into `out`;
    // with no free voice `out` is left as it was.
    void Play(const Sound* sound, bool paused, Voice& out);
    // Makes the voice's sound repeat endlessly.
    void Loop(Voice* voice);
    void StopAll();
    // Stops the voice's sound and gives its pool voice back (a copy handed out by Play is accepted).
    void FreeVoice(Voice* voice);

    // Clamped into 0..1; scales the voices playing now, not the ones started later.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return mMasterVolume; }

    SoundGroup& GetSoundGroup(const std::string& name);

    std::size_t GetFreeVoiceCount() const { return mFreeVoices.size(); }
    std::size_t GetUsedVoiceCount() const { return mUsedVoices.size(); }
    std::uint64_t GetTotalVoiceCount() const { return mTotalVoiceCount; }
    std::uint64_t GetSoundCount() const { return mSoundCount; }
    // Null before Initialize or after a failed one.
    SoundSystem* GetSystem() const { return system.get(); }

    ~AudioManager();

protected:
    AudioManager() = default;

    Voice* GetFreeVoice();
    void AllocateVoices();
    void FreeVoices();

private:
    Voice* FindPoolVoice(const Voice* voice);
    void MoveUsedToFree(Voice* voice);

    std::unique_ptr<SoundSystem> system;
    std::uint64_t mSoundCount = 0;
    std::uint64_t mTotalVoiceCount = kVoiceCount;
    std::unique_ptr<Voice[]> mVoices;
    std::vector<Voice*> mFreeVoices;
    std::vector<Voice*> mUsedVoices;
    std::map<std::string, SoundGroup> mGroups;
    float mMasterVolume = 1.0f;
};
}  // namespace Orvax::Audio
