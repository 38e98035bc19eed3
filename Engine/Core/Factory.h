#pragma once
// Components by name. Two registries: the exported Factory::Creators, where the game module registers its
// components while it loads, and the engine's own, filled once at start-up. Creators is searched first, so
// a module can replace an engine component by registering the same name.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Core/Foundation/PageAllocator.h"

namespace Orvax {
class Base;
class Component;
}  // namespace Orvax

namespace Orvax::Factory {

/// Makes one new, default-set component. Creators live for the whole run and are never freed.
struct ICreator {
    virtual Base* Create() = 0;
};

/// The creator of component class T, constructed with the given arguments each time.
template <typename T, typename... Args>
struct TCreator : ICreator {
    explicit TCreator(Args... args) : mArgs(std::move(args)...) {}

    Base* Create() override
    {
        return std::apply([](const Args&... a) -> Base* { return new T(a...); }, mArgs);
    }

    std::tuple<Args...> mArgs;
};

using CreatorMap = std::map<const std::string, ICreator*, std::less<const std::string>,
                            PageAllocator<std::pair<const std::string, ICreator*>>>;

/// The game module's registry: insert (name, creator) while the module loads.
extern CreatorMap Creators;

/// For game modules: registers T under name in Creators for as long as the object lives. A module keeps
/// one at namespace scope, so the creator is there once the module has loaded and is withdrawn (if it is
/// still the one registered) when the module is unloaded, before its code goes away.
template <typename T>
class ModuleRegistration {
public:
    explicit ModuleRegistration(const char* name) : mName(name) { Creators[mName] = &mCreator; }
    ~ModuleRegistration()
    {
        auto found = Creators.find(mName);
        if (found != Creators.end() && found->second == &mCreator)
            Creators.erase(found);
    }
    ModuleRegistration(const ModuleRegistration&) = delete;
    ModuleRegistration& operator=(const ModuleRegistration&) = delete;

private:
    std::string mName;
    TCreator<T> mCreator;
};

/// Stores creator under name in the engine registry, replacing any creator already there.
void RegisterEngineCreator(const char* name, ICreator* creator);

/// Every name a level may give a component, the module's and the engine's, each once, in byte order.
std::vector<std::string> RegisteredNames();

/// A new component of the class registered under name (exact, case-sensitive), looked up in Creators
/// first, then in the engine registry. Throws std::invalid_argument "No such component<name>" otherwise.
Component* CreateComponent(const char* name);

}  // namespace Orvax::Factory
