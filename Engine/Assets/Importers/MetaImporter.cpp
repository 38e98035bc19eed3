#include "Assets/Importers/MetaImporter.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Assets/FilePath.h"
#include "Assets/ResourceManager.h"
#include "Core/Foundation/JsonFile.h"

namespace Orvax::Assets::Importers {

IResource* MetaImporter::Import(const char* path)
{
    const JsonFile read = ReadJsonFile(FilePath::Native(path));
    if (!read.opened)
        throw std::runtime_error("Somthing bad happened parsing meta file");
    if (!read.document)
        throw std::runtime_error(read.problem);
    const nlohmann::json& meta = *read.document;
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
