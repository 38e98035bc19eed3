/*
 * Launches a child with posix_spawn and follows it through waitpid; the two free functions wrap a
 * RunningProgram around a single Wait. Running does the polling and, once the child has ended,
 * stores its status and sets mEnded. From then on the pid is neither waited for nor signalled,
 * since the system may give it to another process.
 */
#include "Support/RunProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "Support/TempFolder.h"

extern char** environ;

namespace OrvaxTest {

namespace {

/// Starts the program with standard error sent to errorFile when one is named.
pid_t Spawn(const std::string& program, const std::filesystem::path& folder, const std::vector<std::string>& variables,
            const std::string& errorFile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.insert(env.end(), variables.begin(), variables.end());
    // These pointers reach into the strings of env, so env must stay unchanged until the spawn.
    // The null entry ends the list.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    const std::filesystem::path start = std::filesystem::current_path();
    // The child inherits the working directory, so this process enters folder for the spawn and
    // returns afterwards. A relative program path is therefore looked up from folder.
    std::filesystem::current_path(folder);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn returns an error number instead of setting errno; 0 means success.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(start);
    return spawned == 0 ? pid : -1;
}

}  // namespace

int RunProgram(const std::string& program, const std::filesystem::path& folder,
               const std::vector<std::string>& variables)
{
    // The temporary lives until Wait has returned, so its destructor finds the child already
    // ended.
    return RunningProgram(program, folder, variables).Wait();
}

ProgramRun RunProgramReadingErrors(const std::string& program, const std::filesystem::path& folder,
                                   const std::vector<std::string>& variables)
{
    TempFolder scratch("stderr");
    const std::string errorFile = scratch.File("stderr.txt");
    ProgramRun run;
    // The file is read after the child has ended and before scratch removes it.
    run.status = RunningProgram(program, folder, variables, errorFile).Wait();
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.standardError = text.str();
    return run;
}

RunningProgram::RunningProgram(const std::string& program, const std::filesystem::path& folder,
                               const std::vector<std::string>& variables, const std::string& errorFile)
    : mPid(Spawn(program, folder, variables, errorFile))
{}

RunningProgram::~RunningProgram()
{
    if (Started() && !mEnded) {
        // SIGKILL cannot be ignored, so the waitpid that follows returns and leaves no zombie.
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
}

bool RunningProgram::Running()
{
    if (!Started() || mEnded)
        return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running.
    if (waitpid(mPid, &status, WNOHANG) == 0)
        return true;
    mEnded = true;
    mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int RunningProgram::Wait(std::chrono::seconds limit)
{
    if (!Started())
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        // Checked only while the child still runs, so one that ended during the last sleep keeps
        // its own status.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
            mEnded = true;
            return mStatus = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return mStatus;
}

int RunningProgram::Stop(std::chrono::seconds limit)
{
    // A child that handles SIGTERM and exits with 0 gives 0; one that the signal kills gives -1.
    if (Running())
        kill(mPid, SIGTERM);
    return Wait(limit);
}

}  // namespace OrvaxTest
