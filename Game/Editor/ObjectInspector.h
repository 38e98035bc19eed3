#pragma once
// The selected object's panel: its name, its transform as fields, then every component's own inspector,
// with adding a component by any registered name and removing either.
#include "EditorTools.h"
#include "SceneEdits.h"

namespace Game::Editor {

/// Draws the panel of the selected object, if there is one, into the current window.
void DrawObjectInspector(EditorTools& tools);

/// Draws the transform fields; answers whether one changed (the fields then hold the new values).
bool DrawTransformFields(TransformFields& fields);

}  // namespace Game::Editor
