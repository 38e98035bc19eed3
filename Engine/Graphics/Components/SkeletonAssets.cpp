/*
 * Reads an atlas, the skeleton data built on it and the mix data built on that, each step needing
 * the one before. Both paths are turned into system form and tested first, and a failed read
 * empties the holder, so no half-loaded set remains.
 */
#include "Graphics/Components/SkeletonAssets.h"

#include <filesystem>

#include "Graphics/Components/OrvaxTextureLoader.h"
#include "Graphics/GraphicsLog.h"
#include "Platform/FileSystemPath.h"
#include "Skeleton/Spine.h"

namespace Orvax::Graphics {

namespace {

bool FileExists(const std::string& path, const char* what)
{
    // With an error code the test answers false for an unreachable path instead of throwing.
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        return true;
    LogGraphicsProblem(std::string("Skeleton ") + what + " \"" + path + "\" does not exist; nothing is loaded");
    return false;
}

}  // namespace

bool SkeletonAssets::Load(const std::string& jsonKey, const std::string& atlasKey)
{
    // Level files may name the files with either separator.
    const std::string jsonPath = Platform::ToSystemPath(jsonKey), atlasPath = Platform::ToSystemPath(atlasKey);
    if (!FileExists(jsonPath, "file") || !FileExists(atlasPath, "atlas"))
        return false;
    Release();
    atlas = SkeletonPool<spine::Atlas>::Make(atlasPath, &spine::OrvaxTextureLoader::Get(), true);
    if (!atlas->getError().empty()) {
        LogGraphicsProblem("Skeleton atlas unreadable: " + atlas->getError());
        Release();
        return false;
    }
    spine::SkeletonJson reader(atlas);
    // With the defaults this is 0.01 x 0.1 = 0.001, so a bone 500 units long in the file becomes
    // 0.5.
    reader.setScale(baseScale * animScale);
    skeletonData = reader.readSkeletonDataFile(jsonPath);
    if (skeletonData == nullptr) {
        LogGraphicsProblem("Skeleton file unreadable: " + reader.getError());
        Release();
        return false;
    }
    stateData = SkeletonPool<spine::AnimationStateData>::Make(skeletonData);
    return true;
}

void SkeletonAssets::Release()
{
    // The JSON reader allocated this object, not a SkeletonPool, hence the plain delete.
    delete skeletonData;
    skeletonData = nullptr;
    SkeletonPool<spine::Atlas>::Release(atlas);
    atlas = nullptr;
    SkeletonPool<spine::AnimationStateData>::Release(stateData);
    stateData = nullptr;
}

}  // namespace Orvax::Graphics
