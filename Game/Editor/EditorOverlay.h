#pragma once
// The sample module's editor: an immediate-mode panel over the running game that lists the world's spaces,
// objects and components, shows each component's own inspector, and saves the level or a space. It sets
// up the GUI on the engine's window the first time it plays and draws after the frame's rendering.
// Its "Shown" key says whether it starts shown (the game's levels start it hidden); F1 shows and hides it.
#include <string>

#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game {

struct EditorOverlay : Orvax::Component {
    ~EditorOverlay() override;
    void BeginPlay() override;
    void LateTick() override;
    void Destroy() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;

    bool mShown = true;
    std::string mLevelPath = "Levels\\Saved.olevel";  ///< Where "Save level" writes, relative to the content root.

private:
    void DrawScenePanel();
    void ShutDownGui();

    bool mOwnsGui = false;  ///< This overlay created the GUI context and its back-ends.
};

}  // namespace Game
