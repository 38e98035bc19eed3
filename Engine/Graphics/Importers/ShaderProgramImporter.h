#pragma once
// .shader files: a linked program of the two stages the file names (a null payload when it cannot be read).
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class ShaderProgramImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
