#include "Graphics/Components/SkeletonAssets.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "Graphics/Components/OrvaxTextureLoader.h"
#include "Graphics/GraphicsLog.h"
#include "Platform/FileSystemPath.h"
#include "Skeleton/Spine.h"

namespace Orvax::Graphics {

namespace {

bool FileExists(const std::string& path, const char* what)
{
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        return true;
    LogGraphicsProblem(std::string("Skeleton ") + what + " \"" + path + "\" does not exist; nothing is loaded");
    return false;
}

// Components showing the same files at the same scale share one atlas and one skeleton data: a thousand
// private copies are what made posing cache-bound. Keyed by the files' write times too, so that a file
// changed on disk is read again.
struct SharedData {
    spine::Atlas* atlas = nullptr;
    spine::SkeletonData* skeletonData = nullptr;
    unsigned users = 0;
};
using SharedKey =
    std::tuple<std::string, std::string, float, std::filesystem::file_time_type, std::filesystem::file_time_type>;

std::map<SharedKey, SharedData>& Shared()
{
    // Never destroyed: a component with static storage may release into it while the process exits.
    static auto* shared = new std::map<SharedKey, SharedData>();
    return *shared;
}

SharedKey KeyOf(const std::string& jsonPath, const std::string& atlasPath, float scale)
{
    std::error_code error;
    return {jsonPath, atlasPath, scale, std::filesystem::last_write_time(jsonPath, error),
            std::filesystem::last_write_time(atlasPath, error)};
}

void DropShared(spine::SkeletonData* skeletonData)
{
    auto& shared = Shared();
    for (auto it = shared.begin(); it != shared.end(); ++it) {
        if (it->second.skeletonData != skeletonData)
            continue;
        if (--it->second.users == 0) {
            delete it->second.skeletonData;
            SkeletonPool<spine::Atlas>::Release(it->second.atlas);
            shared.erase(it);
        }
        return;
    }
}

}  // namespace

bool SkeletonAssets::Load(const std::string& jsonKey, const std::string& atlasKey)
{
    // Level files may name the files with either separator.
    const std::string jsonPath = Platform::ToSystemPath(jsonKey), atlasPath = Platform::ToSystemPath(atlasKey);
    if (!FileExists(jsonPath, "file") || !FileExists(atlasPath, "atlas"))
        return false;
    Release();
    const SharedKey key = KeyOf(jsonPath, atlasPath, baseScale * animScale);
    auto found = Shared().find(key);
    if (found != Shared().end()) {
        ++found->second.users;
        atlas = found->second.atlas;
        skeletonData = found->second.skeletonData;
        stateData = SkeletonPool<spine::AnimationStateData>::Make(skeletonData);
        return true;
    }
    auto* readAtlas = SkeletonPool<spine::Atlas>::Make(atlasPath, &spine::OrvaxTextureLoader::Get(), true);
    if (!readAtlas->getError().empty()) {
        LogGraphicsProblem("Skeleton atlas unreadable: " + readAtlas->getError());
        SkeletonPool<spine::Atlas>::Release(readAtlas);
        return false;
    }
    spine::SkeletonJson reader(readAtlas);
    reader.setScale(baseScale * animScale);
    spine::SkeletonData* read = reader.readSkeletonDataFile(jsonPath);
    if (read == nullptr) {
        LogGraphicsProblem("Skeleton file unreadable: " + reader.getError());
        SkeletonPool<spine::Atlas>::Release(readAtlas);
        return false;
    }
    Shared()[key] = {readAtlas, read, 1};
    atlas = readAtlas;
    skeletonData = read;
    // Mixes stay each component's own.
    stateData = SkeletonPool<spine::AnimationStateData>::Make(skeletonData);
    return true;
}

void SkeletonAssets::Release()
{
    SkeletonPool<spine::AnimationStateData>::Release(stateData);
    stateData = nullptr;
    if (skeletonData != nullptr)
        DropShared(skeletonData);
    skeletonData = nullptr;
    atlas = nullptr;
}

}  // namespace Orvax::Graphics
