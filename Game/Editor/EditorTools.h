#pragma once
// What the overlay's panels share: the play state, the selection, the content list, the log and the frame
// times. One per overlay, so everything goes with the level that held it.
#include <string>

#include "ContentBrowser.h"
#include "ContentWatch.h"
#include "EditMode.h"
#include "FrameGraph.h"
#include "LogPanel.h"
#include "Selection.h"

namespace Game::Editor {

struct EditorTools {
    EditMode mode;
    Selection selection;
    ContentBrowser content;
    ContentWatch contentWatch;
    LogPanel log;
    FrameGraph frames;
    const Orvax::GameObject* overlayObject = nullptr;  ///< Keeps ticking while editing: it runs the editor.
    std::string saveAs = "Levels\\Saved.olevel";
    std::string status;  ///< The last save's line: where it wrote, or why not.
};

}  // namespace Game::Editor
