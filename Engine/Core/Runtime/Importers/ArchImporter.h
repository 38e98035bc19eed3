#pragma once
// .arc files: spawns an instance of the archetype into the world's first space. Produces no record.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class ArchImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
