/*
 * Wraps a sound made by the audio manager in a pooled record, which is finished and returned even
 * when its payload is null.
 */
#include "Audio/AudioImporter.h"

#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"
#include "Audio/AudioManager.h"

namespace Orvax::Assets::Importers {

IResource* AudioImporter::Import(const char* path)
{
    auto* record = CreateRecord<Audio::Sound>();
    record->mData = Audio::AudioManager::GetInstance().CreateSound(path);
    FinishImport(*record, "Audio", path);
    return record;
}

}  // namespace Orvax::Assets::Importers
