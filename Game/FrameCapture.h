#pragma once
// The frame being drawn, written as a PNG file: what the window will show once it is presented.
#include <string>

namespace Game {

/// Reads the back buffer and writes it to path as an opaque RGBA PNG (the alpha that blending left in the
/// buffer is not what anyone saw). Answers false when there is no frame or the file cannot be written.
bool WriteFramePng(const std::string& path);

}  // namespace Game
