#pragma once
// Follows a .meta file ({"path": ..., "name": ...}) to the asset it describes: the meta key and the
// asset's key then name the same record.
#include "Assets/IResourceImporter.h"

namespace Orvax::Assets::Importers {

class MetaImporter : public IResourceImporter {
public:
    IResource* Import(const char* path) override;
};

}  // namespace Orvax::Assets::Importers
