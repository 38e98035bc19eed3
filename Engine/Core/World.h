#pragma once
// The world: the ordered list of spaces of the running level, whole-world queries, and the deferred
// destruction of objects, children and components at the end of every frame. Main thread only.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Foundation/Array.h"
#include "Core/Foundation/List.h"

namespace Orvax {

struct Archetype;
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
    /// unless noDefaultSpace, spawns the empty space "Main Space". Called while a WorldWalk is open (from
    /// a Tick, a Render, a collision handler), the world is emptied at once but the old spaces are deleted
    /// only when the outermost walk ends; until then they are retired: passes stop walking them and their
    /// components never begin play.
    void ClearLevel(bool noDefaultSpace) const;
    /// Asks the level manager to change to that level through the loading screen; nothing loads at once.
    void LoadScene(const char* path) const;
    /// Where LoadScene sends its request (the level manager installs itself).
    static void SetLevelRequestHandler(std::function<void(const std::string&)> handler);

    // Removal requests, carried out by DestroyPendingRemovals. A second request for the same key is ignored.
    void RequestComponentRemoval(Component* c, GameObject* owner);
    void RequestChildRemoval(GameObject* child, GameObject* parent);
    void RequestObjectRemoval(GameObject* obj, Space* space);
    bool HasPendingRemovals() const;

    /// The end-of-frame pass: removed components, then children, then objects get Destroy and are deleted.
    /// Requests made while it runs wait for the next frame's pass. A request whose owner does not hold
    /// the target is skipped with a log line, so nothing owned elsewhere is deleted.
    void DestroyPendingRemovals();

    // Scene files (WorldSerialization.cpp). Keys are written in byte order; a NaN or infinite number is
    // written as 0. Reading keeps a component that cannot be made or read as its JSON (saved back
    // unchanged) and skips an object of a list whose own keys are bad, each with a log line naming the
    // file, space, object, component and key; an error in the document's shape propagates.
    void SerializeGameObject(const GameObject* g, nlohmann::json& out) const;
    /// Reads transform, name, optional "Movility" and components into g; components attach (Construct) now.
    /// A bad key of the object itself raises the JSON library's error naming it, before g is changed.
    void FetchGameObject(GameObject* g, nlohmann::json& in) const;
    void SerializeSpace(const Space* s, nlohmann::json& out) const;
    /// Names s and spawns and reads its objects; an object whose own keys are bad is logged and skipped.
    void FetchSpace(Space* s, nlohmann::json& in) const;
    void SerializeArchetype(Archetype* a, nlohmann::json& out) const;
    void FetchArchetype(Archetype* a, nlohmann::json& in) const;
    /// Writes "Spaces": every space in order, null for none.
    void SaveSceneJ(nlohmann::json& out) const;
    /// The level text SaveScene writes (without its line end): SaveSceneJ's document as dump(4) gives it,
    /// written as it goes rather than built first.
    std::string SaveSceneText() const;
    /// Writes the level file (indented by 4) and its meta file path + ".meta"; a path without ".olevel"
    /// gets it. A failure is logged and written to standard error; it answers false and, when problem is
    /// given, says there what went wrong (for an editor to show).
    bool SaveScene(const char* path, std::string* problem = nullptr) const;
    /// Adds the document's spaces (each replaces a lone empty space) and keeps its archetypes until the
    /// level is cleared. All or nothing: on an error in the document's shape (a list that is no list, a
    /// space without its name) the world keeps what it had; bad objects are skipped as in FetchSpace.
    void LoadSceneJ(nlohmann::json& in) const;
    /// True while components are being read from a scene document: what acts on the world (level, space
    /// and archetype imports) must wait, as the document's objects are half made.
    bool IsReadingScene() const;
    /// Asks for a file name with the save dialog and writes the space there, as "<name>.ospace".
    void SaveSpace(const Space* s) const;
    /// A new object read from src's serialised form (components made anew by the factory), given src's
    /// space but listed in none: the caller spawns it.
    GameObject* Clone(const GameObject* src) const;

private:
    World() = default;
    /// The list itself, for the scene loader, which inserts and replaces spaces.
    static Array<Space*>& EditSpaces();
};

/// Marks code that walks the world and must not have it freed underneath: the main loop opens one for a
/// whole frame, each pass its own. Walks nest; a level cleared meanwhile is deleted when the outermost ends.
class WorldWalk {
public:
    WorldWalk();
    ~WorldWalk();
    WorldWalk(const WorldWalk&) = delete;
    WorldWalk& operator=(const WorldWalk&) = delete;
};

}  // namespace Orvax
