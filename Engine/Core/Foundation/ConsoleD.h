#pragma once
// The engine log: an in-memory list of lines, one per Log call, in call order. Lines are also mirrored to
// standard error while the console is shown (Debugging::ShowConsole) and appended to the log file the
// start-up names (ORVAX_LOG). The command list only stores what the game-code module registers. Main thread only.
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

    const Array<std::string>& GetLog() const { return mLog; }
    const Array<Command*>& GetCommands() const { return mCommands; }

    /// Whether new lines are mirrored to standard error.
    void SetMirrorToStandardError(bool on) { mMirror = on; }
    bool GetMirrorToStandardError() const { return mMirror; }

    /// Every later line is also appended to this file; an empty path stops that.
    void SetLogFile(const std::string& path);

private:
    ConsoleD() = default;
    void Append(std::string line);

    Array<std::string> mLog;
    Array<Command*> mCommands;
    bool mMirror = false;
    std::unique_ptr<std::ofstream> mLogFile;
};

}  // namespace Orvax::Console
