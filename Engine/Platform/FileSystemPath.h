#pragma once
// Asset keys keep the separators they were written with ("Textures\\Default.png"); only where a file is
// opened do they become a system path, with either separator turned into '/'.
#include <string>

namespace Orvax::Platform {

std::string ToSystemPath(std::string path);

/// Position of the last '\\' or '/', or std::string::npos.
std::size_t LastSeparator(const std::string& path);

}  // namespace Orvax::Platform
