#pragma once
// Reading the files graphics assets come from. Keys keep the separators they were given; only here, at the
// file-system boundary, do they become a path the system understands.
#include <cstddef>
#include <string>

#include "Core/Foundation/RegularFile.h"

namespace Orvax::Graphics {

/// The whole file named by an asset key, if it is a regular file of at most `cap` bytes.
RegularFile ReadGraphicsFile(const std::string& key, std::size_t cap);

}  // namespace Orvax::Graphics
