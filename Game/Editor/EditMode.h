#pragma once
// Play and Edit. Edit stops the game where it stands: SystemManager::SetIsPlaying(false), every object and
// component stops ticking (the overlay's own object excepted) and each component's EditorTick runs every
// frame instead, so path points, particles and skeletons can be worked on. Play hands everything back.
//
// SetIsPlaying(false) forgets the pipeline's layers and the collision system's bodies; a stopped game
// must still be seen, and a resumed one must still collide, so both are put back as they were.
#include <unordered_set>
#include <vector>

#include "Orvax.h"

namespace Game::Editor {

class EditMode {
public:
    bool IsEditing() const { return mEditing; }
    /// Edit if playing, Play if editing. `keep` is the object whose components go on ticking (the overlay's).
    void Toggle(const Orvax::GameObject* keep);
    void Edit(const Orvax::GameObject* keep);
    void Play();
    /// Once a frame while editing: stops whatever began to tick since (a new object, a loaded space),
    /// then runs EditorTick on every component.
    void EditFrame();

private:
    void PauseTicking();
    void ResumeTicking();
    void KeepLayersThrough(bool playing);
    void RejoinColliders();

    bool mEditing = false;
    const Orvax::GameObject* mKeep = nullptr;
    std::unordered_set<Orvax::Base*> mPaused;           ///< Stopped by Edit; only ever compared, never followed.
    std::vector<Orvax::Physics::Collider*> mColliders;  ///< Colliding when Edit began.
};

}  // namespace Game::Editor
