#include "Platform/ModuleLoader.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace Orvax::Platform
