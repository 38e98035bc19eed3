#include "Audio/EmitterSound.h"

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"

#include <cstring>

namespace Orvax::Audio
{
    Sound* FindSound(const std::string& file)
    {
        if(file.empty())
            return nullptr;
        const Assets::IResource* record = ResourceManager::GetInstance().GetResource(file.c_str());
        // A resource of another kind (a texture named by mistake) must not be taken for a sound.
        if(record == nullptr || record->mType == nullptr || std::strcmp(record->mType, "Audio") != 0)
            return nullptr;
        return static_cast<Sound*>(record->mData);
    }

    void StartEmitterSound(Sound* sound, bool loop, Voice& voice)
    {
        if(sound != nullptr)
            AudioManager::GetInstance().Play(sound, false, voice);
        voice.SetLoop(loop);
    }
}
