#pragma once
// MP3 sounds, created by the audio manager (a null payload when the sound cannot be played).
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class AudioImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
