/*
 * Text goes to the installed sink if there is one, otherwise to standard error when the
 * environment asks for it, and is dropped otherwise.
 */
#include "Platform/DebugOutput.h"

#include <cstdio>

#include "Platform/Environment.h"

namespace Orvax::Platform {

namespace {

std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void WriteDebugOutput(const std::string& text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    // Read once, at the first call without a sink; later changes to the variable have no effect.
    static const bool toStandardError = EnvFlag("ORVAX_DEBUG_OUTPUT");
    if (toStandardError)
        std::fputs(text.c_str(), stderr);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

}  // namespace Orvax::Platform
