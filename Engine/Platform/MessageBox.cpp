/*
 * A message goes one of three ways: to the installed sink, to an SDL box, or to the console when
 * headless or when SDL fails. The sink is asked first, so with one set neither the headless check
 * nor SDL is reached. Repeats are not filtered here; callers ask IsNewFailure themselves.
 */
#include "Platform/MessageBox.h"

#include <set>

#include <SDL.h>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/Environment.h"

namespace Orvax::Platform {

namespace {

std::function<void(const MessageBoxCall&)>& Sink()
{
    static std::function<void(const MessageBoxCall&)> sink;
    return sink;
}

Uint32 SdlFlags(MessageBoxIcon icon)
{
    switch (icon) {
        case MessageBoxIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case MessageBoxIcon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        case MessageBoxIcon::Error:
            // Falls to the final return, which also covers values outside the enum.
            break;
    }
    return SDL_MESSAGEBOX_ERROR;
}

bool ShowOnDisplay(const MessageBoxCall& call)
{
    if (IsHeadless())
        return false;
    return SDL_ShowSimpleMessageBox(SdlFlags(call.icon), call.caption.c_str(), call.text.c_str(), nullptr) == 0;
}

void WriteInstead(const MessageBoxCall& call)
{
    Console::ConsoleD::GetInstance().Report("", "%s: %s", call.caption.c_str(), call.text.c_str());
}

}  // namespace

void ShowMessageBox(const char* text, const char* caption, MessageBoxIcon icon)
{
    MessageBoxCall call{text != nullptr ? text : "", caption != nullptr ? caption : "", icon};
    if (Sink()) {
        Sink()(call);
        return;
    }
    if (!ShowOnDisplay(call))
        WriteInstead(call);
}

bool IsNewFailure(const std::string& failure)
{
    static std::set<std::string> seen;
    // The set is never emptied: it keeps one entry per distinct text.
    return seen.insert(failure).second;
}

void SetMessageBoxSink(std::function<void(const MessageBoxCall&)> sink) { Sink() = std::move(sink); }

}  // namespace Orvax::Platform
