#pragma once
// The "Scene" window: Play and Edit, the hotkeys, the frame times, the level's files, the spaces and
// objects as a tree, and the selected object's inspector.
#include "EditorTools.h"

namespace Game::Editor {

void DrawScenePanel(EditorTools& tools);

/// Saves the world as the level `key` into the project's sources; the panel shows the line, and the
/// content lists look again.
void SaveLevelFromPanel(EditorTools& tools, const std::string& key);

}  // namespace Game::Editor
