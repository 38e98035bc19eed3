#pragma once
// The importer table: which importer serves which extension (without the dot, case-sensitive).
namespace Orvax {
class ResourceManager;
}

namespace Orvax::Assets::Importers {

/// Registers every engine importer and the payload kinds they make. Start-up calls it before
/// ResourceManager::Initialize.
void RegisterEngineImporters(ResourceManager& manager);

}  // namespace Orvax::Assets::Importers
