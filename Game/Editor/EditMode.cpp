/*
 * Freezes and resumes the running game while keeping it visible. Edit records the colliders,
 * restores the layers after the play state changes and stops ticking; EditFrame repeats the stop
 * for newcomers; Play undoes all of it. The recorded pointers may outlive their objects, so they
 * are checked against a fresh walk of the world before use.
 */
#include "EditMode.h"

#include <algorithm>
#include <map>

#include "WorldWalk.h"

namespace Game::Editor {

namespace {

using Orvax::Physics::CollisionSystem;

bool Lists(const Orvax::Array<Orvax::Physics::Collider*>& list, const Orvax::Physics::Collider* collider)
{
    return std::find(list.begin(), list.end(), collider) != list.end();
}

}  // namespace

void EditMode::Toggle(const Orvax::GameObject* keep)
{
    if (mEditing)
        Play();
    else
        Edit(keep);
}

void EditMode::Edit(const Orvax::GameObject* keep)
{
    if (mEditing)
        return;
    mEditing = true;
    mKeep = keep;
    const CollisionSystem& collisions = CollisionSystem::GetInstance();
    // Copied before KeepLayersThrough, because leaving the play state empties the collision
    // system's lists.
    mColliders.assign(collisions.dynamicColliders.begin(), collisions.dynamicColliders.end());
    mColliders.insert(mColliders.end(), collisions.staticColliders.begin(), collisions.staticColliders.end());
    KeepLayersThrough(false);
    PauseTicking();
    Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "Edit: the game stands still");
}

void EditMode::Play()
{
    if (!mEditing)
        return;
    mEditing = false;
    KeepLayersThrough(true);
    RejoinColliders();
    ResumeTicking();
    Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "Play: the game goes on");
}

void EditMode::EditFrame()
{
    if (!mEditing)
        return;
    PauseTicking();
    ForEachComponent([](Orvax::Component* component) { component->EditorTick(); });
}

void EditMode::PauseTicking()
{
    // Rebuilt every frame from what the world holds, so an address freed since is dropped at once.
    std::unordered_set<Orvax::Base*> paused;
    const auto pause = [this, &paused](Orvax::Base* thing) {
        // Something already in mPaused no longer ticks, so the old set carries it over. What was
        // idle before Edit never enters the set, and Play therefore doesn't start it.
        if (mPaused.count(thing) != 0 || thing->IsTicking()) {
            thing->SetTickActive(false);
            paused.insert(thing);
        }
    };
    ForEachObject([&](Orvax::GameObject* object) {
        if (object == mKeep)
            return;
        pause(object);
        for (std::size_t c = 0; c < object->GetComponentCount(); ++c)
            pause(object->GetComponent(c));
    });
    mPaused = std::move(paused);
}

void EditMode::ResumeTicking()
{
    // Afterwards mPaused holds only what this walk found, so following the pointers below is
    // valid.
    PauseTicking();  // drops whatever went away while editing
    for (Orvax::Base* thing : mPaused)
        thing->SetTickActive(true);
    mPaused.clear();
}

void EditMode::KeepLayersThrough(bool playing)
{
    Orvax::Graphics::Pipeline& pipeline = Orvax::Graphics::Pipeline::GetInstance();
    // A copy, not a reference: SetIsPlaying may clear the pipeline's own map, and the loop below
    // needs the old contents.
    const std::map<Orvax::Space*, Orvax::Graphics::LayerRecord> layers = pipeline.GetLayers();
    Orvax::System::SystemManager::GetInstance().SetIsPlaying(playing);
    if (!pipeline.GetLayers().empty())
        return;  // nothing was forgotten
    for (const auto& [space, layer] : layers) {
        for (Orvax::Graphics::RenderComp* renderable : layer.renderables)
            pipeline.AddRenderable(renderable);
        if (layer.camera == nullptr)
            continue;
        // The camera must point at the pipeline's present record, not at the one in the local
        // copy, which dies with this function.
        Orvax::Graphics::LayerRecord* record = pipeline.FindLayer(space);
        if (record == nullptr)
            continue;
        record->camera = layer.camera;
        layer.camera->SetLayer(record);
    }
}

void EditMode::RejoinColliders()
{
    std::unordered_set<const Orvax::Component*> live;
    ForEachComponent([&live](Orvax::Component* component) { live.insert(component); });
    CollisionSystem& collisions = CollisionSystem::GetInstance();
    // Colliders destroyed while editing are recognised by address alone and skipped; those already
    // in either list are not added twice.
    for (Orvax::Physics::Collider* collider : mColliders)
        if (live.count(collider) != 0 && !Lists(collisions.dynamicColliders, collider) &&
            !Lists(collisions.staticColliders, collider))
            collisions.AddCollider(collider);
    mColliders.clear();
}

}  // namespace Game::Editor
