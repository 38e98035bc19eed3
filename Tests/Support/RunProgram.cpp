#include "Support/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Support/TempFolder.h"

extern char** environ;

namespace OrvaxTest {

namespace {

/// Starts the program with standard error sent to errorFile when one is named; answers its exit status.
int Run(const std::string& program, const std::filesystem::path& folder, const std::vector<std::string>& variables,
        const std::string& errorFile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.insert(env.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(start);
    if (spawned != 0)
        return -1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProgram(const std::string& program, const std::filesystem::path& folder,
               const std::vector<std::string>& variables)
{
    return Run(program, folder, variables, {});
}

ProgramRun RunProgramReadingErrors(const std::string& program, const std::filesystem::path& folder,
                                   const std::vector<std::string>& variables)
{
    TempFolder scratch("stderr");
    const std::string errorFile = scratch.File("stderr.txt");
    ProgramRun run;
    run.status = Run(program, folder, variables, errorFile);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.standardError = text.str();
    return run;
}

}  // namespace OrvaxTest
