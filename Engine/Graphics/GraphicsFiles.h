#pragma once
// Reading the files graphics assets come from. Keys keep the separators they were given; only here, at the
// file-system boundary, do they become a path the system understands.
#include <string>
#include <vector>

namespace Orvax::Graphics {

/// The whole file as bytes; false when it cannot be opened.
bool ReadFileBytes(const std::string& key, std::vector<unsigned char>& bytes);
/// The whole file as text; false when it cannot be opened.
bool ReadFileText(const std::string& key, std::string& text);

}  // namespace Orvax::Graphics
