#include "Core/World.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// ClearLevel resets the services a level uses: the audio, physics and pipeline includes climb on purpose.
#include "Audio/AudioManager.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/PageAllocator.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Space.h"
#include "Events/EventDispatcher.h"
#include "Graphics/Pipeline.h"
#include "Physics/CollisionSystem.h"

namespace Orvax {

namespace {

template <typename Key, typename Value>
using PendingMap = std::map<Key, Value, std::less<Key>, PageAllocator<std::pair<Key const, Value>>>;

struct PendingRemovals {
    PendingMap<Component*, GameObject*> components;
    PendingMap<GameObject*, GameObject*> children;
    PendingMap<GameObject*, Space*> objects;

    bool empty() const { return components.empty() && children.empty() && objects.empty(); }
    void clear()
    {
        components.clear();
        children.clear();
        objects.clear();
    }
};

Array<Space*>& Spaces()
{
    static Array<Space*> spaces;
    return spaces;
}

/// Requests made since the last pass began.
PendingRemovals& Requests()
{
    static PendingRemovals requests;
    return requests;
}

/// The entries of the pass that is running, if one is.
PendingRemovals* runningPass = nullptr;

template <typename Each>
void ForEachPendingSet(Each each)
{
    each(Requests());
    if (runningPass != nullptr)
        each(*runningPass);
}

/// Drops every request that names obj, its descendants or their components: they are about to be deleted.
void ForgetSubtree(GameObject* obj)
{
    ForEachPendingSet([obj](PendingRemovals& set) {
        set.children.erase(obj);
        set.objects.erase(obj);
        for (std::size_t i = 0; i < obj->GetComponentCount(); ++i)
            set.components.erase(obj->GetComponent(i));
    });
    for (std::size_t i = 0; i < obj->GetChildCount(); ++i)
        ForgetSubtree(obj->GetChild(i));
}

template <typename Map>
std::pair<typename Map::key_type, typename Map::mapped_type> PopFirst(Map& map)
{
    auto first = *map.begin();
    map.erase(map.begin());
    return first;
}

template <typename Each>
void ForEachObject(Each each)
{
    for (Space* space : Spaces())
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
            if (!each(space->GetObjectById(i)))
                return;
}

GameObject* FirstObject(const std::function<bool(GameObject*)>& matches)
{
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* obj) {
        if (!matches(obj))
            return true;
        found = obj;
        return false;
    });
    return found;
}

List<GameObject*> AllObjects(const std::function<bool(GameObject*)>& matches)
{
    List<GameObject*> found;
    ForEachObject([&](GameObject* obj) {
        if (matches(obj))
            found.push_back(obj);
        return true;
    });
    return found;
}

bool NameIs(GameObject* obj, const char* name) { return name != nullptr && std::string_view(obj->GetName()) == name; }

/// A cleared level waiting for the walks over it to end.
struct RetiredLevel {
    std::vector<Space*> spaces;
    std::vector<Archetype*> archetypes;
    bool empty() const { return spaces.empty() && archetypes.empty(); }
};

RetiredLevel& Retired()
{
    static RetiredLevel level;
    return level;
}

int openWalks = 0;

void ForgetBeginPlayOf(GameObject* obj)
{
    for (std::size_t i = 0; i < obj->GetComponentCount(); ++i)
        ForgetPendingBeginPlay(obj->GetComponent(i));
    for (std::size_t i = 0; i < obj->GetChildCount(); ++i)
        ForgetBeginPlayOf(obj->GetChild(i));
}

/// Deletes the retired level. Right after a clear nothing else exists, so the pipeline and the collision
/// system are reset whole; after a walk, only what the retired spaces held leaves them, as the frame
/// may have brought a new level.
void DeleteRetired(bool wholeLevel)
{
    RetiredLevel level = std::move(Retired());
    Retired() = {};
    if (wholeLevel) {
        // Emptied before the spaces go, so deleted colliders and renderables have no entries left to find.
        Physics::CollisionSystem::GetInstance().ClearBodies();
        Graphics::Pipeline::ForgetLayers();
    }
    for (Space* space : level.spaces) {
        Graphics::Pipeline::ForgetLayer(space);
        delete space;  // deleted components leave PendingBeginPlay on their own
    }
    for (Archetype* a : level.archetypes)
        ArchetypeLibrary::GetInstance().Discard(a);
}

}  // namespace

WorldWalk::WorldWalk() { ++openWalks; }

WorldWalk::~WorldWalk()
{
    if (--openWalks == 0 && !Retired().empty())
        DeleteRetired(false);
}

World& World::GetInstance()
{
    static World instance;
    return instance;
}

Space* World::SpawnSpace(const char* name)
{
    Space* space = new Space();
    space->SetName(name);
    Spaces().push_back(space);
    return space;
}

Space* World::GetSpaceByName(const char* name) const
{
    for (Space* space : Spaces())
        if (name != nullptr && std::string_view(space->GetName()) == name)
            return space;
    return nullptr;
}

const Array<Space*>& World::GetSpaces() const { return Spaces(); }

Array<Space*>& World::EditSpaces() { return Spaces(); }

std::size_t World::GetSpaceCount() const { return Spaces().size(); }

Space* World::GetSpace(std::size_t i) const { return i < Spaces().size() ? Spaces()[i] : nullptr; }

GameObject* World::SpawnObject(GameObject* obj)
{
    if (Spaces().empty())
        throw std::logic_error("World::SpawnObject: the world has no space to put the object in; spawn a space first");
    return Spaces()[0]->SpawnObject(obj);
}

