#pragma once
// PNG images. Loads at once while the background loader is idle; during a level change the texture starts
// empty (a GL name, no image) and the loader fills it later.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class TextureImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
