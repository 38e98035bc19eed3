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

/// Whether this failure (a text that names it, such as a file and its problem) is seen for the first time
/// in this run; later calls with the same text answer false. A box for a failure that comes back each frame
/// or each retry is shown once.
bool IsNewFailure(const std::string& failure);

/// Replaces what ShowMessageBox does (tests record the calls); an empty function restores the default.
void SetMessageBoxSink(std::function<void(const MessageBoxCall&)> sink);

}  // namespace Orvax::Platform
