// Space files through their importer, which reads the file and adds the space to the world.
#include "Assets/ResourceManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvax::ResourceManager::GetInstance().GetResource(OrvaxFuzz::WriteInput(data, size, "ospace").c_str());
    OrvaxFuzz::Reset();
    return 0;
}
