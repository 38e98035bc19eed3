// Path component keys: every object of the input named "PathComponent" (the whole input when it is one,
// or any inside a level document) is read into a fresh path component, which builds its meshes from them.
#include <exception>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "FuzzSupport.h"

namespace {

void FetchPath(const nlohmann::json& keys)
{
    Orvax::Space* space = Orvax::World::GetInstance().SpawnSpace("Paths");
    Orvax::GameObject* owner = space->SpawnObject("Path");
    try {
        Orvax::Component* path = Orvax::Factory::CreateComponent("PathComponent");
        owner->AddComp(path);
        path->FetchComponent(keys);
    } catch (const std::exception&) {}
}

void FetchEveryPath(const nlohmann::json& value, int depth)
{
    if (depth > 16)
        return;
    if (value.is_object()) {
        const auto name = value.find("Name");
        if (name != value.end() && *name == "PathComponent")
            FetchPath(value);
    }
    if (value.is_structured())
        for (const nlohmann::json& inner : value)
            FetchEveryPath(inner, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::optional<nlohmann::json> document = OrvaxFuzz::ParseJson(data, size))
        FetchEveryPath(*document, 0);
    OrvaxFuzz::Reset();
    return 0;
}
