#pragma once
// The registry of loaded assets, keyed by path. It imports a file on first request through the importer
// registered for its extension, hands the same record to every later caller, frees what a level no
// longer uses, and reloads records whose files changed. It alone owns the payloads.
// Main thread only; the background texture loader fills registered textures but never touches the maps.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Assets/IResource.h"
#include "Assets/IResourceImporter.h"
#include "Core/Foundation/PageAllocator.h"

namespace Orvax {

class ResourceManager {
public:
    /// How payloads of one kind (a record's mType) are destroyed, and, for kinds whose payload
    /// objects are held directly by their users, re-read from their file without replacing the object.
    struct PayloadKind {
        void (*destroy)(Assets::IResource& record) = nullptr;
        bool (*reloadInPlace)(Assets::IResource& record, const char* path) = nullptr;
    };

    /// Told when a record loses its payload or a temporary record's payload moves into a registered one,
    /// so that nothing queued for the old payload delivers into freed memory (the texture loader).
    struct RecordWatcher {
        void (*forget)(Assets::IResource* record) = nullptr;
        void (*retarget)(Assets::IResource* from, Assets::IResource* to) = nullptr;
    };

    static ResourceManager& GetInstance();
    void SetRecordWatcher(RecordWatcher watcher) { mWatcher = watcher; }

    /// Engine path = working directory + "\\Content\\". Called once at start-up.
    void Initialize();
    /// Makes `path` the working directory: relative keys resolve against the project's content.
    void SetProjectPath(const char* path);
    const char* GetProjectPath() const { return mProjectPath.c_str(); }
    const char* GetEnginePath() const { return mEnginePath.c_str(); }

    /// The record registered under `path` (marked used), imported on first request; null if nothing
    /// could be imported or the importer acts instead of producing a record.
    Assets::IResource* GetResource(const char* path);
    /// The record under `path` when its payload is of `kind` (a record's mType): what a component asks for
    /// by a file name. Another kind logs and gives none, and level, space and archetype files, which act on
    /// the world instead, are not imported at all.
    Assets::IResource* GetResourceOfKind(const char* path, const char* kind);
    /// The same for engine path + `name`, the built-in content.
    Assets::IResource* GetEngineResource(const char* name);

    /// Registers an importer for an extension without the dot; the manager owns it. A second one
    /// for the same extension is ignored (and deleted).
    void AddImporter(Assets::IResourceImporter* importer, const char* extension);
    /// Raises std::out_of_range for an extension nobody registered.
    Assets::IResourceImporter* GetImporterByExtension(const char* extension);

    /// Exempts a key (spelled as registered) from collection and reloading.
    void AddAssetPersistence(const char* key);
    void ResetManagerUsageFlag();
    /// Frees every record that is neither used nor persistent.
    void CollectGarbage();
    /// Destroys the record under `key` with its payload and unregisters every key naming it.
    void RemoveResource(const char* key);
    /// Re-reads one record's file into the same record; false for persistent or unknown keys and
    /// failed imports (a failed import keeps the old payload).
    bool ReloadResource(const char* key);
    /// Reloads every record whose file changed on disk since it was imported.
    void ReloadContent();

    /// Sets how payloads of `kind` are handled (the engine's kinds are set at construction).
    void SetPayloadKind(const char* kind, PayloadKind handling);
    bool IsRegistered(const char* key) const;
    bool IsPersistent(const char* key) const;
    std::size_t GetResourceCount() const { return mResources.size(); }

    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

protected:
    ResourceManager();
    Assets::IResource* AddResource(const char* path);

private:
    // A .meta key and its asset's key name one record: every record remembers all its keys, the
    // first being the asset's own, so it is destroyed once and no key is left pointing at it.
    void Register(const std::string& key, Assets::IResource* record);
    void Release(Assets::IResource* record);
    void DestroyPayload(Assets::IResource& record);
    const std::string& PrimaryKey(Assets::IResource* record) const;
    const PayloadKind* KindOf(const Assets::IResource& record) const;
    bool ReplacePayload(Assets::IResource& record, const std::string& key);
    Assets::IResource* Find(const std::string& key) const;

    // Map and set nodes come from the engine's block pools.
    template <typename K, typename V>
    using PooledMap = std::map<K, V, std::less<K>, PageAllocator<std::pair<const K, V>>>;

    PooledMap<std::string, Assets::IResource*> mResources;
    PooledMap<Assets::IResource*, std::vector<std::string>> mKeysOfRecord;
    std::set<std::string, std::less<std::string>, PageAllocator<std::string>> mPersistent;
    PooledMap<std::string, Assets::IResourceImporter*> mImporters;
    std::map<std::string, PayloadKind> mKinds;
    std::string mEnginePath;
    std::string mProjectPath;
    RecordWatcher mWatcher;
};

}  // namespace Orvax
