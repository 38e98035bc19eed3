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

    ALuint GetBuffer() const { return buffer; }
    SoundMode GetMode() const { return mode; }
    double GetSeconds() const { return seconds; }
    int GetChannels() const { return channels; }

private:
    SoundBuffer(ALuint buffer, SoundMode mode, double seconds, int channels);

    ALuint buffer;
    SoundMode mode;
    double seconds;
    int channels;
};
}  // namespace Orvax::Audio
