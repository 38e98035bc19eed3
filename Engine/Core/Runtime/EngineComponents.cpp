/*
 * Hands the engine registry one creator for each engine component, under the name a level file
 * uses for it. RegisterComponents makes the calls, and Register builds the creator from the
 * component's class and the extra arguments of the call. Since the name is the link to the level
 * files, changing one here cuts off the files that still hold the old text.
 */
#include "Core/Runtime/EngineComponents.h"

#include "Audio/Components/Audio3DEmitter.h"
#include "Audio/Components/AudioEmitter.h"
#include "Core/Factory.h"
#include "Graphics/Components/Atlas.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/FlipBook.h"
#include "Graphics/Components/ParticleEmitter.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Components/SkeletonAnimComp.h"
#include "Graphics/Components/TextRenderable.h"
#include "Path/Components/PathCollider.h"
#include "Path/Components/PathComponent.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RigidBody.h"

namespace Orvax::Factory {

namespace {

template <typename T, typename... Args>
void Register(const char* name, Args... args)
{
    RegisterEngineCreator(name, new TCreator<T, Args...>(args...));
}

}  // namespace

void RegisterComponents()
{
    // One line per engine component, in the order of the engine's component table: Camera, Renderable,
    // SkeletonAnimComp, RigidBody, PathComponent, PathCollider, Collider, Sound Emitter, 3D Sound Emitter,
    // Raycast, Text, Particle Emitter, Texture Atlas, FlipBook.
    Register<Graphics::Camera>("Camera");
    Register<Graphics::RenderComp>("Renderable", Graphics::RenderComp::kDefaultTexture);
    Register<Graphics::SkeletonAnimComp>("SkeletonAnimComp");
    Register<Physics::RigidBody>("RigidBody", 0.0f);
    // The conversion makes std::string the creator's argument type, whatever type the constant
    // has.
    Register<Path::PathComponent>("PathComponent", std::string(Path::PathComponent::kDefaultTheme));
    Register<Path::PathCollider>("PathCollider");
    Register<Physics::Collider>("Collider");
    Register<Audio::AudioEmitter>("Sound Emitter");
    Register<Audio::Audio3DEmitter>("3D Sound Emitter");
    Register<Math::Ray>("Raycast");
    Register<Graphics::TextRenderable>("Text");
    Register<Graphics::ParticleEmitter>("Particle Emitter");
    Register<Graphics::Atlas>("Texture Atlas");
    Register<Graphics::FlipBook>("FlipBook", Graphics::RenderComp::kDefaultTexture);
}

}  // namespace Orvax::Factory
