#pragma once
// Who the player controls and which camera shows the world. Neither pointer owns its object.
namespace Orvax {

class GameObject;
namespace Graphics {
class Camera;
}

struct GameMode {
    static GameMode& GetInstance();

    /// Ignores none: game code sets another pawn, the engine clears it only when its object is deleted.
    void SetPawn(GameObject* pawn);
    GameObject* GetPawn() const { return mPawn; }
    /// Called by every object as it is deleted: a pawn that is gone must not be handed out.
    void ForgetPawn(const GameObject* deleted);
    /// None clears the main camera.
    void SetCamera(Graphics::Camera* camera) { mCamera = camera; }
    Graphics::Camera* GetCamera() const { return mCamera; }

private:
    GameMode() = default;
    GameObject* mPawn = nullptr;
    Graphics::Camera* mCamera = nullptr;
};

}  // namespace Orvax
