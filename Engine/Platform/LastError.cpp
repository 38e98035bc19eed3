/*
 * Hands out SDL's own error text; the buffer stays SDL's.
 */
#include "Platform/LastError.h"

#include <SDL.h>

namespace Orvax::Platform {

const char* LastError() { return SDL_GetError(); }

}  // namespace Orvax::Platform
