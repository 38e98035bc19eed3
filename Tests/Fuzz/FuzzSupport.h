#pragma once
// What the fuzz targets share: the engine started once per process the way the executable starts it (in
// the build's bin folder, the sample project's content as the project), the input written to a file (the
// engine's loaders read files), and a reset after each input, as a level change does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace OrvaxFuzz {

enum class Needs { Files, Window };

/// Registers importers and components and enters the sample project's content folder; with a window, also
/// the pipeline (GL context, built-in shaders) and the audio device, which components reading levels use.
void StartEngine(Needs needs);

/// Writes the input to "input.<extension>" in this process's scratch folder; answers its path.
std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& extension);

/// The input parsed as JSON; none when it is not JSON.
std::optional<nlohmann::json> ParseJson(const std::uint8_t* data, std::size_t size);

/// Ends what an input started: the loader's queue served, the world cleared, unused resources collected.
void Reset();

}  // namespace OrvaxFuzz
