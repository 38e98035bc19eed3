#pragma once
// .ospace files: reads the space and appends it to the world. Produces no record.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class SpaceImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
