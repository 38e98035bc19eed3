#include "Platform/ModuleLoader.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Platform/ExecutablePath.h"

namespace Orvax::Platform {

namespace {

std::string BesideExecutable(const std::string& name) { return ExecutableDirectory() + "/" + name; }

void Report(const std::string& line) { Console::ConsoleD::GetInstance().Report("", "%s", line.c_str()); }

bool IsSymbolCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

/// The name as C++ spells it, or the name itself when it is not a mangled one.
std::string Demangle(const std::string& name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string result = status == 0 && readable != nullptr ? readable : name;
    std::free(readable);
    return result;
}

/// The text with every mangled C++ name in it ("_ZN5Orvax...") spelt out.
std::string DemangleSymbols(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const bool startsName = text.compare(i, 2, "_Z") == 0 && (i == 0 || !IsSymbolCharacter(text[i - 1]));
        if (!startsName) {
            result += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsSymbolCharacter(text[end]))
            ++end;
        result += Demangle(text.substr(i, end - i));
        i = end;
    }
    return result;
}

}  // namespace

ModuleHolder& ModuleHolder::GetInstance()
{
    static ModuleHolder holder;
    return holder;
}

ModuleFileNames GetModuleFileNames(const std::string& name)
{
    return {name + ".so", name + ".debug", "temp/" + name + "_curr.so", "temp/" + name + "_curr.debug"};
}

std::string DescribeModuleLoadFailure(const std::string& path, const std::string& reason)
{
    // dlerror starts with the path again; once is enough.
    std::string why = reason.rfind(path + ": ", 0) == 0 ? reason.substr(path.size() + 2) : reason;
    if (why.empty())
        why = "unknown reason";
    std::string text = "The game module " + path + " could not be loaded: " + DemangleSymbols(why);
    if (why.find("undefined symbol") != std::string::npos)
        text += " (the module uses something this engine does not have: rebuild it against this engine)";
    return text + "; running with the engine's components only";
}

bool CopyModuleFile(const std::string& source, const std::string& destination)
{
    std::ifstream in(BesideExecutable(source), std::ios::binary);
    if (!in)
        return false;
    // Read in blocks: a module and its symbols run to megabytes, and a reload waits for the copy.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    // A snapshot half written would not be a record of what was loaded.
    return WriteFileAtomically(BesideExecutable(destination), bytes.view());
}

bool LoadModule(ModuleHolder& holder, const std::string& name)
{
    if (holder.handle != nullptr)
        return true;  // loaded once per run; a second handle would only leak a reference
    const ModuleFileNames files = GetModuleFileNames(name);
    // The snapshot is a record of what was loaded; without a "temp" folder it is simply not taken.
    CopyModuleFile(files.module, files.moduleSnapshot);
    CopyModuleFile(files.symbols, files.symbolsSnapshot);

    const std::string path = BesideExecutable(files.module);
    if (!std::filesystem::exists(path)) {
        Report("No game module " + path + ": running with the engine's components only");
        return false;
    }
    // A path with a '/' is opened as it stands: no library search path can put another file in its place.
    holder.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (holder.handle == nullptr) {
        const char* reason = dlerror();
        Report(DescribeModuleLoadFailure(path, reason != nullptr ? reason : ""));
        return false;
    }
    return true;
}

void UnloadModule(ModuleHolder& holder)
{
    if (holder.handle == nullptr)
        return;
    dlclose(holder.handle);
    holder.handle = nullptr;
}

namespace {

std::string LoaderError()
{
    // Symbols demangled, as at start-up: a game maker reads C++ names, not their mangled form.
    const char* reason = dlerror();
    return reason != nullptr ? DemangleSymbols(reason) : "unknown reason";
}

// How the trial load in the child process ended, by its exit status.
enum TrialExit : int { kTrialLoaded = 0, kTrialRefused = 3, kTrialThrew = 4 };

int gTrialAnswer = -1;  // the pipe the child process answers through

[[noreturn]] void AnswerTrial(int status, std::string reason)
{
    // Kept within what the pipe holds, so the write never waits for a reader.
    reason.resize(std::min<std::size_t>(reason.size(), 4096));
    [[maybe_unused]] const ssize_t written = write(gTrialAnswer, reason.data(), reason.size());
    _exit(status);  // no exit handlers: they belong to the running game
}

std::string ThrownText(std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return std::string("its load-time code threw \"") + e.what() + "\"";
    } catch (...) {
        return "its load-time code threw an exception";
    }
}

