/*
 * The helpers create an object, attach components to it and put them into play, so a test can call
 * the collision pass straight afterwards. EventRecorder listens on its owner and appends to the
 * one log behind EventLog, which a test clears before the part it wants to observe. Colliders and
 * bodies are configured first, then attached, then started with BeginPlay; the order matters
 * because BeginPlay is what registers a collider.
 */
#pragma once
// Small scenes for the physics tests: objects with colliders and bodies, an event recorder, and
// one frame of the loop as far as physics sees it (ticks, then the collision pass).
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody.h"

namespace PhysicsTest {
using namespace Orvax;
using namespace Orvax::Physics;

// "receiver:Kind:other" lines in delivery order (Ended carries no other object).
inline std::vector<std::string>& EventLog()
{
    // A static inside an inline function is one object for the whole program, so recorders and
    // tests in different source files share this list. It grows until a caller clears it.
    static std::vector<std::string> log;
    return log;
}

class EventRecorder : public Component {
public:
    // Subscriptions are keyed on the parent, so the recorder must already belong to an object when
    // this runs.
    void Construct() override
    {
        using namespace Orvax::Engine::Events;
        subscribe(GetParent(), this, &EventRecorder::OnStarted);
        subscribe(GetParent(), this, &EventRecorder::OnPersisted);
        subscribe(GetParent(), this, &EventRecorder::OnEnded);
    }
    void Destroy() override
    {
        using namespace Orvax::Engine::Events;
        unsubscribe_all<Eventlist::OnCollisionStartedEvent>(GetParent());
        unsubscribe_all<Eventlist::OnCollisionPersistedEvent>(GetParent());
        unsubscribe_all<Eventlist::OnCollisionEndedEvent>(GetParent());
    }
    void OnStarted(const Eventlist::OnCollisionStartedEvent& e) { Record("Started", e.other); }
    void OnPersisted(const Eventlist::OnCollisionPersistedEvent& e) { Record("Persisted", e.other); }
    // The null stands for "no other object" and makes Record leave out the last part: "B:Ended"
    // instead of "B:Started:A".
    void OnEnded(const Eventlist::OnCollisionEndedEvent&) { Record("Ended", nullptr); }

private:
    void Record(const char* kind, GameObject* other)
    {
        std::string line = GetParent()->GetName();
        line.append(":").append(kind);
        if (other)
            line.append(":").append(other->GetName());
        EventLog().push_back(line);
    }
};

inline GameObject* Spawn(Space* space, const char* name, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f))
{
    GameObject* object = space->SpawnObject(name);
    object->SetPosition(position);
    object->SetScale(scale);
    return object;
}

// A collider registered as its BeginPlay would; the offset scale adds to the owner's.
inline Collider* AddCollider(GameObject* owner, int shape, glm::vec2 offsetScale = glm::vec2(0.0f),
                             glm::vec2 offsetPosition = glm::vec2(0.0f), float offsetRotation = 0.0f)
{
    Collider* collider = new Collider();
    collider->Shape = shape;
    // An owner scale of 150 with an offset of 50 gives a size of 200, so the default of 0 keeps
    // the owner's size.
    collider->offset.scale = glm::vec3(offsetScale, 0.0f);
    collider->offset.position = glm::vec3(offsetPosition, 0.0f);
    collider->offset.rotation = offsetRotation;
    owner->AddComp(collider);
    collider->BeginPlay();
    return collider;
}

inline RigidBody* AddBody(GameObject* owner, float invMass, bool isStatic = false)
{
    RigidBody* body = new RigidBody(invMass);
    body->IsStatic = isStatic;
    // A new body has gravity (0, -250, 0); zero keeps it from disturbing the velocities a test
    // sets.
    body->Gravity = glm::vec3(0.0f);
    owner->AddComp(body);
    body->BeginPlay();
    return body;
}

// No BeginPlay is needed here, because the recorder subscribes in Construct.
inline void AddRecorder(GameObject* owner) { owner->AddComp(new EventRecorder()); }

inline void TickAll(float dt)
{
    World& world = World::GetInstance();
    // Indices and counts are read afresh on each turn, so an object or component appended during a
    // tick is reached in the same call and no iterator is left dangling. Removing one during a
    // tick would shift the entries after it.
    for (std::size_t s = 0; s < world.GetSpaceCount(); ++s) {
        Space* space = world.GetSpace(s);
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
            GameObject* object = space->GetObjectById(i);
            for (std::size_t c = 0; c < object->GetComponentCount(); ++c) {
                if (object->GetComponent(c)->IsTicking())
                    object->GetComponent(c)->Tick(dt);
            }
        }
    }
}
}  // namespace PhysicsTest
