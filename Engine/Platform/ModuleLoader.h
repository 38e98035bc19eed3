#pragma once
// The game-code module: a shared library beside the executable that registers its components while it
// loads. It is always opened by its absolute path in the executable's directory, never through a library
// search path, so no other library of the same name can be loaded in its place.
#include <chrono>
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

// Reloading a rebuilt module while the engine runs. Each build is loaded from a snapshot under a name of
// its own, so the dynamic loader opens it anew instead of handing back the image it already holds, and
// the file beside the executable stays free to be rebuilt again.

/// The names of the index-th reload snapshot of a module: module and symbols as above, snapshots
/// "temp/" + name + "_" + process id + "_" + index + ".so" and ".debug" (no other engine running from the
/// same folder picks the same names).
ModuleFileNames GetReloadSnapshotNames(const std::string& name, unsigned index);

/// Copies the module beside the executable to its snapshot, and its symbols when there are any, making the
/// "temp" folder when it is missing. Answers false, with the reason in problem, when the module could not
/// be copied.
bool TakeModuleSnapshot(const ModuleFileNames& files, std::string& problem);

/// Deletes a snapshot's module and symbols files.
void RemoveModuleSnapshot(const ModuleFileNames& files);

/// Loads the module file (relative to the executable's directory) in a short-lived copy of this process, so
/// that whatever it does while it loads cannot harm the running game: a missing symbol, a file that is no
/// module, load-time code that crashes, throws or does not finish within the time limit. Answers false,
/// with the reason in problem, when it would not load here.
bool CheckModuleLoads(const std::string& file, std::string& problem,
                      std::chrono::seconds timeLimit = std::chrono::seconds(30));

/// Opens the module file (relative to the executable's directory) into an empty holder, resolving every
/// symbol now. Answers false, with the reason in problem, when it cannot be loaded.
bool LoadModuleSnapshot(ModuleHolder& holder, const std::string& file, std::string& problem);

/// Whether address (of a function or of data) lies in the held module's image: what the engine was handed
/// from there must be let go before the module is unloaded.
bool ModuleContains(const ModuleHolder& holder, const void* address);

}  // namespace Orvax::Platform
