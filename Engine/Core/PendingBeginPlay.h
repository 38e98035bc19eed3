#pragma once
// Components attached since the last frame, waiting for their BeginPlay. Filled by GameObject::AddComp,
// worked off once per frame by the main loop, emptied (storage released) after every pass.
#include "Core/Array.h"

namespace Orvax {

class Component;

/// The waiting components, in order of attachment.
Array<Component*>& PendingBeginPlay();

/// Calls BeginPlay on every component waiting when the pass began, in order. A component attached by a
/// BeginPlay call waits for the next frame's pass; one deleted during the pass is skipped.
void RunBeginPlayPass();

/// Takes c out of the waiting list (and out of a pass in progress). Called when a component is deleted.
void ForgetPendingBeginPlay(Component* c);

}  // namespace Orvax
