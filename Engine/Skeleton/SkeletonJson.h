// Skeleton runtime: reads Spine 3.8 skeleton JSON.
// Files are untrusted: every reference and index is checked; a malformed file gives null and an error
// text naming the file and the problem. No exception leaves the reader.
#pragma once

#include <memory>

#include "Skeleton/SpineCommon.h"

namespace spine {

class Atlas;
class SkeletonData;

class SkeletonJson {
public:
    /// Region and mesh attachments look their `path` up in the atlas. Without an atlas (null) they load
    /// without a region (UVs over 0..1); with one, a missing region is an error.
    explicit SkeletonJson(Atlas* atlas);
    ~SkeletonJson();

    /// Multiplies every length read; set before reading.
    void setScale(float scale) { mScale = scale; }
    float getScale() const { return mScale; }

    /// The caller owns the result; null on failure (see getError()).
    SkeletonData* readSkeletonDataFile(const String& path);
    /// `name` only labels error texts.
    SkeletonData* readSkeletonData(const char* json, size_t length, const String& name = "<memory>");
    SkeletonData* readSkeletonData(const String& json, const String& name = "<memory>")
    {
        return readSkeletonData(json.data(), json.size(), name);
    }
    /// Empty after a successful read; otherwise "<file>: <problem>".
    const String& getError() const { return mError; }

private:
    Atlas* mAtlas;
    float mScale = 1;
    String mError;
};

}  // namespace spine
