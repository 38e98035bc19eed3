/*
 * Walks a directory tree and turns what it finds into a flat list, held in one function-local
 * static vector that ScanContent rebuilds and GetContentEntries exposes. Items are sorted by file
 * name extension: meta files are parsed and stand for the asset they name, code files and undotted
 * folders are listed directly, and other files are passed over. DescribedAssetPath goes from an
 * entry back to its asset by reading the file again.
 */
#include "Assets/ContentScan.h"

#include <nlohmann/json.hpp>

#include "Assets/AssetLog.h"
#include "Assets/FilePath.h"
#include "Assets/IResource.h"
#include "Assets/ResourceManager.h"
#include "Core/Foundation/JsonFile.h"

namespace Orvax::Assets {

namespace {

std::vector<ContentEntry>& Entries()
{
    static std::vector<ContentEntry> entries;
    return entries;
}

// The text after the last dot of a file name; nothing when there is no dot.
bool NameExtension(const std::string& name, std::string& extension)
{
    // Only the last dot counts: "hero.png.meta" gives "meta". A name ending in a dot succeeds with
    // an empty extension.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    extension = name.substr(dot + 1);
    return true;
}

// Expects the extension without its dot and compares case-sensitively, so "PNG" falls through to
// other.
EContentKind KindOfAsset(const std::string& extension)
{
    if (extension == "olevel")
        return EContentKind::level;
    if (extension == "png")
        return EContentKind::image;
    if (extension == "wav" || extension == "mp3")
        return EContentKind::audio;
    if (extension == "ospace")
        return EContentKind::space;
    if (extension == "atlas")
        return EContentKind::atlas;
    return EContentKind::other;
}

// A parsed meta file, or a discarded value when the file cannot be read as JSON.
nlohmann::json ReadMeta(const std::filesystem::path& file)
{
    JsonFile read = ReadJsonFile(file);
    return read.document ? std::move(*read.document) : nlohmann::json(nlohmann::json::value_t::discarded);
}

void AddMetaEntry(const std::filesystem::path& file)
{
    const nlohmann::json meta = ReadMeta(file);
    // The contains test has to precede the [] lookup, because operator[] on a const json object
    // requires the key to exist. A discarded value fails is_object, so unreadable JSON takes this
    // branch as well.
    if (!meta.is_object() || !meta.contains("path") || !meta["path"].is_string()) {
        LogAssetProblem("The meta file \"%s\" does not name an asset path; it is left out of the content list",
                        file.string().c_str());
        return;
    }
    const std::string asset = meta["path"].get<std::string>();
    const std::string dotted = FilePath(asset).GetExtension();
    if (dotted.empty())
        return;
    // ".png" becomes "png". The empty check above keeps substr(1) from throwing when the asset
    // path has no extension.
    const std::string extension = dotted.substr(1);
    ContentEntry entry;
    entry.name = meta.contains("name") && meta["name"].is_string() ? meta["name"].get<std::string>() : asset;
    entry.path = file;
    entry.kind = KindOfAsset(extension);
    // GetResource imports on first request, so a scan can load images that were not registered
    // before.
    if (entry.kind == EContentKind::image)
        if (IResource* record = ResourceManager::GetInstance().GetResource(asset.c_str()))
            entry.preview = static_cast<Graphics::Texture*>(record->mData);
    Entries().push_back(std::move(entry));
}

void AddItem(const std::filesystem::directory_entry& item)
{
    const std::string name = item.path().filename().string();
    std::string extension;
    std::error_code error;
    // A png beside its meta file matches no branch here, so it is listed once, through the meta
    // entry.
    if (!NameExtension(name, extension)) {
        if (item.is_directory(error))
            Entries().push_back({name, item.path(), EContentKind::folder, nullptr});
    } else if (extension == "meta") {
        AddMetaEntry(item.path());
    } else if (extension == "h" || extension == "cpp") {
        Entries().push_back({name, item.path(), EContentKind::code, nullptr});
    }
}

}  // namespace

void ScanContent(const std::filesystem::path& directory)
{
    std::vector<ContentEntry>& entries = Entries();
    entries.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error))
        return;
    // A file system root is its own parent, so it gets no ".." entry.
    if (directory.has_parent_path() && directory.parent_path() != directory)
        entries.push_back({"..", directory.parent_path(), EContentKind::folder, nullptr});
    // Unreadable folders are skipped, never thrown at the inspector that asked. Linked folders are walked:
    // a project run from the build links its hand-written folders in from the sources.
    std::filesystem::recursive_directory_iterator walk(directory,
                                                       std::filesystem::directory_options::skip_permission_denied |
                                                           std::filesystem::directory_options::follow_directory_symlink,
                                                       error);
    // Construction and increment both report failure through error; the loop then stops and the
    // entries found so far stay listed.
    for (const std::filesystem::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
        AddItem(*walk);
    if (error)
        LogAssetProblem("The content folder \"%s\" could not be read completely: %s", directory.string().c_str(),
                        error.message().c_str());
}

const std::vector<ContentEntry>& GetContentEntries() { return Entries(); }

std::string DescribedAssetPath(const ContentEntry& entry)
{
    std::error_code error;
    // A folder entry ends here, before any attempt to read it as JSON.
    if (!std::filesystem::is_regular_file(entry.path, error))
        return std::string();
    const nlohmann::json meta = ReadMeta(entry.path);
    if (!meta.is_object() || !meta.contains("path") || !meta["path"].is_string())
        return std::string();
    return meta["path"].get<std::string>();
}

}  // namespace Orvax::Assets
