#pragma once
// The game-code module: a shared library beside the executable that registers its components while it
// loads. It is always opened by its absolute path in the executable's directory, never through a library
// search path, so no other library of the same name can be loaded in its place.
#include <string>

namespace Orvax::Platform {

/// The module the engine loads at the start of the main loop.
inline constexpr const char* kGameModuleName = "Source";

/// A loaded module; the handle is none until a load succeeds.
struct ModuleHolder {
    void* handle = nullptr;

    /// The game module's holder, process-wide.
    static ModuleHolder& GetInstance();
};

/// File names of a module, relative to the executable's directory.
struct ModuleFileNames {
    std::string module;           ///< name + ".so"
    std::string symbols;          ///< name + ".debug"
    std::string moduleSnapshot;   ///< "temp/" + name + "_curr.so"
    std::string symbolsSnapshot;  ///< "temp/" + name + "_curr.debug"
};
ModuleFileNames GetModuleFileNames(const std::string& name);

/// Snapshots the module and its symbols under "temp/" (a failed copy is ignored), then opens the module
/// beside the executable. Answers whether a handle was obtained; a failure is logged, shown on standard
/// error, and leaves none.
bool LoadModule(ModuleHolder& holder, const std::string& name = kGameModuleName);

/// What a failed load says, as a game maker reads it: the module's path, the loader's reason with every
/// mangled symbol in it demangled ("undefined symbol: Orvax::World::GetSpaces() const"), and what runs instead.
std::string DescribeModuleLoadFailure(const std::string& path, const std::string& reason);

/// Closes the held module, if any.
void UnloadModule(ModuleHolder& holder);

/// Copies source to destination, both relative to the executable's directory, byte for byte. Answers
/// true when both streams are still good. A missing source leaves the destination untouched.
bool CopyModuleFile(const std::string& source, const std::string& destination);

}  // namespace Orvax::Platform
