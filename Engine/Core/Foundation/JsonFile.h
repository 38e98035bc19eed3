#pragma once
// The one reader of JSON files. It says what kept a file from being read; what to do about it (a message
// box, a log line, nothing) stays with each loader.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Orvax {

struct JsonFile {
    /// The parsed document; none when the file cannot be opened or is not valid JSON.
    std::optional<nlohmann::json> document;
    /// Why there is no document: "cannot be opened", or the parser's own words on where the JSON breaks.
    std::string problem;
    /// Whether the file could be opened at all (a loader may stay silent about a missing file only).
    bool opened = false;
};

/// Reads and parses the file at a system path (separators already turned into '/').
JsonFile ReadJsonFile(const std::filesystem::path& file);

}  // namespace Orvax
