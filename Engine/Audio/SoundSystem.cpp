/*
 * Opens the default OpenAL device, gives it a fixed set of sources and plays decoded MP3s on them.
 * Create works in two stages, device and context first, then channels. CreateSound records each
 * uploaded buffer in mSounds, and PlaySound and ReleaseSound accept only pointers found there. The
 * system itself deletes sources, filters and sounds, so teardown runs from the channels down to
 * the device.
 */
#include "Audio/SoundSystem.h"

#include "Audio/Mp3Decoder.h"

#include <AL/al.h>

namespace Orvax::Audio {
namespace {
// Positions come in units of an emitter's distance span: full level within one unit, then the inverse
// distance roll-off up to a far limit.
constexpr float kReferenceDistance = 1.0f;
constexpr float kMaximumDistance = 10000.0f;
}  // namespace

std::unique_ptr<SoundSystem> SoundSystem::Create(int channelCount, std::string& error)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio output device could not be set up for playing";
        return nullptr;
    }
    // From here the system owns device and context, so when CreateChannels fails its destructor
    // closes both.
    std::unique_ptr<SoundSystem> system(new SoundSystem(device, context));
    if (!system->CreateChannels(channelCount)) {
        error = "the audio output device cannot play " + std::to_string(channelCount) + " sounds at once";
        return nullptr;
    }
    return system;
}

SoundSystem::SoundSystem(ALCdevice* device, ALCcontext* context) : mDevice(device), mContext(context)
{
    mEfx.Load(device);
}

bool SoundSystem::CreateChannels(int channelCount)
{
    alGetError();
    mSources.resize(static_cast<std::size_t>(channelCount));
    alGenSources(channelCount, mSources.data());
    if (alGetError() != AL_NO_ERROR) {
        // The emptied list tells the destructor that there are no sources to delete.
        mSources.clear();
        return false;
    }
    // Without EFX the names stay 0, which OpenAL takes as no filter, so mFilters[i] below is valid
    // either way.
    mFilters.assign(mSources.size(), 0);
    if (mEfx.IsAvailable())
        mEfx.alGenFilters(channelCount, mFilters.data());
    for (std::size_t i = 0; i < mSources.size(); ++i) {
        alSourcef(mSources[i], AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(mSources[i], AL_MAX_DISTANCE, kMaximumDistance);
        mChannels.push_back(std::make_unique<Channel>(mSources[i], mFilters[i], mEfx));
    }
    return true;
}

SoundSystem::~SoundSystem()
{
    for (auto& channel : mChannels)
        channel->Stop();
    mChannels.clear();
    for (SoundBuffer* sound : mSounds)
        delete sound;
    mSounds.clear();
    if (!mSources.empty())
        alDeleteSources(static_cast<ALsizei>(mSources.size()), mSources.data());
    if (mEfx.IsAvailable() && !mFilters.empty())
        mEfx.alDeleteFilters(static_cast<ALsizei>(mFilters.size()), mFilters.data());
    // The context has to stay current until the OpenAL objects above are deleted, and is made
    // non-current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
    alcCloseDevice(mDevice);
}

SoundBuffer* SoundSystem::CreateSound(const std::string& path, SoundMode mode, std::string& error)
{
    DecodedAudio audio;
    if (!DecodeMp3File(path, audio, error))
        return nullptr;
    SoundBuffer* sound = SoundBuffer::Create(audio, mode);
    if (sound == nullptr)
        error = "the audio device did not accept its samples";
    else
        mSounds.insert(sound);
    return sound;
}

bool SoundSystem::ReleaseSound(SoundBuffer* sound)
{
    // The lookup compares pointer values only, so a null or foreign pointer is turned away without
    // being read.
    if (mSounds.erase(sound) == 0)
        return false;
    // A buffer still attached to a source cannot be deleted.
    for (auto& channel : mChannels)
        if (channel->GetSound() == sound)
            channel->Stop();
    delete sound;
    return true;
}

ChannelHandle SoundSystem::PlaySound(const SoundBuffer* sound, bool paused)
{
    if (mSounds.count(const_cast<SoundBuffer*>(sound)) == 0)
        return ChannelHandle{};
    for (auto& channel : mChannels) {
        if (channel->IsPlaying())
            continue;
        channel->Start(*sound, paused);
        // Read after Start, so the handle carries the generation this playback runs under.
        return ChannelHandle{channel.get(), channel->GetGeneration()};
    }
    return ChannelHandle{};
}
}  // namespace Orvax::Audio
