#pragma once
// Who the player controls and which camera shows the world. Neither pointer owns its object.
namespace Orvax {

class GameObject;
namespace Graphics {
class Camera;
}

struct GameMode {
    static GameMode& GetInstance();

    /// Ignores none: the pawn outlives level changes until game code sets another.
    void SetPawn(GameObject* pawn);
    GameObject* GetPawn() const { return mPawn; }
    /// None clears the main camera.
    void SetCamera(Graphics::Camera* camera) { mCamera = camera; }
    Graphics::Camera* GetCamera() const { return mCamera; }

private:
    GameMode() = default;
    GameObject* mPawn = nullptr;
    Graphics::Camera* mCamera = nullptr;
};

}  // namespace Orvax
