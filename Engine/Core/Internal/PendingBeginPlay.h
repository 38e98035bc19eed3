#pragma once
// Components attached since the last frame, waiting for their BeginPlay. Filled by GameObject::AddComp,
// worked off once per frame by the main loop, emptied (storage released) after every pass.
#include "Core/Foundation/Array.h"

namespace Orvax {

class Component;

/// The waiting components, in order of attachment. A component deleted while it waits leaves a null
/// entry behind (the list is emptied once none is left alive), so forgetting one costs no search.
const Array<Component*>& PendingBeginPlay();

/// Appends c to the waiting list (GameObject::AddComp).
void AddPendingBeginPlay(Component* c);

/// Empties the waiting list without calling anything, releasing its storage.
void ClearPendingBeginPlay();

/// Calls BeginPlay on every component waiting when the pass began, in order. A component attached by a
/// BeginPlay call waits for the next frame's pass; one deleted during the pass is skipped.
void RunBeginPlayPass();

/// Takes c out of the waiting list (and out of a pass in progress). Called when a component is deleted.
void ForgetPendingBeginPlay(Component* c);

}  // namespace Orvax
