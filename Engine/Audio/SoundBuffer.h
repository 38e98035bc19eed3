#pragma once
// A decoded sound held by the audio device: one OpenAL buffer plus what the engine needs to know about it.

#include <AL/al.h>

namespace Orvax::Audio {
struct DecodedAudio;

// How a sound plays when it starts: its loop mode and whether it is placed in 3D.
struct SoundMode {
    bool looping = false;
    bool positional = false;
};

class SoundBuffer {
public:
    // Uploads the samples; answers null when the device refuses them (alGetError says why).
    static SoundBuffer* Create(const DecodedAudio& audio, SoundMode mode);
    ~SoundBuffer();

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    ALuint GetBuffer() const { return mBuffer; }
    SoundMode GetMode() const { return mMode; }
    double GetSeconds() const { return mSeconds; }
    int GetChannels() const { return mChannels; }

private:
    SoundBuffer(ALuint buffer, SoundMode mode, double seconds, int channels);

    ALuint mBuffer;
    SoundMode mMode;
    double mSeconds;
    int mChannels;
};
}  // namespace Orvax::Audio
