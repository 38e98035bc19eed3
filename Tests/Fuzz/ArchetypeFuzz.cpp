// Archetype files through their importer, which spawns an instance into the world's first space.
#include "Assets/ResourceManager.h"
#include "Core/World.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvax::World::GetInstance().SpawnSpace("Main");
    Orvax::ResourceManager::GetInstance().GetResource(OrvaxFuzz::WriteInput(data, size, "arc").c_str());
    Orvax::World::GetInstance().DestroyPendingRemovals();
    OrvaxFuzz::Reset();
    return 0;
}
