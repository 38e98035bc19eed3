#include "Audio/Mp3Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Core/Foundation/RegularFile.h"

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

// An hour of 128 kbit/s music is about 60 MB.
constexpr std::size_t kMp3FileCap = 128 * kMegabyte;
// The samples of one sound go into one OpenAL buffer, whose size is an int; 512 MB is some fifty minutes of
// stereo at 44.1 kHz.
constexpr std::size_t kDecodedCap = 512 * kMegabyte;

// The file's bytes, read once under the cap, are what mpg123 reads from: it never opens the path itself, so
// a pipe or a device cannot stall or flood it.
struct MemoryStream {
    const std::string* bytes = nullptr;
    std::size_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* into, size_t count)
{
    auto* stream = static_cast<MemoryStream*>(handle);
    const std::size_t left = stream->bytes->size() - stream->position;
    const std::size_t taken = count < left ? count : left;
    std::memcpy(into, stream->bytes->data() + stream->position, taken);
    stream->position += taken;
    return static_cast<mpg123_ssize_t>(taken);
}

off_t SeekMemory(void* handle, off_t offset, int whence)
{
    auto* stream = static_cast<MemoryStream*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(stream->position)
                                            : static_cast<off_t>(stream->bytes->size());
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(stream->bytes->size()))
        return -1;
    stream->position = static_cast<std::size_t>(target);
    return target;
}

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

DecoderHandle OpenDecoder(MemoryStream& stream, std::string& error)
{
    int result = MPG123_OK;
    DecoderHandle handle(mpg123_new(nullptr, &result));
    if (!handle) {
        error = "the MP3 decoder could not start (" + std::string(mpg123_plain_strerror(result)) + ")";
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    AcceptOnlySigned16(handle.get());
    if (mpg123_replace_reader_handle(handle.get(), ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &stream) != MPG123_OK) {
        error = "the MP3 decoder could not open it";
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
        if ((out.samples.size() * sizeof(std::int16_t)) + done > kDecodedCap) {
            error = "it decodes to more than " + std::to_string(kDecodedCap / kMegabyte) +
                    " MB of samples, more than one sound may hold";
            return false;
        }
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
    const RegularFile file = ReadRegularFile(path, kMp3FileCap);
    if (!file.Read()) {
        error = file.opened ? "it " + file.problem : "there is no such file, or it cannot be read";
        return false;
    }
    MemoryStream stream{&file.bytes};
    DecoderHandle handle = OpenDecoder(stream, error);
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
