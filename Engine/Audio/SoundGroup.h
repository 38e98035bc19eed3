#pragma once

#include "Core/Foundation/List.h"

namespace Orvax::Audio {
struct Voice;
using VoiceList = List<Voice*>;

// A named set of voices with two levels of its own. The engine creates groups on request and never fills
// them or reads the levels: they are for game code.
struct SoundGroup {
    VoiceList voices;
    float volume = 1.0f;
    float pitch = 1.0f;
};

// Removes the first entry that points to `voice`, if any.
void RemoveFirstVoice(VoiceList& list, const Voice* voice);
}  // namespace Orvax::Audio
