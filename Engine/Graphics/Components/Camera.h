#pragma once
// The component that defines an orthographic view. The game mode's camera is the frame's main camera.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "Core/Component.h"
#include "Graphics/Model.h"

namespace Orvax::Graphics {

struct LayerRecord;

class Camera : public Component {
public:
    Camera();
    /// Recomputes the projection, puts the owner at depth 10 and registers with the pipeline.
    void Construct() override;
    /// Draws the camera's frame as a white debug rectangle.
    void EditorTick() override;
    ~Camera() override;
    void SerializeComponent(nlohmann::json& out) const override;
    /// "CameraZoom", "AspectX", "AspectY" are required; "WorldCamera" = true makes this the main camera.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// View-projection = projection x rotation x translation from the owner's local transform.
    void Update();

    void SetZoom(float zoom);
    void SetAspect(const glm::vec2& aspect);
    float GetZoom() const { return mZoom; }
    glm::vec2 GetAspect() const { return mAspect; }
    /// Width and height of the visible world area.
    glm::vec2 GetViewRectangle() const { return mViewRectangle; }
    const glm::mat4& GetProjectionMatrix() const { return mProjection; }
    /// The view-projection matrix.
    const glm::mat4& GetViewMtx() const { return mViewProjection; }

    LayerRecord* GetLayer() const { return mLayer; }
    void SetLayer(LayerRecord* layer) { mLayer = layer; }

    /// Polygon mode of every batched draw of a frame.
    static Model::EDrawMode mMode;

private:
    void ComputeProjection();

    float mZoom = 100.0f;
    glm::vec2 mAspect{16.0f, 9.0f};
    glm::vec2 mViewRectangle{1600.0f, 900.0f};
    glm::mat4 mProjection{0.0f};
    glm::mat4 mViewProjection{0.0f};
    LayerRecord* mLayer = nullptr;
};

}  // namespace Orvax::Graphics
