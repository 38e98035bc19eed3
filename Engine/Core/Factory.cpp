#include "Core/Factory.h"

#include <set>
#include <stdexcept>

#include "Core/Component.h"

namespace Orvax::Factory {

// Built before, and so destroyed after, every other static of the program: a static registration
// anywhere finds it, and a module's registration withdrawn at exit still finds it alive.
__attribute__((init_priority(101))) CreatorMap Creators;

namespace {

CreatorMap& EngineCreators()
{
    static CreatorMap& creators = *new CreatorMap;
    return creators;
}

ICreator* FindCreator(const CreatorMap& registry, const std::string& name)
{
    auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

}  // namespace

void RegisterEngineCreator(const char* name, ICreator* creator) { EngineCreators()[name] = creator; }

std::vector<std::string> RegisteredNames()
{
    std::set<std::string> names;
    for (const CreatorMap* registry : {&Creators, &EngineCreators()})
        for (const auto& [name, creator] : *registry)
            names.insert(name);
    return {names.begin(), names.end()};
}

Component* CreateComponent(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    ICreator* creator = FindCreator(Creators, key);
    if (creator == nullptr)
        creator = FindCreator(EngineCreators(), key);
    if (creator == nullptr)
        throw std::invalid_argument("No such component" + key);
    return static_cast<Component*>(creator->Create());
}

}  // namespace Orvax::Factory
