/*
 * Stores frame times in a fixed ring and derives the mean, the slowest and the plot from it.
 */
#include "FrameGraph.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <imgui.h>

namespace Game::Editor {

void FrameGraph::Record(float seconds)
{
    mMilliseconds[mNext] = seconds * 1000.0f;
    // After slot 239 comes slot 0, so the newest time replaces the oldest.
    mNext = (mNext + 1) % kFrames;
    mCount = std::min(mCount + 1, kFrames);
}

float FrameGraph::GetSlowest() const
{
    // The ring fills from slot 0, so the first mCount slots are the recorded ones.
    return mCount == 0 ? 0.0f : *std::max_element(mMilliseconds.begin(), mMilliseconds.begin() + mCount);
}

float FrameGraph::GetMean() const
{
    return mCount == 0 ? 0.0f : std::accumulate(mMilliseconds.begin(), mMilliseconds.begin() + mCount, 0.0f) / mCount;
}

void FrameGraph::Draw() const
{
    char caption[64];
    std::snprintf(caption, sizeof caption, "mean %.2f ms, slowest %.2f ms", GetMean(), GetSlowest());
    // Oldest first once the ring has wrapped.
    const int offset = mCount == kFrames ? int(mNext) : 0;
    // The scale reaches at least 20 ms, so small jitter doesn't fill the graph.
    ImGui::PlotLines("##frames", mMilliseconds.data(), int(mCount), offset, caption, 0.0f,
                     std::max(GetSlowest(), 20.0f), ImVec2(ImGui::GetContentRegionAvail().x, 60.0f));
}

}  // namespace Game::Editor
