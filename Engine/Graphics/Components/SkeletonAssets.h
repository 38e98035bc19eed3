#pragma once
// What one skeleton component loads: the atlas (with its page textures), the skeleton data and the mix
// data. The holder, the atlas and the mix data come from pools of their own, as do the component's skeleton,
// animation state and vertex batch (SkeletonPool).
#include <string>
#include <utility>

#include "Core/Foundation/ObjectAllocator.h"

namespace spine {
class Atlas;
class AnimationStateData;
class SkeletonData;
}  // namespace spine

namespace Orvax::Graphics {

/// One block pool per type T; Release runs the destructor and trims the pool's empty pages every 64 releases.
template <typename T>
class SkeletonPool {
public:
    static constexpr unsigned kReleasesPerTrim = 64;

    template <typename... Args>
    static T* Make(Args&&... args)
    {
        void* block = Pool().allocate();
        try {
            return new (block) T(std::forward<Args>(args)...);
        } catch (...) {
            Pool().deallocate(block);
            throw;
        }
    }

    /// Null is ignored.
    static void Release(T* object)
    {
        if (object == nullptr)
            return;
        object->~T();
        Pool().deallocate(object);
        if (++Releases() == kReleasesPerTrim) {
            Pool().free_empty_pages();
            Releases() = 0;
        }
    }

    static object_allocator& Pool()
    {
        // Never destroyed: a component with static storage may release into it while the process exits.
        static object_allocator* pool = new object_allocator(sizeof(T), object_allocator::oa_config{});
        return *pool;
    }

private:
    static unsigned& Releases()
    {
        static unsigned releases = 0;
        return releases;
    }
};

struct SkeletonAssets {
    static constexpr float kBaseScale = 0.01f;

    explicit SkeletonAssets(float scale) : animScale(scale) {}
    ~SkeletonAssets() { Release(); }
    SkeletonAssets(const SkeletonAssets&) = delete;
    SkeletonAssets& operator=(const SkeletonAssets&) = delete;

    /// Reads the atlas, then the skeleton JSON at kBaseScale x animScale. Returns whether both were read;
    /// otherwise the holder is empty and each problem (a missing file, the runtime's error text) is logged.
    bool Load(const std::string& jsonPath, const std::string& atlasPath);
    /// Destroys the skeleton data, the atlas and the mix data, in that order; the pointers become null.
    void Release();
    bool IsLoaded() const { return skeletonData != nullptr && stateData != nullptr; }

    spine::Atlas* atlas = nullptr;
    spine::SkeletonData* skeletonData = nullptr;
    spine::AnimationStateData* stateData = nullptr;
    float animScale;
    float baseScale = kBaseScale;
};

}  // namespace Orvax::Graphics
