#pragma once
// Human-readable file sizes, as the asset picker and inspectors show them: "0 B", "1.5 KB", "1 MB".
#include <cstdint>
#include <string>

namespace Orvax::Assets {

/// The size in the largest unit up to GB, rounded half up to two decimals, without trailing zeros.
std::string SizeText(std::uint64_t bytes);

}  // namespace Orvax::Assets
