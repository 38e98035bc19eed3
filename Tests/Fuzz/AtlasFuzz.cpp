// Skeleton atlas files through the atlas reader (pages not loaded: that is the texture reader's part).
#include "FuzzSupport.h"
#include "Skeleton/Atlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    spine::Atlas atlas(reinterpret_cast<const char*>(data), static_cast<int>(size), "Skeletons", nullptr, false);
    return 0;
}
