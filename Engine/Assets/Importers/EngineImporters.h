#pragma once
// The importer table: which importer serves which extension (without the dot, case-sensitive).
namespace Orvax {
class ResourceManager;
}

namespace Orvax::Assets::Importers {

/// Registers every engine importer. Start-up calls it before ResourceManager::Initialize.
void RegisterEngineImporters(ResourceManager& manager);

}  // namespace Orvax::Assets::Importers
