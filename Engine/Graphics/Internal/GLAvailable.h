#pragma once
// Whether GL entry points are loaded for a context. Without one (no display, a failed context) the GPU
// objects stay empty and every draw does nothing: the engine keeps running instead of calling null entries.
#include <GL/glew.h>

namespace Orvax::Graphics {

inline bool GLAvailable() { return glCreateProgram != nullptr; }

}  // namespace Orvax::Graphics
