#pragma once
// Long reads on the main thread (a level of a million objects) must not look like a hung program: the
// desktop pings the window and greys it out when nobody answers. Pumping gathers the pending events into
// SDL's queue, answering those pings; the events wait there for the next Window::Update.
#include <functional>

namespace Orvax::Platform {

/// Pumps the window's events when a window system is running; nothing otherwise. Main thread only.
void KeepWindowResponsive();

/// Replaces what KeepWindowResponsive does (tests count the calls); an empty function restores the default.
void SetWindowPumpSink(std::function<void()> sink);

}  // namespace Orvax::Platform
