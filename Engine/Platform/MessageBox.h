#pragma once
// Message boxes for problems a person must see. They never block an unattended run: with ORVAX_HEADLESS=1,
// or when no display can show one, the box becomes a "caption: text" line on standard error and in the log.
#include <functional>
#include <string>

namespace Orvax::Platform {

enum class MessageBoxIcon { Error, Warning, Information };

struct MessageBoxCall {
    std::string text;
    std::string caption;
    MessageBoxIcon icon;
};

/// Shows the box and waits for OK (unless headless). Null texts count as empty.
void ShowMessageBox(const char* text, const char* caption, MessageBoxIcon icon = MessageBoxIcon::Error);

/// Replaces what ShowMessageBox does (tests record the calls); an empty function restores the default.
void SetMessageBoxSink(std::function<void(const MessageBoxCall&)> sink);

}  // namespace Orvax::Platform
