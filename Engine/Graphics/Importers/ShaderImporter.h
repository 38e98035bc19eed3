#pragma once
// One GLSL stage: fragment for ".frag", vertex otherwise.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class ShaderImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
