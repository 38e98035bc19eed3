#pragma once
// The project's assets as tiles with their previews. The content folder is scanned when the panel first
// shows, on Refresh, after a save and after changed content was reloaded; never every frame.
#include <filesystem>
#include <string>
#include <vector>

#include "Orvax.h"

namespace Game::Editor {

struct BrowserEntry {
    std::string name;
    std::string key;  ///< The asset's content path (empty for folders and code files).
    Orvax::Assets::EContentKind kind = Orvax::Assets::EContentKind::other;
    /// Images: the texture's record, which keeps its address when a reload swaps the picture inside.
    Orvax::Assets::IResource* preview = nullptr;
};

class ContentBrowser {
public:
    /// Scans `folder` (the running content folder) now.
    void Rescan(const std::filesystem::path& folder);
    /// Rescans before the next draw.
    void RescanSoon() { mStale = true; }
    /// The "Content" window.
    void Draw();

    const std::vector<BrowserEntry>& Entries() const { return mEntries; }
    /// The levels among the entries, for the Load list.
    std::vector<const BrowserEntry*> Levels() const;
    int GetScanCount() const { return mScans; }

private:
    void RescanIfStale();
    void DrawTile(const BrowserEntry& entry) const;

    std::vector<BrowserEntry> mEntries;
    bool mStale = true;
    int mScans = 0;
    unsigned mContentGeneration = 0;
};

}  // namespace Game::Editor
