#pragma once
// The per-frame walks over the world that the main loop runs (the BeginPlay pass is in PendingBeginPlay,
// the deferred-destruction pass in World).
namespace Orvax {

/// Tick(dt) on every ticking object, then its ticking children and components, space by space. Counts are
/// re-read at each step, so an object spawned during the pass is ticked in the same pass. A child's or
/// component's own flag decides; the owner's flag does not gate them here.
void RunTickPass(float dt);

/// LateTick on ticking children and components of every ticking object, then on the object itself.
/// Counts are read once per object, so anything spawned during the pass waits for the next frame.
void RunLateTickPass();

}  // namespace Orvax
