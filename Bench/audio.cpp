// Audio figures: how fast MP3 files decode, and how long a sound takes from Play to playing.
//   BENCH audio/decode <files> <seconds of audio decoded per second> x
//   BENCH audio/play-to-playing <plays> <microseconds from calling Play until the voice reports playing> us
//   BENCH audio/play-to-first-sample <plays> <milliseconds until the mixer has played samples> ms
// Medians over repeated runs; run with ALSOFT_DRIVERS=null (Bench/run.sh sets it).

#include "Audio/AudioManager.h"
#include "Audio/Mp3Decoder.h"
#include "Support/BenchSupport.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace Orvax::Audio;

const std::string kFixture =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "Tests/Fixtures/Audio/tone-stereo.mp3").string();

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

bool BenchDecode()
{
    const int files = 50;
    std::vector<double> speeds;
    for (int run = 0; run < 9; ++run) {
        double audioSeconds = 0.0;
        const auto start = Clock::now();
        for (int i = 0; i < files; ++i) {
            DecodedAudio audio;
            std::string error;
            if (!DecodeMp3File(kFixture, audio, error)) {
                std::fprintf(stderr, "cannot decode %s: %s\n", kFixture.c_str(), error.c_str());
                return false;
            }
            audioSeconds += audio.Seconds();
        }
        speeds.push_back(audioSeconds / Seconds(start, Clock::now()));
    }
    OrvaxBench::Report("audio/decode", files, OrvaxBench::Median(speeds), "x", 1);
    return true;
}

bool SamplesPlayed(const Voice& voice)
{
    const Channel* channel = voice.GetChannel();
    ALint offset = 0;
    if (channel != nullptr)
        alGetSourcei(channel->GetSource(), AL_SAMPLE_OFFSET, &offset);
    return offset > 0;
}

bool BenchPlay()
{
    AudioManager& audio = AudioManager::GetInstance();
    if (!audio.Initialize())
        return false;
    Sound* sound = audio.CreateSound(kFixture.c_str());
    if (sound == nullptr)
        return false;
    const int plays = 40;
    std::vector<double> toPlaying, toFirstSample;
    for (int i = 0; i < plays; ++i) {
        Voice voice;
        const auto start = Clock::now();
        audio.Play(sound, false, voice);
        if (!voice.IsValid())
            return false;
        toPlaying.push_back(Seconds(start, Clock::now()));
        const auto deadline = start + std::chrono::seconds(1);
        while (!SamplesPlayed(voice) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        toFirstSample.push_back(Seconds(start, Clock::now()));
        audio.StopAll();
    }
    OrvaxBench::Report("audio/play-to-playing", plays, OrvaxBench::Median(toPlaying) * 1e6, "us", 1);
    OrvaxBench::Report("audio/play-to-first-sample", plays, OrvaxBench::Median(toFirstSample) * 1e3, "ms", 2);
    audio.Shutdown();
    return true;
}
}  // namespace

int main()
{
    const bool decoded = BenchDecode();
    const bool played = BenchPlay();
    return decoded && played ? 0 : 1;
}
