#pragma once
// Diagnostics: showing the console (mirroring log lines to standard error), reporting failed assertion
// blocks, and giving up with the text of the last operating-system error.
namespace Orvax::Debugging {

/// Log lines are mirrored to standard error again (they are from the start).
void ShowConsole();
/// Stops the mirroring; problems reported with ConsoleD::Report still reach standard error.
void HideConsole();

/// Stores the position of the assertion block that starts.
void _register_line(const char* file, int line);
/// Reports a failed assertion block at the stored position: a message box and a log line.
void _print_error();
/// Message box "ORVAX_ASSERT_BLOCK_ERROR" titled text, and the same in the log.
void _print_win_error(const char* text);

/// Shows "<what> failed with error <code>: <text>" for the last OS error (errno, or the platform layer's
/// error text when errno is clear) and ends the process with that code (1 when there is none).
[[noreturn]] void ShowLastErrorAndExit(const char* what);

/// Kept for the exported interface; does nothing: GL error checks are left to the driver's debug output.
void _check_gl_error(const char* file, int line);

}  // namespace Orvax::Debugging
