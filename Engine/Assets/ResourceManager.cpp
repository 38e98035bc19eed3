/*
 * Serves a request by looking the path up and, on a miss, running the importer for its extension
 * and registering the result. Two maps are kept in step by Register and Release: key to record,
 * and record to all its keys, which lets several keys share one record without it being freed
 * twice. Importers may call back into GetResource while they run, as the meta importer does.
 * Reloading keeps the record's address and changes only what is inside it.
 */
#include "Assets/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

#include "Assets/AssetLog.h"
#include "Assets/FilePath.h"
#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"

namespace Orvax {

using Assets::IResource;

namespace {

void LogUnrecognized(const char* path)
{
    Assets::LogAssetProblem("ERROR: \"%s\" is a path to a file with an unrecognized extension", path);
}

}  // namespace

ResourceManager& ResourceManager::GetInstance()
{
    static ResourceManager instance;
    return instance;
}

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager()
{
    // Payloads of still-registered records die with the process; only the importers are ours to delete.
    for (auto& [extension, importer] : mImporters)
        delete importer;
}

// Captures the working directory as it is now, so this has to run before SetProjectPath changes
// it.
void ResourceManager::Initialize() { mEnginePath = std::filesystem::current_path().string() + "\\Content\\"; }

void ResourceManager::SetProjectPath(const char* path)
{
    // This overload throws when the directory cannot be entered, and mProjectPath then keeps its
    // former value.
    std::filesystem::current_path(Assets::FilePath::Native(path));
    mProjectPath = path;
}

// Compares keys exactly as spelled, so "a/b.png" and "a\b.png" are different keys. It leaves the
// used flag alone, which lets collection and reloading look records up without keeping them alive.
IResource* ResourceManager::Find(const std::string& key) const
{
    auto found = mResources.find(key);
    return found == mResources.end() ? nullptr : found->second;
}

IResource* ResourceManager::GetResource(const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (IResource* record = Find(path)) {
        record->mbUsed = 1;
        return record;
    }
    return AddResource(path);
}

IResource* ResourceManager::GetResourceOfKind(const char* path, const char* kind)
{
    const std::string name = path ? path : "";
    // The check comes before GetResource because importing a scene file would already have changed
    // the world by the time its kind could be compared.
    if (Assets::IsSceneFile(name)) {
        Assets::LogAssetProblem("\"%s\" is a level, space or archetype file, not a %s; it is not loaded", name.c_str(),
                                kind);
        return nullptr;
    }
    IResource* record = GetResource(name.c_str());
    // The text is compared, not the pointers, since equal kind names may have different addresses.
    // A record of the wrong kind stays registered under its key; only this caller is refused.
    if (record != nullptr && (record->mType == nullptr || std::strcmp(record->mType, kind) != 0)) {
        Assets::LogAssetProblem("\"%s\" is not a %s", name.c_str(), kind);
        return nullptr;
    }
    return record;
}

IResource* ResourceManager::GetEngineResource(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return GetResource((mEnginePath + name).c_str());
}

IResource* ResourceManager::AddResource(const char* path)
{
    auto importer = mImporters.find(Assets::ImporterExtension(path));
    if (importer == mImporters.end()) {
        LogUnrecognized(path);
        return nullptr;
    }
    IResource* record = nullptr;
    try {
        record = importer->second->Import(path);
    } catch (const std::exception& error) {
        LogUnrecognized(path);
        Assets::LogAssetProblem("%s: %s", path, error.what());
        return nullptr;
    }
    if (record == nullptr)
        return nullptr;
    // An import that registered this very key itself keeps the first record.
    if (IResource* existing = Find(path)) {
        // If the importer returned the registered record itself there is nothing to discard. A
        // different one is a duplicate that no key names, so it is destroyed with its payload.
        if (existing != record) {
            DestroyPayload(*record);
            Assets::DestroyRecord(record);
        }
        existing->mbUsed = 1;
        return existing;
    }
    Register(path, record);
    record->mbUsed = 1;
    return record;
}

void ResourceManager::Register(const std::string& key, IResource* record)
{
    // When "hero.meta" names "hero.png", the nested GetResource call registers "hero.png" first
    // and the meta key is added afterwards. The key list is then "hero.png", "hero.meta", which is
    // what makes front() the asset's own key.
    mResources.emplace(key, record);
    mKeysOfRecord[record].push_back(key);
}

const std::string& ResourceManager::PrimaryKey(IResource* record) const { return mKeysOfRecord.at(record).front(); }

void ResourceManager::AddImporter(Assets::IResourceImporter* importer, const char* extension)
{
    // emplace does not overwrite, so the first importer stays. The pointer comparison covers the
    // same object being added twice for one extension: deleting it would leave the table entry
    // dangling.
    if (!mImporters.emplace(extension, importer).second && mImporters[extension] != importer)
        delete importer;
}

Assets::IResourceImporter* ResourceManager::GetImporterByExtension(const char* extension)
{
    return mImporters.at(extension);
}

void ResourceManager::AddAssetPersistence(const char* key) { mPersistent.insert(key); }

bool ResourceManager::IsRegistered(const char* key) const { return Find(key) != nullptr; }

bool ResourceManager::IsPersistent(const char* key) const { return mPersistent.count(key) != 0; }

// First step of a mark-and-sweep: clear the flags, let the next level fetch what it needs, which
// sets them again, then call CollectGarbage.
void ResourceManager::ResetManagerUsageFlag()
{
    for (auto& [key, record] : mResources)
        record->mbUsed = 0;
}

void ResourceManager::CollectGarbage()
{
    // Persistent keys are marked as used first, so the sweep below needs no special case for them,
    // and an asset is also kept when only its meta key is persistent.
    for (const std::string& key : mPersistent)
        if (IResource* record = Find(key))
            record->mbUsed = 1;
    // Records are gathered before any is released, because Release erases from mResources and
    // would invalidate the loop's iterator. The find call drops repeats: a record with two keys is
    // met twice but may be released only once.
    std::vector<IResource*> unused;
    for (auto& [key, record] : mResources)
        if (!record->mbUsed && std::find(unused.begin(), unused.end(), record) == unused.end())
            unused.push_back(record);
    for (IResource* record : unused)
        Release(record);
}

void ResourceManager::RemoveResource(const char* key)
{
    if (IResource* record = Find(key))
        Release(record);
}

void ResourceManager::Release(IResource* record)
{
    // The key list lives inside mKeysOfRecord, so that entry is erased only after the loop. The
    // payload goes before the record because its destroy function receives the record.
    for (const std::string& key : mKeysOfRecord[record])
        mResources.erase(key);
    mKeysOfRecord.erase(record);
    DestroyPayload(*record);
    Assets::DestroyRecord(record);
}

void ResourceManager::SetPayloadKind(const char* kind, PayloadKind handling) { mKinds[kind] = handling; }

const ResourceManager::PayloadKind* ResourceManager::KindOf(const IResource& record) const
{
    auto found = mKinds.find(record.mType);
    return found == mKinds.end() ? nullptr : &found->second;
}

void ResourceManager::DestroyPayload(IResource& record)
{
    // No queued decode may deliver into the payload destroyed here.
    if (mWatcher.forget != nullptr)
        mWatcher.forget(&record);
    const PayloadKind* kind = KindOf(record);
    // With no payload, or a kind that has no destroy function, only the pointer is cleared.
    if (record.mData != nullptr && kind != nullptr && kind->destroy != nullptr)
        kind->destroy(record);
    record.mData = nullptr;
}

bool ResourceManager::ReloadResource(const char* key)
{
    IResource* record = Find(key);
    if (record == nullptr || IsPersistent(key))
        return false;
    // Reloading through a .meta key reloads the asset the meta file names.
    const std::string primary = PrimaryKey(record);
    // Persistence is stored per spelling, so an asset reached through its meta key has to be
    // tested under its primary key too.
    if (IsPersistent(primary.c_str()))
        return false;
    const PayloadKind* kind = KindOf(*record);
    if (kind != nullptr && kind->reloadInPlace != nullptr) {
        // Users hold these payload objects directly: the object stays and re-reads its file.
        if (record->mData == nullptr || !kind->reloadInPlace(*record, primary.c_str()))
            return false;
        // Storing the new write time keeps ReloadContent from reloading the same change again.
        Assets::FinishImport(*record, record->mType, primary.c_str());
        return true;
    }
    return ReplacePayload(*record, primary);
}

bool ResourceManager::ReplacePayload(IResource& record, const std::string& key)
{
    IResource* fresh = nullptr;
    try {
        // Import is called directly because GetResource would just return the registered record.
        // An extension without an importer throws out_of_range here and is logged like a failed
        // import.
        fresh = GetImporterByExtension(Assets::ImporterExtension(key).c_str())->Import(key.c_str());
    } catch (const std::exception& error) {
        Assets::LogAssetProblem("Cannot reload \"%s\": %s", key.c_str(), error.what());
        return false;
    }
    if (fresh == nullptr)
        return false;
    // The importer handed back the registered record itself, so destroying its payload would lose
    // the only copy.
    if (fresh == &record)
        return true;
    // The old payload goes only once the new one exists, so a failed import loses nothing.
    DestroyPayload(record);
    record.mData = fresh->mData;
    record.mType = fresh->mType;
    record.mSize = fresh->mSize;
    record.mLastWrite = Assets::FilePath(key).LastAccessTime();
    fresh->mData = nullptr;
    // Runs after DestroyPayload, so that its forget call concerns only the old payload, and before
    // fresh is freed, while both addresses are still valid.
    if (mWatcher.retarget != nullptr)
        mWatcher.retarget(fresh, &record);
    Assets::DestroyRecord(fresh);
    return true;
}

void ResourceManager::ReloadContent()
{
    // Alias keys are skipped: their record is reloaded through its own asset key.
    std::vector<std::string> primaries;
    for (auto& [record, keys] : mKeysOfRecord)
        primaries.push_back(keys.front());
    // The map is ordered by record address, which can differ between runs; sorting the keys gives
    // a repeatable reload order.
    std::sort(primaries.begin(), primaries.end());
    for (const std::string& key : primaries) {
        // Looked up again because an earlier reload in this loop may have changed the registry.
        IResource* record = Find(key);
        // A stored time of 100 against 120 on disk triggers a reload. A missing file reports 0,
        // which is never greater, so a deleted file leaves the loaded asset in place.
        if (record != nullptr && record->mLastWrite < Assets::FilePath(key).LastAccessTime())
            ReloadResource(key.c_str());
    }
}

}  // namespace Orvax
