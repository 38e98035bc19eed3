#pragma once
// Reloading the game module in place. When the module beside the executable has been rebuilt (its file
// quiet for a moment after the change) or the editor asks, the end of the frame writes the world to memory
// with the engine's own scene saving, makes sure the new build loads, clears the level, swaps the modules
// and reads the world back: every object returns with its components and their saved keys, and BeginPlay
// runs again as after a level load. A build that does not load leaves the game running on the previous
// one. What a component keeps only in memory, children of objects and the module's own globals start
// afresh, as they would after a level load and a restart. Main thread only.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Platform/FileWatcher.h"
#include "Platform/ModuleLoader.h"

namespace Orvax::System {

/// What the last reload came to, for the editor's panel.
struct ModuleReloadOutcome {
    enum class Result { None, Reloaded, Failed };

    Result result = Result::None;
    std::string message;    ///< What happened and, after a failure, why.
    unsigned attempts = 0;  ///< Reloads tried in this run: a panel sees a new outcome when it grows.
};

class ModuleReload {
public:
    /// Follows the module file name + ".so" beside the executable; holder holds the module running now
    /// (none when it had none).
    explicit ModuleReload(Platform::ModuleHolder& holder, std::string name = Platform::kGameModuleName,
                          std::chrono::milliseconds settleDelay = Platform::FileWatcher::kDefaultSettleDelay);
    /// Deletes the reload snapshot the module came from once the module is unloaded.
    ~ModuleReload();
    ModuleReload(const ModuleReload&) = delete;
    ModuleReload& operator=(const ModuleReload&) = delete;

    /// The editor's reload: carried out at the end of the frame.
    void Request() { mRequested = true; }
    /// Reloads when asked to or when the module file has settled after a change.
    void AtEndOfFrame();
    /// Reloads now. Answers whether the new build runs; either way the outcome says what happened, in the
    /// log and on standard error too.
    bool Reload();

    const ModuleReloadOutcome& GetLastOutcome() const { return mOutcome; }

private:
    bool Fail(const std::string& problem);
    void Succeed(const std::string& message);
    void WithdrawHooksOf(const Platform::ModuleHolder& module) const;
    void SwapIn(Platform::ModuleHolder& incoming, const Platform::ModuleFileNames& files);

    Platform::ModuleHolder& mHolder;
    std::string mName;
    std::string mModulePath;
    std::unique_ptr<Platform::FileWatcher> mWatcher;
    bool mRequested = false;
    ModuleReloadOutcome mOutcome;
    std::optional<Platform::ModuleFileNames> mRunningSnapshot;  ///< Where the module running now came from.
};

}  // namespace Orvax::System
