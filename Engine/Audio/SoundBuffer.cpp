/*
 * Turns decoded samples into an OpenAL buffer and wraps it in an object whose destructor deletes
 * it. Each way out of Create before that wrapper exists has to leave no buffer behind.
 */
#include "Audio/SoundBuffer.h"

#include "Audio/Mp3Decoder.h"

namespace Orvax::Audio {
SoundBuffer* SoundBuffer::Create(const DecodedAudio& audio, SoundMode mode)
{
    if (audio.channels != 1 && audio.channels != 2)
        return nullptr;
    // Clears any older error, so that the check after alGenBuffers sees only its own result.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    const ALenum format = audio.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // The size is in bytes: 1000 stereo frames are 2000 samples, hence 4000 bytes.
    alBufferData(buffer, format, audio.samples.data(),
                 static_cast<ALsizei>(audio.samples.size() * sizeof(audio.samples[0])),
                 static_cast<ALsizei>(audio.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    return new SoundBuffer(buffer, mode, audio.Seconds(), audio.channels);
}

SoundBuffer::SoundBuffer(ALuint buffer, SoundMode mode, double seconds, int channels)
    : mBuffer(buffer), mMode(mode), mSeconds(seconds), mChannels(channels)
{}

SoundBuffer::~SoundBuffer() { alDeleteBuffers(1, &mBuffer); }
}  // namespace Orvax::Audio
