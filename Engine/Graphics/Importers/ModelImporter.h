#pragma once
// .model files: every one is a new unit quad (the file's contents are not read; it need not exist).
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class ModelImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
