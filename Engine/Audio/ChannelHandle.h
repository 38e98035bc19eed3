#pragma once

#include "Audio/Channel.h"

#include <cstdint>

namespace Orvax::Audio {
// Names one use of a channel: the channel and the generation it had when the sound was started. The
// handle resolves to nothing once that sound has ended, been stopped, or the channel plays another sound,
// so a stale copy can never reach the sound that now plays on the same source.
struct ChannelHandle {
    Channel* channel = nullptr;
    std::uint32_t generation = 0;

    Channel* Get() const { return channel != nullptr && channel->IsCurrent(generation) ? channel : nullptr; }
    bool IsSet() const { return channel != nullptr; }
    bool operator==(const ChannelHandle&) const = default;
};
}  // namespace Orvax::Audio
