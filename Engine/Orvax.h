#pragma once
// The one header game code includes: the engine's exported interface. Internal headers may move between
// releases; what this header pulls in keeps its names (changes are listed in the README's change notes).

// Foundation: containers, pools, transform, timer, the log.
#include "Core/Foundation/Array.h"
#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/Foundation/List.h"
#include "Core/Foundation/ObjectAllocator.h"
#include "Core/Foundation/PageAllocator.h"
#include "Core/Foundation/Timer.h"
#include "Core/Foundation/Transform.h"

// Platform: window, input, message boxes, file dialogs, file-change notification.
#include "Platform/FileDialog.h"
#include "Platform/FileWatcher.h"
#include "Platform/Input.h"
#include "Platform/Keys.h"
#include "Platform/MessageBox.h"
#include "Platform/PadState.h"
#include "Platform/Window.h"

// Object model, factory, archetypes, game mode, state machines, pacing.
#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Base.h"
#include "Core/Component.h"
#include "Core/Debugging.h"
#include "Core/Factory.h"
#include "Core/FrameController.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/KeptComponent.h"
#include "Core/Space.h"
#include "Core/State.h"
#include "Core/StateMachine.h"
#include "Core/SuperState.h"
#include "Core/World.h"

// Events.
#include "Events/Event.h"
#include "Events/EventDispatcher.h"
#include "Events/EventHandler.h"
#include "Events/EventList.h"
#include "Events/HandlerFunction.h"
#include "Events/MemberFunctionHandler.h"

// Resources.
#include "Assets/ContentScan.h"
#include "Assets/FilePath.h"
#include "Assets/IResource.h"
#include "Assets/IResourceImporter.h"
#include "Assets/ResourceManager.h"

// Graphics and its components.
#include "Graphics/Color.h"
#include "Graphics/Components/Atlas.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/FlipBook.h"
#include "Graphics/Components/ParticleEmitter.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Components/SkeletonAnimComp.h"
#include "Graphics/Components/TextRenderable.h"
#include "Graphics/ContentCombo.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Model.h"
#include "Graphics/Pipeline.h"
#include "Graphics/Shader.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Graphics/Vertex.h"

// Audio and the emitters.
#include "Audio/AudioManager.h"
#include "Audio/Components/Audio3DEmitter.h"
#include "Audio/Components/AudioEmitter.h"
#include "Audio/MusicAndEffectsVolume.h"

// Physics.
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/Contact.h"
#include "Physics/Ray.h"
#include "Physics/RayCasts.h"
#include "Physics/RigidBody.h"
#include "Physics/ShapeTests.h"

// Paths.
#include "Path/Components/PathCollider.h"
#include "Path/Components/PathComponent.h"
#include "Path/LineSegment2D.h"
#include "Path/Path2D.h"
#include "Path/PathModel.h"
#include "Path/PathVertex.h"
#include "Path/SegmentType.h"

// The running engine: play and edit, level changes, reloading the game module.
#include "Core/Runtime/LevelManager.h"
#include "Core/Runtime/ModuleReload.h"
#include "Core/Runtime/SystemManager.h"
