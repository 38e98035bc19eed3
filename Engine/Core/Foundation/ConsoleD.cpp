/*
 * Turns log calls into finished lines by two routes that meet in Append. Log interprets its own
 * small set of directives, while LogFrom, LogFromList and Report format through vsnprintf. Append
 * sends the line to standard error and the log file as the settings ask, then stores text and
 * subsystem at the same index of two parallel arrays.
 */
#include "Core/Foundation/ConsoleD.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <vector>

#include <glm/vec2.hpp>

namespace Orvax::Console {

namespace {

std::string FormatDouble(double value)
{
    // The longest %f text of a finite double is 317 characters (sign, 309 digits, point, six
    // decimals), so 512 leaves room for it and the terminator.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Takes the list by reference so that each argument read here also advances the caller's list,
// ready for the next directive.
void AppendDirective(std::string& line, char directive, va_list& args)
{
    switch (directive) {
        case 'b':
            // A bool passed through an ellipsis is promoted to int and has to be read back as one.
            line += va_arg(args, int) != 0 ? "true" : "false";
            break;
        case 'f':
            line += FormatDouble(va_arg(args, double));
            break;
        case 'i':
            line += std::to_string(va_arg(args, int));
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            line += text != nullptr ? text : "(null)";
            break;
        }
        case 'v': {
            glm::vec2 v = va_arg(args, glm::vec2);
            line += "(x:" + FormatDouble(v.x) + ", y:" + FormatDouble(v.y) + ")";
            break;
        }
        default:
            // No argument is consumed here: "%d of %i" called with 5 gives "d of 5".
            line += directive;
            break;
    }
}

std::string FormatPrintf(const char* format, va_list arguments)
{
    // Measuring uses up a va_list, so the first pass runs on a copy and arguments is still fresh
    // for the second.
    va_list sizing;
    va_copy(sizing, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    // The extra byte holds the terminator: "abc" measures 3 and gets 4 bytes. A negative length,
    // which signals a formatting error, counts as 0 and gives an empty line.
    std::vector<char> line(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    return line.data();
}

}  // namespace

ConsoleD& ConsoleD::GetInstance()
{
    static ConsoleD instance;
    return instance;
}

void ConsoleD::SetLogFile(const std::string& path)
{
    // Closes the previous file first, so it receives no more lines even if the new one fails to
    // open.
    mLogFile.reset();
    if (path.empty())
        return;
    mLogFile = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*mLogFile) {
        // Dropped before the call to Log, so that Append finds no file and the message does not go
        // to the failed stream.
        mLogFile.reset();
        Log("Cannot open the log file \"%s\": lines stay in the console only", path.c_str());
    }
}

void ConsoleD::AddCommand(Command* c) { mCommands.push_back(c); }

void ConsoleD::Log(const char* format, ...)
{
    std::string line;
    va_list args;
    va_start(args, format);
    for (const char* c = format != nullptr ? format : ""; *c != '\0'; ++c) {
        if (*c != '%') {
            line += *c;
            continue;
        }
        if (c[1] == '\0')
            break;  // a lone '%' at the end has nothing to direct
        // Steps onto the directive character; the loop's own increment then moves past it.
        AppendDirective(line, *++c, args);
    }
    va_end(args);
    Append(std::move(line));
}

void ConsoleD::LogFrom(const char* subsystem, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogFromList(subsystem, format, arguments);
    va_end(arguments);
}

// Reads from arguments but leaves va_end to the caller that started the list.
void ConsoleD::LogFromList(const char* subsystem, const char* format, va_list arguments)
{
    Append(FormatPrintf(format, arguments), subsystem != nullptr ? subsystem : "");
}

void ConsoleD::Report(const char* subsystem, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string line = FormatPrintf(format, arguments);
    va_end(arguments);
    Append(std::move(line), subsystem != nullptr ? subsystem : "", true);
}

// An index past the end gives the same empty text as a line without a subsystem.
std::string ConsoleD::GetSubsystem(std::size_t index) const
{
    return index < mSubsystems.size() ? mSubsystems[index] : std::string();
}

void ConsoleD::Append(std::string line, std::string subsystem, bool toStandardError)
{
    if (mMirror || toStandardError) {
        if (subsystem.empty())
            std::fprintf(stderr, "%s\n", line.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", subsystem.c_str(), line.c_str());
    }
    // The file receives the bare text without the subsystem tag. Flushing per line keeps what was
    // logged if the process later ends abruptly.
    if (mLogFile) {
        *mLogFile << line << '\n';
        mLogFile->flush();
    }
    // The two pushes belong together: GetSubsystem(i) describes line i only while both arrays have
    // the same length.
    mLog.push_back(std::move(line));
    mSubsystems.push_back(std::move(subsystem));
}

}  // namespace Orvax::Console
