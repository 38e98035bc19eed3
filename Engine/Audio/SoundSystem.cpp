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
    std::unique_ptr<SoundSystem> system(new SoundSystem(device, context));
    if (!system->CreateChannels(channelCount)) {
        error = "the audio output device cannot play " + std::to_string(channelCount) + " sounds at once";
        return nullptr;
    }
    return system;
}

SoundSystem::SoundSystem(ALCdevice* device, ALCcontext* context) : device(device), context(context)
{
    efx.Load(device);
}

bool SoundSystem::CreateChannels(int channelCount)
{
    alGetError();
    sources.resize(static_cast<std::size_t>(channelCount));
    alGenSources(channelCount, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        sources.clear();
        return false;
    }
    filters.assign(sources.size(), 0);
    if (efx.IsAvailable())
        efx.alGenFilters(channelCount, filters.data());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        alSourcef(sources[i], AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(sources[i], AL_MAX_DISTANCE, kMaximumDistance);
        channels.push_back(std::make_unique<Channel>(sources[i], filters[i], efx));
    }
    return true;
}

SoundSystem::~SoundSystem()
{
    for (auto& channel : channels)
        channel->Stop();
    channels.clear();
    for (SoundBuffer* sound : sounds)
        delete sound;
    sounds.clear();
    if (!sources.empty())
        alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (efx.IsAvailable() && !filters.empty())
        efx.alDeleteFilters(static_cast<ALsizei>(filters.size()), filters.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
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
        sounds.insert(sound);
    return sound;
}

bool SoundSystem::ReleaseSound(SoundBuffer* sound)
{
    if (sounds.erase(sound) == 0)
        return false;
    // A buffer still attached to a source cannot be deleted.
    for (auto& channel : channels)
        if (channel->GetSound() == sound)
            channel->Stop();
    delete sound;
    return true;
}

ChannelHandle SoundSystem::PlaySound(const SoundBuffer* sound, bool paused)
{
    if (sounds.count(const_cast<SoundBuffer*>(sound)) == 0)
        return ChannelHandle{};
    for (auto& channel : channels) {
        if (channel->IsPlaying())
            continue;
        channel->Start(*sound, paused);
        return ChannelHandle{channel.get(), channel->GetGeneration()};
    }
    return ChannelHandle{};
}
}  // namespace Orvax::Audio
