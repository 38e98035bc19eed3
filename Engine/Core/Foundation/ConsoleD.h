#pragma once
// The engine log: an in-memory list of lines, one per Log call, in call order. Lines are also mirrored to
// standard error, "[Subsystem] text" when the line has a subsystem, unless the console is hidden
// (Debugging::HideConsole), and appended to the log file the start-up names (ORVAX_LOG). The command list
// only stores what the game-code module registers. Main thread only.
#include <cstdarg>
#include <fstream>
#include <memory>
#include <string>

#include "Core/Foundation/Array.h"

namespace Orvax::Console {

/// A console command owned by the caller; the engine stores its address and never calls it.
struct Command {
    virtual ~Command() = default;
};

class ConsoleD {
public:
    static ConsoleD& GetInstance();

    void AddCommand(Command* c);

    /// Appends one line built from format. Directives: %b bool, %f double, %i int, %s text (null gives
    /// "(null)"), %v glm::vec2 as "(x:..., y:...)"; '%' before any other character yields that character.
    void Log(const char* format, ...);

    /// Appends one line formatted like printf, on behalf of a subsystem ("Assets", "Graphics", "Audio"). The
    /// text is kept as written; the subsystem is kept beside it (GetSubsystem), so lines can be told apart.
    void LogFrom(const char* subsystem, const char* format, ...) __attribute__((format(printf, 3, 4)));
    /// LogFrom for a subsystem's own printf-like helper, which hands on its arguments.
    void LogFromList(const char* subsystem, const char* format, va_list arguments)
        __attribute__((format(printf, 3, 0)));
    /// LogFrom for a problem the person running the engine must see: the line reaches standard error even
    /// while the console is hidden (and only once while it is shown).
    void Report(const char* subsystem, const char* format, ...) __attribute__((format(printf, 3, 4)));

    const Array<std::string>& GetLog() const { return mLog; }
    /// The subsystem that wrote log line index through LogFrom; empty for lines written through Log.
    std::string GetSubsystem(std::size_t index) const;
    const Array<Command*>& GetCommands() const { return mCommands; }

    /// Whether new lines are mirrored to standard error (they are from the start).
    void SetMirrorToStandardError(bool on) { mMirror = on; }
    bool GetMirrorToStandardError() const { return mMirror; }

    /// Every later line is also appended to this file; an empty path stops that.
    void SetLogFile(const std::string& path);

private:
    ConsoleD() = default;
    void Append(std::string line, std::string subsystem = {}, bool toStandardError = false);

    Array<std::string> mLog;
    // Kept apart from the text so that tagging a line never changes what it says.
    Array<std::string> mSubsystems;
    Array<Command*> mCommands;
    bool mMirror = true;
    std::unique_ptr<std::ofstream> mLogFile;
};

}  // namespace Orvax::Console
