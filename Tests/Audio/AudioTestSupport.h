#pragma once
// Helpers of the audio tests: fixture paths, waiting for the real-time mixer, and capturing what the device
// played through OpenAL Soft's wave-file back-end.

#include <functional>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace Orvax::Audio::Testing {
std::string FixturePath(const std::string& name);

// Polls `done` every few milliseconds until it holds or `seconds` pass; answers whether it held.
bool WaitUntil(const std::function<bool()>& done, double seconds);
void Sleep(double seconds);

// What the wave back-end wrote: 16-bit frames, reduced to the largest absolute value over the channels.
struct CapturedAudio {
    int sampleRate = 0;
    std::vector<float> levels;  // 0..1 per frame

    // Root mean square of the frames in [from, to) seconds.
    float Rms(double from, double to) const;
    double Seconds() const { return sampleRate > 0 ? double(levels.size()) / sampleRate : 0.0; }
    // Start and end, in seconds, of the stretch of 5 ms windows that are louder than `threshold`;
    // both negative when nothing is.
    std::pair<double, double> LoudStretch(float threshold = 0.02f) const;
};

// Points OpenAL at its wave back-end before the device opens; every later device writes to the file.
class WaveCapture {
public:
    WaveCapture();
    ~WaveCapture();
    // Reads the file; call after the device has been closed (AudioManager::Shutdown) so it is complete.
    CapturedAudio Read() const;
    // A scratch folder that is removed with the capture.
    const std::string& Directory() const { return directory; }

private:
    OrvaxTest::TempFolder folder{"audio"};
    std::string directory = folder.Path().string();
    std::string wavePath;
};
}  // namespace Orvax::Audio::Testing
