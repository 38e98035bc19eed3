/*
 * Drives one OpenAL source and mirrors its settings in fields, so the getters need not query the
 * device. Start stops the old sound, opens a new generation, resets the settings and attaches the
 * new buffer; a handle then resolves only while its generation matches and IsPlaying holds.
 * IsPlaying combines the source's real state with the started and paused flags, since a sound that
 * ends by itself changes only the source.
 */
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

// Needs a current OpenAL context for the extension query, and efx must outlive the channel because
// only a reference is kept.
Channel::Channel(ALuint source, ALuint filter, const Efx& efx)
    : mEfx(efx),
      mSource(source),
      mFilter(filter),
      mCanSpatializeAnyLayout(alIsExtensionPresent("AL_SOFT_source_spatialize"))
{}

void Channel::Start(const SoundBuffer& startSound, bool startPaused)
{
    Stop();
    // Back to the initial state, which a channel started paused keeps until it is resumed.
    alSourceRewind(mSource);
    ++mGeneration;
    mSound = &startSound;
    mStarted = true;
    // A source keeps its settings between sounds, so without this the next sound would inherit the
    // last one's pitch, position and filter.
    ApplyDefaults();
    alSourcei(mSource, AL_BUFFER, static_cast<ALint>(startSound.GetBuffer()));
    if (mCanSpatializeAnyLayout)
        alSourcei(mSource, AL_SOURCE_SPATIALIZE_SOFT, startSound.GetMode().positional ? AL_TRUE : AL_FALSE);
    SetLooping(startSound.GetMode().looping);
    mPaused = startPaused;
    if (!startPaused)
        alSourcePlay(mSource);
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
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    mSound = nullptr;
    mStarted = false;
    mPaused = false;
}

bool Channel::IsPlaying() const
{
    if (!mStarted)
        return false;
    const ALint state = SourceState(mSource);
    // A channel started paused has not reached the device yet: its source is still initial.
    return state == AL_PLAYING || state == AL_PAUSED || (state == AL_INITIAL && mPaused);
}

bool Channel::IsCurrent(std::uint32_t generationOfHandle) const
{
    return generationOfHandle == mGeneration && IsPlaying();
}

void Channel::SetPaused(bool pause)
{
    // A channel started paused passes this test when resumed, and the play call then starts it
    // from the beginning.
    if (!IsPlaying() || pause == mPaused)
        return;
    if (pause)
        alSourcePause(mSource);
    else
        alSourcePlay(mSource);
    mPaused = pause;
}

void Channel::SetVolume(float gain)
{
    mVolume = gain;
    alSourcef(mSource, AL_GAIN, gain);
}

void Channel::SetPitch(float value)
{
    // OpenAL takes no negative pitch; NaN gives 0 too.
    mPitch = value >= 0.0f ? value : 0.0f;
    alSourcef(mSource, AL_PITCH, mPitch);
}

void Channel::SetLooping(bool endless)
{
    mLooping = endless;
    alSourcei(mSource, AL_LOOPING, endless ? AL_TRUE : AL_FALSE);
}

void Channel::Set3DAttributes(const glm::vec3& newPosition, const glm::vec3& newVelocity)
{
    mPosition = newPosition;
    mVelocity = newVelocity;
    alSource3f(mSource, AL_POSITION, mPosition.x, mPosition.y, mPosition.z);
    alSource3f(mSource, AL_VELOCITY, mVelocity.x, mVelocity.y, mVelocity.z);
}

void Channel::Set3DDistanceFilter(bool custom, float customLevel, float centerFrequency)
{
    mDistanceFilter = DistanceFilter{custom, customLevel, centerFrequency, false};
    if (!mEfx.IsAvailable() || mFilter == 0)
        return;
    if (!custom) {
        alSourcei(mSource, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    // The type comes first because the low-pass gains exist only for that filter type. A level of
    // 1.5 is sent as 1, while the recorded request keeps 1.5.
    mEfx.alFilteri(mFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    mEfx.alFilterf(mFilter, AL_LOWPASS_GAIN, 1.0f);
    mEfx.alFilterf(mFilter, AL_LOWPASS_GAINHF, ClampToUnit(customLevel));
    // The source copies the filter's settings when it is attached, so attach after every change.
    alSourcei(mSource, AL_DIRECT_FILTER, static_cast<ALint>(mFilter));
    mDistanceFilter.appliedAsLowPass = true;
}
}  // namespace Orvax::Audio
