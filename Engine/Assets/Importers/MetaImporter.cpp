#include "Assets/Importers/MetaImporter.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Assets/FilePath.h"
#include "Assets/ResourceManager.h"

namespace Orvax::Assets::Importers {

IResource* MetaImporter::Import(const char* path)
{
    std::ifstream file(FilePath::Native(path));
    if (!file.is_open())
        throw std::runtime_error("Somthing bad happened parsing meta file");
    const nlohmann::json meta = nlohmann::json::parse(file);
    const std::string asset = meta.at("path").get<std::string>();
    // A meta file naming a meta file (itself, or one that names it back) would never end.
    if (ImporterExtension(asset) == "meta")
        throw std::runtime_error("meta file \"" + std::string(path) + "\" names another meta file");
    // A meta file describes an asset; a level, space or archetype file would act on the world instead.
    if (IsSceneFile(asset))
        throw std::runtime_error("meta file \"" + std::string(path) + "\" names a level, space or archetype file");
    return ResourceManager::GetInstance().GetResource(asset.c_str());
}

}  // namespace Orvax::Assets::Importers
