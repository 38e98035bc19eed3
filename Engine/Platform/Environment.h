#pragma once
// The automation switches: the engine takes no arguments, so unattended runs are steered by the
// environment (ORVAX_HEADLESS, ORVAX_EXIT_AFTER_FRAMES, ORVAX_CAPTURE, ORVAX_FRAME_STATS, ORVAX_LOG,
// ORVAX_DEBUG_OUTPUT).
#include <cstdint>
#include <optional>
#include <string>

namespace Orvax::Platform {

/// The variable's text, or nothing when it is unset or empty.
std::optional<std::string> EnvText(const char* name);

/// True when the variable is set to "1", "true", "yes" or "on" (any case).
bool EnvFlag(const char* name);

/// The variable as a non-negative whole number, or nothing when it is unset or not a number.
std::optional<std::uint64_t> EnvCount(const char* name);

/// ORVAX_HEADLESS: no message box or dialog may block.
bool IsHeadless();

}  // namespace Orvax::Platform
