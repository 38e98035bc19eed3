/*
 * Lets the audio tests wait in real time and measure what the device played. A WaveCapture directs
 * OpenAL Soft to its wave back-end through environment variables, so it must exist before the
 * device opens. Once the device is closed, Read turns the file into one peak level per frame, and
 * LoudStretch scans those levels through Rms to find where sound begins and ends.
 */
#include "Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace Orvax::Audio::Testing {
std::string FixturePath(const std::string& name) { return std::string(ORVAX_FIXTURES_DIR) + "/Audio/" + name; }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool WaitUntil(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(0.002);
    }
    return true;
}

float CapturedAudio::Rms(double from, double to) const
{
    // Negative times are raised to 0 because converting a negative double to an unsigned type is
    // undefined. At 44100 Hz, 0.005 s gives frame 220.
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * sampleRate);
    const auto last = std::min(levels.size(), static_cast<std::size_t>(std::max(0.0, to) * sampleRate));
    if (last <= first)
        return 0.0f;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += double(levels[i]) * levels[i];
    return static_cast<float>(std::sqrt(sum / double(last - first)));
}

std::pair<double, double> CapturedAudio::LoudStretch(float threshold) const
{
    const double window = 0.005;
    // Quiet windows inside the stretch do not end it: loud windows at 0.010 and 0.020 give about
    // {0.010, 0.025}.
    double start = -1.0, end = -1.0;
    for (double t = 0.0; t + window <= Seconds(); t += window) {
        if (Rms(t, t + window) <= threshold)
            continue;
        if (start < 0.0)
            start = t;
        end = t + window;
    }
    return {start, end};
}

namespace {
// Bytes are little-endian. The top one is widened first, as its shift could overflow a signed int.
std::uint32_t ReadU32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

WaveCapture::WaveCapture()
{
    wavePath = directory + "/played.wav";
    const std::string configPath = directory + "/alsoft.conf";
    std::ofstream config(configPath);
    config << "[general]\nchannels=stereo\nsample-type=int16\nfrequency=44100\n[wave]\nfile=" << wavePath << "\n";
    config.close();
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
}

WaveCapture::~WaveCapture() = default;

CapturedAudio WaveCapture::Read() const
{
    std::ifstream file(wavePath, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CapturedAudio captured;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << "no wave file was written at " << wavePath;
        return captured;
    }
    int channels = 0, bits = 0;
    // Walks the chunks, each a 4-byte name and a 4-byte size before its body. The format chunk
    // must precede the data, which cannot be read without it.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = ReadU32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            channels = ReadU16(body + 2);
            captured.sampleRate = static_cast<int>(ReadU32(body + 4));
            bits = ReadU16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0 && channels > 0 && bits == 16) {
            // The stated size may exceed what the file holds, so it is capped; an incomplete last
            // frame is dropped by the division.
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - (at + 8));
            const std::size_t frames = available / (2 * channels);
            captured.levels.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float level = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const auto sample = static_cast<std::int16_t>(ReadU16(body + 2 * (f * channels + c)));
                    level = std::max(level, std::fabs(sample / 32768.0f));
                }
                captured.levels[f] = level;
            }
            return captured;
        }
        // RIFF pads odd chunks to an even length: a size of 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << "the wave file at " << wavePath << " holds no 16-bit samples";
    return captured;
}
}  // namespace Orvax::Audio::Testing
