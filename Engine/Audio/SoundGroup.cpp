#include "Audio/SoundGroup.h"

#include <utility>

namespace Orvax::Audio {
void RemoveFirstVoice(VoiceList& list, const Voice* voice)
{
    // The engine's list only grows at its end, so the rest is carried over into a new one.
    VoiceList kept;
    bool removed = false;
    for (Voice* entry : list) {
        if (!removed && entry == voice) {
            removed = true;
            continue;
        }
        kept.push_back(entry);
    }
    if (removed)
        list = std::move(kept);
}
}  // namespace Orvax::Audio