void World::RemoveObject(GameObject* obj)
{
    for (Space* space : Spaces()) {
        if (space->Contains(obj)) {
            space->RemoveObject(obj);
            return;
        }
    }
}

std::size_t World::GetObjectCount() const
{
    std::size_t count = 0;
    for (Space* space : Spaces())
        count += space->GetObjectCount();
    return count;
}

std::size_t World::GetObjectCount(const char* name) const { return GetObjectsByName(name).size(); }

GameObject* World::GetObjectByName(const char* name) const
{
    return FirstObject([name](GameObject* obj) { return NameIs(obj, name); });
}

List<GameObject*> World::GetObjectsByName(const char* name) const
{
    return AllObjects([name](GameObject* obj) { return NameIs(obj, name); });
}

GameObject* World::GetObjectByTag(const char* tag) const
{
    return FirstObject([tag](GameObject* obj) { return obj->HasTag(tag); });
}

List<GameObject*> World::GetObjectsByTag(const char* tag) const
{
    return AllObjects([tag](GameObject* obj) { return obj->HasTag(tag); });
}

GameObject* World::GetObjectWithPredicate(const std::function<bool(GameObject*)>& predicate) const
{
    if (!predicate)
        throw std::bad_function_call();
    return FirstObject(predicate);
}

List<GameObject*> World::GetObjectsWithPredicate(const std::function<bool(GameObject*)>& predicate) const
{
    if (!predicate)
        throw std::bad_function_call();
    return AllObjects(predicate);
}

void World::ClearLevel(bool noDefaultSpace) const
{
    Audio::AudioManager::GetInstance().StopAll();
    Engine::Events::EventDispatcher::get_instance().Reset();

    // Pending removals name objects that are about to go: forget them before anything is deleted.
    ForEachPendingSet([](PendingRemovals& set) { set.clear(); });

    RetiredLevel& retired = Retired();
    Array<Space*> spaces = std::move(Spaces());
    for (Space* space : spaces) {
        space->mRetired = true;
        // What a walk still holds is deleted later; what never began play must not begin it meanwhile.
        if (openWalks > 0)
            for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
                ForgetBeginPlayOf(space->GetObjectById(i));
        retired.spaces.push_back(space);
    }
    spaces.clear();
    for (Archetype* a : ArchetypeLibrary::GetInstance().TakeAll())
        retired.archetypes.push_back(a);

    if (!noDefaultSpace)
        GetInstance().SpawnSpace("Main Space");
    if (openWalks == 0)
        DeleteRetired(true);
}

namespace {

std::function<void(const std::string&)>& LevelRequestHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

void World::SetLevelRequestHandler(std::function<void(const std::string&)> handler)
{
    LevelRequestHandler() = std::move(handler);
}

void World::LoadScene(const char* path) const
{
    const std::string level = path != nullptr ? path : "";
    if (!LevelRequestHandler()) {
        Console::ConsoleD::GetInstance().Log("Cannot change to the level \"%s\": no level manager runs", level.c_str());
        return;
    }
    LevelRequestHandler()(level);
}

void World::RequestComponentRemoval(Component* c, GameObject* owner) { Requests().components.emplace(c, owner); }

void World::RequestChildRemoval(GameObject* child, GameObject* parent) { Requests().children.emplace(child, parent); }

void World::RequestObjectRemoval(GameObject* obj, Space* space) { Requests().objects.emplace(obj, space); }

bool World::HasPendingRemovals() const { return !Requests().empty(); }

void World::DestroyPendingRemovals()
{
    // A Destroy hook that clears the level must not free what this pass still holds.
    WorldWalk walk;
    PendingRemovals pass = std::move(Requests());
    Requests().clear();
    runningPass = &pass;

    // One entry at a time from the front: a deletion may drop later entries of this pass.
    while (!pass.components.empty()) {
        auto [c, owner] = PopFirst(pass.components);
        // The component is alive (its key would be gone otherwise), so its parent link can be read.
        if (c->GetParent() != owner || !owner->mComponents.contains(c)) {
            Console::ConsoleD::GetInstance().Log("Removal of component \"%s\" skipped: its object does not hold it",
                                                 c->GetName());
            continue;
        }
        c->Destroy();
        owner->mComponents.remove(c);
        // Named again for the capture: clang 14, which builds the fuzz targets, cannot capture a binding.
        ForEachPendingSet([c = c](PendingRemovals& set) { set.components.erase(c); });
        delete c;
    }
    while (!pass.children.empty()) {
        auto [child, parent] = PopFirst(pass.children);
        if (child->GetParent() != parent || !parent->mChildren.contains(child)) {
            Console::ConsoleD::GetInstance().Log("Removal of child \"%s\" skipped: it is not a child of that object",
                                                 child->GetName());
            continue;
        }
        child->Destroy();
        parent->mChildren.remove(child);
        ForgetSubtree(child);
        delete child;
    }
    while (!pass.objects.empty()) {
        auto [obj, space] = PopFirst(pass.objects);
        if (!space->Contains(obj)) {
            Console::ConsoleD::GetInstance().Log("Removal of object \"%s\" skipped: the space \"%s\" does not hold it",
                                                 obj->GetName(), space->GetName());
            continue;
        }
        obj->Destroy();
        space->Unlist(obj);
        ForgetSubtree(obj);
        delete obj;
    }
    runningPass = nullptr;
}

}  // namespace Orvax
