#include "Audio/Sound.h"

namespace Orvax::Audio
{
    Sound* Sound::Acquire()
    {
        return new Sound();
    }

    void Sound::Return(Sound* sound)
    {
        delete sound;
    }
}
