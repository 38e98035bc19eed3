#pragma once
// Reading level files for the level manager. A file that cannot be opened or parsed shows the
// "Cannot Load Level" box (the parse error also goes to the log with the file and the parser's
// message) and reads as an empty document, so the world stays empty and the engine runs on.
#include <string>

#include <nlohmann/json.hpp>

namespace Orvax {

/// The level's "Spaces" array: empty when the file is unusable or names no spaces (missing, null or
/// not an array).
nlohmann::json ReadLevelSpaces(const std::string& path);

}  // namespace Orvax
