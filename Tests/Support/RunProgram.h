#pragma once
// Starts a program as the tests' child process, with an argument vector (no shell), waits for it and
// answers how it ended.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace OrvaxTest {

/// Runs program in folder with the current environment plus variables ("NAME=value"). Answers its exit
/// status, or -1 when it could not start, was killed, or had to be stopped after a minute.
int RunProgram(const std::string& program, const std::filesystem::path& folder,
               const std::vector<std::string>& variables);

/// How a program ended and what it wrote to standard error.
struct ProgramRun {
    int status = -1;
    std::string standardError;
};

/// RunProgram, keeping what the program writes to standard error.
ProgramRun RunProgramReadingErrors(const std::string& program, const std::filesystem::path& folder,
                                   const std::vector<std::string>& variables);


/// A program started the same way that runs beside the test until the test waits for it or stops it; one
/// still running when this goes is killed.
class RunningProgram {
public:
    /// errorFile, when named, receives the program's standard error.
    RunningProgram(const std::string& program, const std::filesystem::path& folder,
                   const std::vector<std::string>& variables, const std::string& errorFile = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return mPid > 0; }
    /// Whether it has not ended yet.
    bool Running();
    /// Waits for it to end; answers its exit status, or -1 as RunProgram does (killed after the limit).
    int Wait(std::chrono::seconds limit = std::chrono::minutes(1));
    /// Asks it to end as a window close would (SIGTERM), then waits as Wait does.
    int Stop(std::chrono::seconds limit = std::chrono::minutes(1));

private:
    pid_t mPid = -1;
    int mStatus = -1;
    bool mEnded = false;
};

}  // namespace OrvaxTest
