#include "Audio/Channel.h"

#include "Audio/Efx.h"
#include "Audio/SoundBuffer.h"
#include "Audio/UnitRange.h"

#include <AL/alext.h>

namespace Orvax::Audio {
namespace {
ALint SourceState(ALuint source)
{
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
}  // namespace

Channel::Channel(ALuint source, ALuint filter, const Efx& efx)
    : efx(efx),
      source(source),
      filter(filter),
      canSpatializeAnyLayout(alIsExtensionPresent("AL_SOFT_source_spatialize"))
{}

void Channel::Start(const SoundBuffer& startSound, bool startPaused)
{
    Stop();
    // Back to the initial state, which a channel started paused keeps until it is resumed.
    alSourceRewind(source);
    ++generation;
    sound = &startSound;
    started = true;
    ApplyDefaults();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(startSound.GetBuffer()));
    if (canSpatializeAnyLayout)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, startSound.GetMode().positional ? AL_TRUE : AL_FALSE);
    SetLooping(startSound.GetMode().looping);
    paused = startPaused;
    if (!startPaused)
        alSourcePlay(source);
}

void Channel::ApplyDefaults()
{
    SetVolume(1.0f);
    SetPitch(1.0f);
    Set3DAttributes(glm::vec3(0.0f), glm::vec3(0.0f));
    Set3DDopplerLevel(1.0f);
    Set3DDistanceFilter(false, 1.0f, 0.0f);
}

void Channel::Stop()
{
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    sound = nullptr;
    started = false;
    paused = false;
}

bool Channel::IsPlaying() const
{
    if (!started)
        return false;
    const ALint state = SourceState(source);
    // A channel started paused has not reached the device yet: its source is still initial.
    return state == AL_PLAYING || state == AL_PAUSED || (state == AL_INITIAL && paused);
}

bool Channel::IsCurrent(std::uint32_t generationOfHandle) const
{
    return generationOfHandle == generation && IsPlaying();
}

void Channel::SetPaused(bool pause)
{
    if (!IsPlaying() || pause == paused)
        return;
    if (pause)
        alSourcePause(source);
    else
        alSourcePlay(source);
    paused = pause;
}

void Channel::SetVolume(float gain)
{
    volume = gain;
    alSourcef(source, AL_GAIN, gain);
}

void Channel::SetPitch(float value)
{
    // OpenAL takes no negative pitch; NaN gives 0 too.
    pitch = value >= 0.0f ? value : 0.0f;
    alSourcef(source, AL_PITCH, pitch);
}

void Channel::SetLooping(bool endless)
{
    looping = endless;
    alSourcei(source, AL_LOOPING, endless ? AL_TRUE : AL_FALSE);
}

void Channel::Set3DAttributes(const glm::vec3& newPosition, const glm::vec3& newVelocity)
{
    position = newPosition;
    velocity = newVelocity;
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSource3f(source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

void Channel::Set3DDistanceFilter(bool custom, float customLevel, float centerFrequency)
{
    distanceFilter = DistanceFilter{custom, customLevel, centerFrequency, false};
    if (!efx.IsAvailable() || filter == 0)
        return;
    if (!custom) {
        alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    efx.alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    efx.alFilterf(filter, AL_LOWPASS_GAIN, 1.0f);
    efx.alFilterf(filter, AL_LOWPASS_GAINHF, ClampToUnit(customLevel));
    // The source copies the filter's settings when it is attached, so attach after every change.
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(filter));
    distanceFilter.appliedAsLowPass = true;
}
}  // namespace Orvax::Audio
