#include "Core/Space.h"

#include <cstring>
#include <unordered_set>

#include "Core/GameObject.h"
#include "Core/World.h"

namespace Orvax {

namespace {

// Every space that exists, so that an object naming a space that has since been deleted (a clone kept
// past a level clear) is never unlisted from freed memory.
std::unordered_set<const Space*>& LiveSpaces()
{
    static auto* spaces = new std::unordered_set<const Space*>();  // outlives every space, even at exit
    return *spaces;
}

}  // namespace

Space::Space() { LiveSpaces().insert(this); }

Space::~Space()
{
    LiveSpaces().erase(this);
    for (GameObject* obj : mObjects)
        delete obj;
}

GameObject* Space::SpawnObject(const char* name)
{
    // A brand-new object cannot be listed yet: append it without the search SpawnObject(obj) makes.
    GameObject* obj = new GameObject();
    obj->SetName(name);
    obj->SetSpace(this);
    mObjects.push_back(obj);
    return obj;
}

GameObject* Space::SpawnObject(GameObject* obj)
{
    if (obj->GetSpace() != this)
        UnlistFromItsSpace(obj);
    obj->SetSpace(this);
    mObjects.remove(obj);
    mObjects.push_back(obj);
    return obj;
}

GameObject* Space::GetObjectByName(const char* name) const
{
    for (GameObject* obj : mObjects)
        if (name != nullptr && std::strcmp(obj->GetName(), name) == 0)
            return obj;
    return nullptr;
}

GameObject* Space::GetObjectById(std::size_t id) const { return id < mObjects.size() ? mObjects[id] : nullptr; }

bool Space::Contains(const GameObject* obj) const
{
    for (GameObject* listed : mObjects)
        if (listed == obj)
            return true;
    return false;
}

void Space::Transform(const Math::Transform& t)
{
    for (GameObject* obj : mObjects) {
        obj->SetPosition(obj->GetPosition() + t.position);
        obj->SetScale(obj->GetScale() * t.scale);
        obj->SetRotation(obj->GetRotation() + t.rotation);
    }
}

void Space::RemoveObject(GameObject* obj) { World::GetInstance().RequestObjectRemoval(obj, this); }

void Space::UpdateHierachy()
{
    for (GameObject* obj : mObjects)
        obj->UpdateWorldTransform();
}

bool Space::Unlist(GameObject* obj) { return mObjects.remove(obj); }

void Space::UnlistFromItsSpace(GameObject* obj)
{
    Space* space = obj->GetSpace();
    if (space != nullptr && LiveSpaces().contains(space))
        space->Unlist(obj);
}

}  // namespace Orvax
