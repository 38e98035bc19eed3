#pragma once
// The one way the engine writes a file: beside the target first, then renamed over it, so a failed write
// never leaves a file that was there before truncated or half written.
#include <filesystem>
#include <string>
#include <string_view>

namespace Orvax {

/// Writes bytes to a system path through a temporary file beside it ("<target>.saving"). Answers whether the
/// target now holds them; on failure the target is untouched, the temporary removed, and problem (when
/// given) says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* problem = nullptr);

}  // namespace Orvax
