#pragma once
// Reading level files for the level manager. A file that cannot be opened or parsed is named with its
// problem in the log and on standard error and shows the "Cannot Load Level" box, once per file and
// problem in a run; it reads as an empty document, so the world stays empty and the engine runs on.
#include <string>

#include <nlohmann/json.hpp>

namespace Orvax {

/// What a level file's name ends with; a level saved under a name without it gets it.
inline constexpr const char* kLevelExtension = ".olevel";

/// The level's "Spaces" array: empty when the file is unusable or names no spaces (missing, null or
/// not an array, which is logged). quiet: no box and no log line (a second read of a file whose
/// problems were already shown). A long parse runs beside the main thread, which keeps the window
/// answering meanwhile.
nlohmann::json ReadLevelSpaces(const std::string& path, bool quiet = false);

}  // namespace Orvax
