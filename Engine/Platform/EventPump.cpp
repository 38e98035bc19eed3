/*
 * An installed sink replaces the pump entirely; otherwise SDL is asked first whether video is
 * initialised, since pumping events depends on it.
 */
#include "Platform/EventPump.h"

#include <SDL.h>

namespace Orvax::Platform {

namespace {

std::function<void()>& Sink()
{
    static std::function<void()> sink;
    return sink;
}

}  // namespace

void KeepWindowResponsive()
{
    if (Sink()) {
        Sink()();
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_PumpEvents();
}

void SetWindowPumpSink(std::function<void()> sink) { Sink() = std::move(sink); }

}  // namespace Orvax::Platform
