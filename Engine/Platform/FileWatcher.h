#pragma once
// Notices files changing on disk through the system's change notification (inotify), without polling
// file times. A watcher follows one file (which may be rewritten, replaced by a rename, or deleted and
// written anew, as a linker does) or one folder, optionally with everything below it. Changes are handed
// back only once a file has been closed by whoever wrote it and quiet for the settle delay, so a file still
// being written is never reported half done (a linker creates its output at the start and writes it at the
// end). Nothing here blocks. Main thread only.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Orvax::Platform {

class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;

    /// Long enough for a linker or an image editor to finish writing, short enough to feel immediate.
    static constexpr std::chrono::milliseconds kDefaultSettleDelay{300};
    /// A file made but never closed (a link or a symbolic link made in its place) counts as settled after
    /// this much quiet all the same.
    static constexpr std::chrono::seconds kUnclosedPatience{20};

    /// Watches path: a file, or a folder (recursive: its subfolders too, those made later included; the
    /// path must then be a folder). A watcher that cannot be set up says why in GetProblem and never
    /// reports anything.
    explicit FileWatcher(std::filesystem::path path, bool recursive = false,
                         std::chrono::milliseconds settleDelay = kDefaultSettleDelay);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    bool IsWatching() const { return mDescriptor >= 0; }
    /// Why the watcher does not watch; empty while it does.
    const std::string& GetProblem() const { return mProblem; }
    const std::filesystem::path& GetPath() const { return mPath; }

    /// The files (written, replaced, created or deleted) that have been closed and quiet for the settle
    /// delay since their last change, each once, in path order. A file that changes again is reported again later.
    /// When the system dropped notifications, the watched path itself is reported: look at it all again.
    std::vector<std::filesystem::path> TakeChanges();
    /// The same at a given moment: a change counts as made when a call first sees it.
    std::vector<std::filesystem::path> TakeChanges(Clock::time_point now);

private:
    void WatchFolder(const std::filesystem::path& folder);
    void WatchFoldersBelow(const std::filesystem::path& folder, Clock::time_point now);
    void ReadNotifications(Clock::time_point now);
    void OnNotification(int watch, unsigned mask, const std::string& name, Clock::time_point now);
    bool Concerns(const std::filesystem::path& file) const;

    struct Change {
        Clock::time_point last;  ///< When a call first saw its latest notification.
        bool open = false;       ///< Made or written and not closed since: a writer is still at it.
    };
    bool Settled(const Change& change, Clock::time_point now) const;

    std::filesystem::path mPath;
    bool mWatchesFile = false;
    bool mRecursive = false;
    std::chrono::milliseconds mSettleDelay;
    int mDescriptor = -1;
    std::string mProblem;
    std::map<int, std::filesystem::path> mFolders;  ///< watch descriptor -> folder
    std::map<std::filesystem::path, Change> mPending;
};

}  // namespace Orvax::Platform
