#include "Core/Factory.h"

#include <stdexcept>

#include "Audio/Audio3DEmitter.h"
#include "Audio/AudioEmitter.h"
#include "Core/Component.h"
#include "Graphics/Atlas.h"
#include "Graphics/Camera.h"
#include "Graphics/FlipBook.h"
#include "Graphics/RenderComp.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RigidBody.h"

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

template <typename T, typename... Args>
void Register(const char* name, Args... args)
{
    RegisterEngineCreator(name, new TCreator<T, Args...>(args...));
}

ICreator* FindCreator(const CreatorMap& registry, const std::string& name)
{
    auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

}  // namespace

void RegisterEngineCreator(const char* name, ICreator* creator)
{
    EngineCreators()[name] = creator;
}

void RegisterComponents()
{
    // One line per engine component, in the order of the engine's component table: Camera, Renderable,
    // SkeletonAnimComp, RigidBody, PathComponent, PathCollider, Collider, Sound Emitter, 3D Sound Emitter,
    // Raycast, Text, Particle Emitter, Texture Atlas, FlipBook. A component not built yet has no line.
    Register<Graphics::Camera>("Camera");
    Register<Graphics::RenderComp>("Renderable", Graphics::RenderComp::kDefaultTexture);
    Register<Physics::RigidBody>("RigidBody", 0.0f);
    Register<Physics::Collider>("Collider");
    Register<Audio::AudioEmitter>("Sound Emitter");
    Register<Audio::Audio3DEmitter>("3D Sound Emitter");
    Register<Math::Ray>("Raycast");
    Register<Graphics::Atlas>("Texture Atlas");
    Register<Graphics::FlipBook>("FlipBook", Graphics::RenderComp::kDefaultTexture);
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
