// Shader program descriptions (.shader JSON naming the stages) through their importer, compiled and linked
// on the real GL context.
#include "Assets/ResourceManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvax::ResourceManager::GetInstance().GetResource(OrvaxFuzz::WriteInput(data, size, "shader").c_str());
    OrvaxFuzz::Reset();
    return 0;
}
