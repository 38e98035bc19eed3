#pragma once
// Unattended runs, steered by the environment: ORVAX_EXIT_AFTER_FRAMES closes the window after that many
// frames, ORVAX_CAPTURE writes the last rendered frame as a PNG when the loop ends, ORVAX_FRAME_STATS
// writes one line per frame (frame index, measured iteration seconds, dt given to Tick),
// ORVAX_LEVEL_CHANGE_EVERY changes level every that many frames, going through the project's levels in turn,
// ORVAX_FIRST_FRAME_CLOCK writes the steady clock (nanoseconds) at which the first frame was presented.
// Relative paths are taken from the working directory the engine starts in.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Orvax::System {

/// ORVAX_LOG names the log file; a relative path is taken from the folder the engine starts in.
void UseLogFileFromEnvironment();

class Automation {
public:
    /// Reads the variables; made first thing at start-up, before the engine changes folders.
    Automation();

    /// Right after the pacing point: records the iteration that just ended and the dt this frame ticks with.
    void OnPacingPoint(float dt);
    /// Just before the frame is presented: keeps its pixels when a capture is wanted and this may be the last.
    void BeforePresent();
    /// Right after the frame is presented: notes the moment of the first one.
    void AfterPresent();
    /// At the end of an iteration: requests the next level when one is due, and closes the window once the
    /// frame limit is reached.
    void AfterIteration();
    /// After the loop: writes the capture. Answers false when it could not be written.
    bool Finish();

    std::uint64_t GetFrameCount() const { return mFrames; }

private:
    void WriteStatsLine(double iterationSeconds, float dt);
    void ChangeLevelWhenDue();

    std::optional<std::uint64_t> mExitAfterFrames;
    std::optional<std::string> mCapturePath;
    std::optional<std::uint64_t> mLevelChangeEvery;
    std::vector<std::string> mLevels;  // the project's levels, found at the first change
    std::size_t mNextLevel = 0;
    std::optional<std::string> mFirstFramePath;
    std::ofstream mStats;
    std::uint64_t mFrames = 0;
    std::int64_t mLastPacingPoint = 0;
    std::vector<unsigned char> mCapture;
    int mCaptureWidth = 0;
    int mCaptureHeight = 0;
};

}  // namespace Orvax::System
