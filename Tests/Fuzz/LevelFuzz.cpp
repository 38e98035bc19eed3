// Level documents through the world's scene reader, as a level load reads them: spaces, objects, every
// component made by its registered name and fed its own keys.
#include <exception>

#include "Core/World.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::optional<nlohmann::json> document = OrvaxFuzz::ParseJson(data, size)) {
        // A document of the wrong shape raises the JSON library's errors by design; only a crash is a find.
        try {
            Orvax::World::GetInstance().LoadSceneJ(*document);
        } catch (const std::exception&) {}
    }
    OrvaxFuzz::Reset();
    return 0;
}
