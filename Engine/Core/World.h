#pragma once
// The world: the ordered list of spaces of the running level, whole-world queries, and the deferred
// destruction of objects, children and components at the end of every frame. Main thread only.
#include <cstddef>
#include <functional>

#include "Core/Array.h"
#include "Core/List.h"

namespace Orvax {

class Component;
class GameObject;
class Space;

class World {
public:
    static World& GetInstance();

    /// A new empty space appended to the list; the world owns it.
    Space* SpawnSpace(const char* name);
    Space* GetSpaceByName(const char* name) const;
    const Array<Space*>& GetSpaces() const;
    std::size_t GetSpaceCount() const;
    /// The i-th space, or none past the end.
    Space* GetSpace(std::size_t i) const;

    /// Spawns obj into the first space. Throws std::logic_error when the world has no space.
    GameObject* SpawnObject(GameObject* obj);
    /// Requests obj's removal from the first space that lists it; nothing for an object no space lists.
    void RemoveObject(GameObject* obj);

    std::size_t GetObjectCount() const;
    /// Objects of all spaces whose name equals name.
    std::size_t GetObjectCount(const char* name) const;
    GameObject* GetObjectByName(const char* name) const;
    List<GameObject*> GetObjectsByName(const char* name) const;
    GameObject* GetObjectByTag(const char* tag) const;
    List<GameObject*> GetObjectsByTag(const char* tag) const;
    /// First object in world order (spaces, then objects) for which the predicate holds.
    /// An empty function throws std::bad_function_call.
    GameObject* GetObjectWithPredicate(const std::function<bool(GameObject*)>& predicate) const;
    List<GameObject*> GetObjectsWithPredicate(const std::function<bool(GameObject*)>& predicate) const;

    /// Deletes every space with everything in it (no Destroy calls) and drops every pending removal;
    /// unless noDefaultSpace, spawns the empty space "Main Space".
    void ClearLevel(bool noDefaultSpace) const;

    // Removal requests, carried out by DestroyPendingRemovals. A second request for the same key is ignored.
    void RequestComponentRemoval(Component* c, GameObject* owner);
    void RequestChildRemoval(GameObject* child, GameObject* parent);
    void RequestObjectRemoval(GameObject* obj, Space* space);
    bool HasPendingRemovals() const;

    /// The end-of-frame pass: removed components, then children, then objects get Destroy and are deleted.
    /// Requests made while it runs wait for the next frame's pass. A request whose owner does not hold
    /// the target is skipped with a log line, so nothing owned elsewhere is deleted.
    void DestroyPendingRemovals();

    // Scene files: the serialisation members go here (defined in WorldSerialization.cpp).

private:
    World() = default;
};

}  // namespace Orvax
