#pragma once
// MP3 decoding to 16-bit PCM (mpg123). Safe to call from any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvax::Audio {
// Interleaved 16-bit samples of a whole decoded file.
struct DecodedAudio {
    std::vector<std::int16_t> samples;
    int channels = 0;
    long sampleRate = 0;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? double(FrameCount()) / double(sampleRate) : 0.0; }
};

// Decodes the MP3 file at `path` (already a file-system path). On failure answers false and puts a
// sentence for the log into `error` that says what was wrong with the file.
bool DecodeMp3File(const std::string& path, DecodedAudio& out, std::string& error);
}  // namespace Orvax::Audio
