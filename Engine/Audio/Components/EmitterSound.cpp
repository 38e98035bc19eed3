#include "Audio/Components/EmitterSound.h"

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"

namespace Orvax::Audio {
Sound* FindSound(const std::string& file)
{
    if (file.empty())
        return nullptr;
    // A resource of another kind (a texture named by mistake) must not be taken for a sound.
    const Assets::IResource* record = ResourceManager::GetInstance().GetResourceOfKind(file.c_str(), "Audio");
    return record ? static_cast<Sound*>(record->mData) : nullptr;
}

void StartEmitterSound(Sound* sound, bool loop, Voice& voice)
{
    if (sound != nullptr)
        AudioManager::GetInstance().Play(sound, false, voice);
    voice.SetLoop(loop);
}

void ReleaseEmitterVoice(Voice& voice) { AudioManager::GetInstance().FreeVoice(&voice); }
}  // namespace Orvax::Audio
