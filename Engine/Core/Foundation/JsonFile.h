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

/// The value as an int, truncating a fraction; a number outside int's range throws rather than
/// converting with undefined behaviour.
inline int ReadInt(const nlohmann::json& value)
{
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!(d > -2147483649.0 && d < 2147483648.0))
            throw nlohmann::json::out_of_range::create(406, "number out of the range of an int", &value);
        return static_cast<int>(d);
    }
    const long long n = value.is_number_unsigned() && value.get<unsigned long long>() > 2147483647ull
                            ? 2147483648ll
                            : value.get<long long>();
    if (n < -2147483648ll || n > 2147483647ll)
        throw nlohmann::json::out_of_range::create(406, "number out of the range of an int", &value);
    return static_cast<int>(n);
}

}  // namespace Orvax
