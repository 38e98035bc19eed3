#pragma once
// One playing slot of the audio device: an OpenAL source and the channel settings the engine gives it.
// The sound system owns every channel; game code reaches one through a ChannelHandle, which goes stale
// once the channel's sound has ended or the channel has been given to another sound.

#include <AL/al.h>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Orvax::Audio {
struct Efx;
class SoundBuffer;

// The distance filter as last requested. With the effects extension a custom filter becomes a low-pass
// whose high-frequency gain is the custom level; the centre frequency is kept but the low-pass has none.
struct DistanceFilter {
    bool custom = false;
    float customLevel = 1.0f;
    float centerFrequency = 0.0f;
    bool appliedAsLowPass = false;
};

class Channel {
public:
    Channel(ALuint source, ALuint filter, const Efx& efx);

    // Starts `sound` from its beginning with fresh settings, paused or at once, and opens a new generation.
    void Start(const SoundBuffer& sound, bool paused);
    void Stop();

    // Playing in the engine's sense: started and not yet ended or stopped; a paused channel is playing.
    bool IsPlaying() const;
    bool IsCurrent(std::uint32_t generationOfHandle) const;
    std::uint32_t GetGeneration() const { return mGeneration; }
    const SoundBuffer* GetSound() const { return mSound; }
    ALuint GetSource() const { return mSource; }

    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    // Gain of the source, already in 0..1.
    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }
    void SetPitch(float pitch);
    float GetPitch() const { return mPitch; }
    // Loop count -1 (repeat endlessly) or 0 (play once): the only two counts the engine uses.
    void SetLooping(bool endless);
    bool IsLooping() const { return mLooping; }

    void Set3DAttributes(const glm::vec3& position, const glm::vec3& velocity);
    glm::vec3 Get3DPosition() const { return mPosition; }
    glm::vec3 Get3DVelocity() const { return mVelocity; }
    // Kept for the exported interface: OpenAL has no Doppler level per source, and the engine gives no velocities.
    void Set3DDopplerLevel(float level) { mDopplerLevel = level; }
    float Get3DDopplerLevel() const { return mDopplerLevel; }
    void Set3DDistanceFilter(bool custom, float customLevel, float centerFrequency);
    const DistanceFilter& Get3DDistanceFilter() const { return mDistanceFilter; }

private:
    void ApplyDefaults();

    const Efx& mEfx;
    ALuint mSource;
    ALuint mFilter;
    // Without this extension only mono sounds are placed in 3D; stereo ones always play unplaced.
    bool mCanSpatializeAnyLayout;
    const SoundBuffer* mSound = nullptr;
    std::uint32_t mGeneration = 0;
    bool mStarted = false;
    bool mPaused = false;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mLooping = false;
    glm::vec3 mPosition{0.0f};
    glm::vec3 mVelocity{0.0f};
    float mDopplerLevel = 1.0f;
    DistanceFilter mDistanceFilter;
};
}  // namespace Orvax::Audio
