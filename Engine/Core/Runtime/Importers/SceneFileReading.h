#pragma once
// Reading the JSON of a space or archetype file for its importer. These importers act on the world
// instead of producing a record, so a problem is logged and the file skipped.
#include <optional>

#include <nlohmann/json.hpp>

namespace Orvax::Assets::Importers {

/// The parsed file; nothing when it cannot be opened (silently) or parsed (with a log line).
std::optional<nlohmann::json> ReadSceneFile(const char* path);

/// True (with a log line) when the world is in the middle of reading a scene, so a level, space or
/// archetype file that a component named as its asset is not acted on.
bool RefuseWhileReadingScene(const char* path);

}  // namespace Orvax::Assets::Importers
