/*
 * Turns inotify events into a map of pending files that TakeChanges empties as they settle. The
 * constructor resolves the path and sets up the folder watches. After that, notifications are read
 * only inside TakeChanges, which queues them with the caller's time and then hands out the entries
 * that have been quiet long enough. The owner therefore has to keep calling it: with a positive
 * settle delay, a change seen by one call is returned by a later one at the earliest.
 */
#include "Platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Orvax::Platform {

namespace {

namespace fs = std::filesystem;

// Every way a file's contents can change: written, replaced by a rename, deleted and made anew, or
// touched (its time or mode set, as a build does last).
constexpr unsigned kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

std::string SystemReason() { return std::strerror(errno); }

}  // namespace

FileWatcher::FileWatcher(fs::path path, bool recursive, std::chrono::milliseconds settleDelay)
    : mRecursive(recursive), mSettleDelay(settleDelay)
{
    std::error_code ignored;
    // Events are compared with this path as folder plus name, so it must be absolute and free of
    // "." and ".." parts, or a watched file would never match.
    mPath = fs::absolute(path, ignored).lexically_normal();
    // Without recursive, a path that does not exist yet counts as a file, so it can be watched
    // before it is first written as long as its folder is there.
    mWatchesFile = !recursive && !fs::is_directory(mPath, ignored);
    const fs::path folder = mWatchesFile ? mPath.parent_path() : mPath;
    if (!fs::is_directory(folder, ignored)) {
        mProblem = "cannot watch " + mPath.string() + ": the folder " + folder.string() + " does not exist";
        return;
    }
    mDescriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mDescriptor < 0) {
        mProblem =
            "cannot watch " + mPath.string() + ": the system refuses change notification (" + SystemReason() + ")";
        return;
    }
    // A file is watched through its folder: a replaced file is a new file, which a watch on the old one
    // would never see.
    WatchFolder(folder);
    // No entry means the very first watch failed. Closing the descriptor makes IsWatching false,
    // and mProblem already holds the reason.
    if (mFolders.empty()) {
        close(mDescriptor);
        mDescriptor = -1;
        return;
    }
    if (!mWatchesFile && mRecursive)
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_directory(ignored))
                WatchFolder(it->path());
}

FileWatcher::~FileWatcher()
{
    if (mDescriptor >= 0)
        close(mDescriptor);
}

void FileWatcher::WatchFolder(const fs::path& folder)
{
    // For a folder that is already watched, inotify returns the same descriptor, so adding it
    // twice only overwrites its map entry.
    const int watch = inotify_add_watch(mDescriptor, folder.c_str(), kFileEvents | IN_ONLYDIR);
    if (watch >= 0) {
        mFolders[watch] = folder;
    } else if (mFolders.empty()) {
        // Only a failure on the first folder is a problem for the whole watcher; a subfolder that
        // cannot be watched is passed over silently.
        mProblem = "cannot watch " + folder.string() + ": " + SystemReason();
    }
}

void FileWatcher::WatchFoldersBelow(const fs::path& folder, Clock::time_point now)
{
    // The watch comes before the scan, so a file made in between is caught by one or the other. If
    // both see it, the map keeps a single entry.
    WatchFolder(folder);
    // What was written into the new folder before its watch began is reported too.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored))
            WatchFolder(it->path());
        else
            mPending[it->path()] = {now};
    }
}

std::vector<fs::path> FileWatcher::TakeChanges() { return TakeChanges(Clock::now()); }

std::vector<fs::path> FileWatcher::TakeChanges(Clock::time_point now)
{
    if (!IsWatching())
        return {};
    ReadNotifications(now);
    std::vector<fs::path> settled;
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (Settled(it->second, now)) {
            settled.push_back(it->first);
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    return settled;
}

void FileWatcher::ReadNotifications(Clock::time_point now)
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(mDescriptor, buffer, sizeof buffer);
        if (length <= 0)
            return;  // nothing more queued (the descriptor never blocks)
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            OnNotification(event->wd, event->mask, event->len > 0 ? event->name : "", now);
            // Records vary in length: the fixed header is followed by len bytes of name, padding
            // included.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void FileWatcher::OnNotification(int watch, unsigned mask, const std::string& name, Clock::time_point now)
{
    // An overflow event belongs to no watch, so it has to be handled before the folder lookup,
    // which would discard it.
    if (mask & IN_Q_OVERFLOW) {
        mPending[mPath] = {now};
        return;
    }
    if (mask & IN_IGNORED) {
        mFolders.erase(watch);  // the folder is gone
        return;
    }
    // An event without a name is about the watched folder itself, not about a file in it.
    const auto folder = mFolders.find(watch);
    if (folder == mFolders.end() || name.empty())
        return;
    const fs::path file = folder->second / name;
    if (mask & IN_ISDIR) {
        if (mRecursive && !mWatchesFile && (mask & (IN_CREATE | IN_MOVED_TO)))
            WatchFoldersBelow(file, now);
        return;
    }
    if (!Concerns(file))
        return;
    // An attribute change restarts the quiet time but leaves the open flag as it was.
    Change& change = mPending[file];
    change.last = now;
    if (mask & (IN_CREATE | IN_MODIFY))
        change.open = true;
    if (mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE))
        change.open = false;
}

bool FileWatcher::Settled(const Change& change, Clock::time_point now) const
{
    // With the default delay, a file created at 0 s and closed at 5 s settles at 5.3 s if each
    // event is read at once; never closed, it would wait until 20 s after its last event.
    return now - change.last >= (change.open ? std::chrono::milliseconds(kUnclosedPatience) : mSettleDelay);
}

// Watching a single file through its folder also brings in events for its neighbours, which are
// dropped here.
bool FileWatcher::Concerns(const fs::path& file) const { return !mWatchesFile || file == mPath; }

}  // namespace Orvax::Platform
