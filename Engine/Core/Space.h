#pragma once
// An ordered layer of game objects. The space owns its objects; an object's id is its position in the list,
// so removing one shifts the ids of those after it (at the end of the frame, when removals happen).
#include <cstddef>

#include "Core/Base.h"
#include "Core/Foundation/Array.h"
#include "Core/Foundation/Transform.h"

namespace Orvax {

class GameObject;

class Space : public Base {
public:
    Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;
    /// Deletes every object (and with them their children and components) without calling Destroy.
    ~Space() override;

    /// A new default object with that name, appended to this space.
    GameObject* SpawnObject(const char* name);
    /// Appends obj and makes this its space. An object listed here already moves to the end; one listed
    /// in another space moves here (that space no longer lists it, so it is ticked and deleted once).
    GameObject* SpawnObject(GameObject* obj);

    GameObject* GetObjectByName(const char* name) const;
    /// The object at that position, or none past the end.
    GameObject* GetObjectById(std::size_t id) const;
    std::size_t GetObjectCount() const { return mObjects.size(); }
    bool Contains(const GameObject* obj) const;

    bool GetVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }

    /// Moves, scales and rotates every object's local transform by t, refreshing world transforms.
    void Transform(const Math::Transform& t);
    /// Requests obj's removal from this space at the end of the frame.
    void RemoveObject(GameObject* obj);
    /// Refreshes every object's world transform (the spelling is part of the interface).
    void UpdateHierachy();

    /// True once a level clear has taken the space out of the world; it is deleted when the frame's
    /// walks are over, and passes still inside it stop.
    bool IsRetired() const { return mRetired; }

private:
    friend class GameObject;
    friend class World;
    /// Takes obj out of the list without deleting it; answers whether it was listed.
    bool Unlist(GameObject* obj);
    /// Takes obj out of the space it names, if that space still exists, so that it has one owner only.
    static void UnlistFromItsSpace(GameObject* obj);

    Array<GameObject*> mObjects;
    bool mVisible = true;
    bool mRetired = false;
};

}  // namespace Orvax
