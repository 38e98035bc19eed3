#pragma once
// The project's content as the asset picker shows it: one entry per folder, per described asset (the
// .meta files) and per code file, found by walking a directory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Orvax::Graphics {
class Texture;
}

namespace Orvax::Assets {

enum class EContentKind : std::uint8_t {
    folder = 0,
    level = 1,
    image = 2,
    code = 3,
    audio = 4,
    space = 5,
    atlas = 6,
    other = 7
};

struct ContentEntry {
    std::string name;            ///< Shown on the tile (a meta file's "name").
    std::filesystem::path path;  ///< The folder, meta file or code file.
    EContentKind kind = EContentKind::other;
    Graphics::Texture* preview = nullptr;  ///< Images only: the asset's own texture.
};

/// Rebuilds the entry list from `directory` (recursively). A missing directory leaves it empty; an
/// unreadable folder or meta file is skipped with a log line.
void ScanContent(const std::filesystem::path& directory);
/// The entries of the last scan, in scan order.
const std::vector<ContentEntry>& GetContentEntries();

/// The "path" a content entry's file describes, if it is a meta file holding a JSON object with a
/// string "path"; empty otherwise.
std::string DescribedAssetPath(const ContentEntry& entry);

}  // namespace Orvax::Assets