[[noreturn]] void RunTrialLoad(const std::string& path, int answer)
{
    gTrialAnswer = answer;
    // The module's load-time log lines belong to the real load, not to this copy of the process.
    Console::ConsoleD::GetInstance().SetLogFile("");
    // An exception cannot leave the dynamic loader: it ends in terminate, where it is still at hand.
    std::set_terminate([] {
        if (std::exception_ptr thrown = std::current_exception())
            AnswerTrial(kTrialThrew, ThrownText(thrown));
        std::abort();
    });
    if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr)
        AnswerTrial(kTrialRefused, LoaderError());
    AnswerTrial(kTrialLoaded, {});
}

std::string ReadAll(int descriptor)
{
    std::string text;
    char buffer[4096];
    ssize_t length = 0;
    while ((length = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(length));
    return text;
}

// Waits for the child within the time limit; a child that overstays is stopped. Answers its wait status,
// or none when it had to be stopped.
std::optional<int> WaitForTrial(pid_t child, std::chrono::seconds timeLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

std::string TrialProblem(std::optional<int> status, const std::string& reason, std::chrono::seconds timeLimit)
{
    if (!status)
        return "its load-time code did not finish within " + std::to_string(timeLimit.count()) + " seconds";
    if (WIFSIGNALED(*status))
        return std::string("its load-time code crashed (") + strsignal(WTERMSIG(*status)) + ")";
    if (WIFEXITED(*status) && (WEXITSTATUS(*status) == kTrialRefused || WEXITSTATUS(*status) == kTrialThrew))
        return reason;
    return "its load-time code ended the process (exit status " + std::to_string(WEXITSTATUS(*status)) + ")";
}

}  // namespace

ModuleFileNames GetReloadSnapshotNames(const std::string& name, unsigned index)
{
    ModuleFileNames files = GetModuleFileNames(name);
    const std::string snapshot = "temp/" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(index);
    files.moduleSnapshot = snapshot + ".so";
    files.symbolsSnapshot = snapshot + ".debug";
    return files;
}

bool TakeModuleSnapshot(const ModuleFileNames& files, std::string& problem)
{
    std::error_code error;
    std::filesystem::create_directories(BesideExecutable("temp"), error);
    if (!std::filesystem::exists(BesideExecutable(files.module))) {
        problem = "the file is missing";
        return false;
    }
    if (!CopyModuleFile(files.module, files.moduleSnapshot)) {
        problem = "it could not be copied to " + BesideExecutable(files.moduleSnapshot);
        return false;
    }
    // The symbols only help a debugger; a build without them reloads all the same.
    if (!CopyModuleFile(files.symbols, files.symbolsSnapshot))
        std::filesystem::remove(BesideExecutable(files.symbolsSnapshot), error);
    return true;
}

void RemoveModuleSnapshot(const ModuleFileNames& files)
{
    std::error_code ignored;
    std::filesystem::remove(BesideExecutable(files.moduleSnapshot), ignored);
    std::filesystem::remove(BesideExecutable(files.symbolsSnapshot), ignored);
}

bool CheckModuleLoads(const std::string& file, std::string& problem, std::chrono::seconds timeLimit)
{
    const std::string path = BesideExecutable(file);
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0) {
        problem = std::string("no trial load could be set up (") + std::strerror(errno) + ")";
        return false;
    }
    const pid_t child = fork();
    if (child == 0)
        RunTrialLoad(path, answer[1]);
    close(answer[1]);
    if (child < 0) {
        close(answer[0]);
        problem = std::string("no trial load could be started (") + std::strerror(errno) + ")";
        return false;
    }
    const std::optional<int> status = WaitForTrial(child, timeLimit);
    const std::string reason = ReadAll(answer[0]);
    close(answer[0]);
    if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == kTrialLoaded)
        return true;
    problem = TrialProblem(status, reason, timeLimit);
    return false;
}

bool LoadModuleSnapshot(ModuleHolder& holder, const std::string& file, std::string& problem)
{
    const std::string path = BesideExecutable(file);
    holder.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (holder.handle == nullptr) {
        problem = LoaderError();
        return false;
    }
    return true;
}

bool ModuleContains(const ModuleHolder& holder, const void* address)
{
    link_map* module = nullptr;
    Dl_info found{};
    if (holder.handle == nullptr || address == nullptr || dlinfo(holder.handle, RTLD_DI_LINKMAP, &module) != 0 ||
        dladdr(address, &found) == 0)
        return false;
    return found.dli_fbase == reinterpret_cast<void*>(module->l_addr);
}

}  // namespace Orvax::Platform
