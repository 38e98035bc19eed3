// Helpers shared by the skeleton runtime tests.
#pragma once

#include <memory>
#include <string>

#include "Skeleton/Spine.h"

namespace SkeletonTest {

/// Reads inline skeleton JSON without an atlas (attachments get no region); null with the error on failure.
inline std::unique_ptr<spine::SkeletonData> Load(const std::string& json, std::string* error = nullptr, float scale = 1)
{
    spine::SkeletonJson reader(nullptr);
    reader.setScale(scale);
    std::unique_ptr<spine::SkeletonData> data(reader.readSkeletonData(json, "inline.json"));
    if (error)
        *error = reader.getError();
    return data;
}

}  // namespace SkeletonTest
