#pragma once
// The frame times of the last 240 frames, drawn as a graph with the slowest and the mean.
#include <array>
#include <cstddef>

namespace Game::Editor {

class FrameGraph {
public:
    static constexpr std::size_t kFrames = 240;

    void Record(float seconds);
    /// Draws the graph into the current window.
    void Draw() const;

    std::size_t GetCount() const { return mCount; }
    float GetSlowest() const;
    float GetMean() const;

private:
    std::array<float, kFrames> mMilliseconds{};
    std::size_t mNext = 0;  ///< Where the next frame goes: the oldest one once the ring is full.
    std::size_t mCount = 0;
};

}  // namespace Game::Editor
