#pragma once
// Where the running executable lives: the game-code module and the engine content are found beside it.
#include <string>

namespace Orvax::Platform {

/// Absolute path of the running executable.
std::string ExecutablePath();

/// Absolute directory of the running executable, without a trailing '/'.
std::string ExecutableDirectory();

}  // namespace Orvax::Platform
