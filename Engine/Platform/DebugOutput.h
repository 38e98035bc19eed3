#pragma once
// The debugger-output stream: traces such as frame pacing that are not log lines. Written to standard error
// only when ORVAX_DEBUG_OUTPUT=1; tests can take the text instead.
#include <functional>
#include <string>

namespace Orvax::Platform {

/// Writes the text as it stands (no line end is added).
void WriteDebugOutput(const std::string& text);

/// Replaces the destination of debugger output; an empty function restores the default.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);

}  // namespace Orvax::Platform
