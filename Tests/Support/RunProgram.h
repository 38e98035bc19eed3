#pragma once
// Starts a program as the tests' child process, with an argument vector (no shell), waits for it and
// answers how it ended.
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

}  // namespace OrvaxTest
