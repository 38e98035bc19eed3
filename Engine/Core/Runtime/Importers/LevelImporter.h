#pragma once
// .olevel files: clears the level and asks the level manager to change to this one. Produces no record.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class LevelImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
