#include "Audio/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

namespace Orvax::Audio {
namespace {
struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using DecoderHandle = std::unique_ptr<mpg123_handle, HandleCloser>;

// Every rate mpg123 may report, in 16-bit signed mono or stereo, so that its output needs no conversion
// before it goes into an OpenAL buffer.
void AcceptOnlySigned16(mpg123_handle* handle)
{
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

DecoderHandle OpenDecoder(const std::string& path, std::string& error)
{
    int result = MPG123_OK;
    DecoderHandle handle(mpg123_new(nullptr, &result));
    if (!handle) {
        error = "the MP3 decoder could not start (" + std::string(mpg123_plain_strerror(result)) + ")";
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    AcceptOnlySigned16(handle.get());
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        error = "there is no such file, or it cannot be read";
        return nullptr;
    }
    return handle;
}

bool ReadAllFrames(mpg123_handle* handle, DecodedAudio& out, std::string& error)
{
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle, chunk.data(), chunk.size(), &done);
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk.data());
        out.samples.insert(out.samples.end(), first, first + done / sizeof(std::int16_t));
        if (result == MPG123_DONE)
            return true;
        if (result == MPG123_NEW_FORMAT) {
            // A stream that changes its format part-way cannot live in one buffer; keep the first one.
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (!out.samples.empty() && (rate != out.sampleRate || channels != out.channels))
                return true;
            continue;
        }
        // Damage after good frames keeps what decoded, as players do; damage from the start fails.
        if (result != MPG123_OK && !out.samples.empty())
            return true;
        if (result != MPG123_OK) {
            error = "it is not readable MPEG audio (" + std::string(mpg123_strerror(handle)) + ")";
            return false;
        }
    }
}
}  // namespace

bool DecodeMp3File(const std::string& path, DecodedAudio& out, std::string& error)
{
    out = DecodedAudio{};
    DecoderHandle handle = OpenDecoder(path, error);
    if (!handle)
        return false;

    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        error = "it holds no MPEG audio frames";
        return false;
    }
    out.sampleRate = rate;
    out.channels = channels;
    if (!ReadAllFrames(handle.get(), out, error))
        return false;
    if (out.FrameCount() == 0) {
        error = "it holds no audio samples";
        return false;
    }
    return true;
}
}  // namespace Orvax::Audio
