#include "Audio/SoundGroup.h"

#include <algorithm>

namespace Orvax::Audio
{
    void RemoveFirstVoice(VoiceList& list, const Voice* voice)
    {
        const auto found = std::find(list.begin(), list.end(), voice);
        if(found != list.end())
            list.erase(found);
    }
}
