/*
 * Reports failed assertion blocks and fatal system errors through message boxes, and switches
 * console mirroring. _register_line stores a position that a later _print_error reads, so one slot
 * serves the whole process and the latest registration wins.
 */
#include "Core/Debugging.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/LastError.h"
#include "Platform/MessageBox.h"

namespace Orvax::Debugging {

namespace {

struct BlockPosition {
    const char* file = "";
    int line = 0;
};

// Holds the file pointer, not a copy of the text, so the string must outlive the report; a
// __FILE__ literal does.
BlockPosition& StoredBlock()
{
    static BlockPosition position;
    return position;
}

void ReportAssertBlock(const char* title)
{
    Platform::ShowMessageBox("ORVAX_ASSERT_BLOCK_ERROR", title, Platform::MessageBoxIcon::Error);
    Console::ConsoleD::GetInstance().Log("ORVAX_ASSERT_BLOCK_ERROR: %s", title);
}

}  // namespace

void ShowConsole() { Console::ConsoleD::GetInstance().SetMirrorToStandardError(true); }

void HideConsole() { Console::ConsoleD::GetInstance().SetMirrorToStandardError(false); }

void _register_line(const char* file, int line) { StoredBlock() = {file != nullptr ? file : "", line}; }

void _print_error()
{
    // Joined without separators, as the message has always read.
    std::string text = "block starts at line " + std::to_string(StoredBlock().line) + "at file" + StoredBlock().file;
    ReportAssertBlock(text.c_str());
}

void _print_win_error(const char* text) { ReportAssertBlock(text != nullptr ? text : ""); }

void ShowLastErrorAndExit(const char* what)
{
    // Copied first, because the string building and the message box below may change errno.
    int code = errno;
    std::string reason = code != 0 ? std::strerror(code) : Platform::LastError();
    std::string text =
        std::string(what != nullptr ? what : "") + " failed with error " + std::to_string(code) + ": " + reason;
    Platform::ShowMessageBox(text.c_str(), "Error", Platform::MessageBoxIcon::Error);
    // An errno of 2 exits with 2; a clear errno exits with 1, so the process never reports success
    // here.
    std::exit(code != 0 ? code : 1);
}

void _check_gl_error(const char*, int) {}

}  // namespace Orvax::Debugging
