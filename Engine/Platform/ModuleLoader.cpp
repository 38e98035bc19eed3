#include "Platform/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Platform/ExecutablePath.h"

namespace Orvax::Platform {

namespace {

std::string BesideExecutable(const std::string& name) { return ExecutableDirectory() + "/" + name; }

void Log(const std::string& line) { Console::ConsoleD::GetInstance().Log("%s", line.c_str()); }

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

bool CopyModuleFile(const std::string& source, const std::string& destination)
{
    std::ifstream in(BesideExecutable(source), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    // A snapshot half written would not be a record of what was loaded.
    return WriteFileAtomically(BesideExecutable(destination), bytes);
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
        Log("No game module " + path + ": running with the engine's components only");
        return false;
    }
    // A path with a '/' is opened as it stands: no library search path can put another file in its place.
    holder.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (holder.handle == nullptr) {
        const char* reason = dlerror();
        Log("The game module " + path + " could not be loaded: " + (reason != nullptr ? reason : "unknown reason"));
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

}  // namespace Orvax::Platform
