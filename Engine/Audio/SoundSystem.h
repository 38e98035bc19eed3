#pragma once
// The audio device: an OpenAL device and context, a fixed set of channels (one source each) and the
// sounds created on it. Every call runs on the main thread, or on the audio worker while the main thread
// waits for it.

#include "Audio/Channel.h"
#include "Audio/ChannelHandle.h"
#include "Audio/Efx.h"
#include "Audio/SoundBuffer.h"

#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Orvax::Audio {
class SoundSystem {
public:
    // Opens the default output device with `channelCount` channels; null with a reason in `error`.
    static std::unique_ptr<SoundSystem> Create(int channelCount, std::string& error);
    ~SoundSystem();

    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Decodes the MP3 at the file-system path `path`; null with a reason in `error`.
    SoundBuffer* CreateSound(const std::string& path, SoundMode mode, std::string& error);
    // Stops every channel that plays the sound, then frees it; false for a sound this system did not create.
    bool ReleaseSound(SoundBuffer* sound);

    // Starts the sound on the first channel that plays nothing; an unset handle when all are busy or the
    // sound is not one of this system's.
    ChannelHandle PlaySound(const SoundBuffer* sound, bool paused);

    bool HasEfx() const { return mEfx.IsAvailable(); }
    std::size_t GetChannelCount() const { return mChannels.size(); }
    Channel& GetChannel(std::size_t index) { return *mChannels[index]; }

private:
    SoundSystem(ALCdevice* device, ALCcontext* context);
    bool CreateChannels(int channelCount);

    ALCdevice* mDevice;
    ALCcontext* mContext;
    Efx mEfx;
    std::vector<ALuint> mSources;
    std::vector<ALuint> mFilters;
    std::vector<std::unique_ptr<Channel>> mChannels;
    // Sounds outlive a system in their records; only these buffers may be played or released here.
    std::unordered_set<SoundBuffer*> mSounds;
};
}  // namespace Orvax::Audio
