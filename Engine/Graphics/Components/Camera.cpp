/*
 * Turns a zoom, an aspect and the owner's transform into a view-projection matrix.
 * ComputeProjection derives the visible area and the projection from zoom and aspect; Update
 * combines that projection with the owner's position and rotation, so it has to run again after
 * any of these change. Construct registers the camera with the pipeline, and the destructor takes
 * it out. The draw mode is static, shared by all cameras.
 */
#include "Graphics/Components/Camera.h"

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/LayerRecord.h"
#include "Graphics/Pipeline.h"

namespace Orvax::Graphics {

Model::EDrawMode Camera::mMode = Model::Fill;

namespace {

constexpr float kNear = 0.1f;
constexpr float kFar = 1000.0f;
constexpr float kCameraDepth = 10.0f;

}  // namespace

Camera::Camera() = default;

void Camera::Construct()
{
    ComputeProjection();
    if (GameObject* owner = GetParent()) {
        const glm::vec3 position = owner->GetPosition();
        // The view looks along negative z, so from depth 10 the near and far planes take in world
        // z from 9.9 down to -990.
        owner->SetPosition({position.x, position.y, kCameraDepth});
    }
    Pipeline::GetInstance().AddCamera(this);
}

void Camera::EditorTick()
{
    if (GameObject* owner = GetParent()) {
        const glm::vec3 position = owner->GetPosition();
        Pipeline::GetInstance().DrawOrientedRect({position.x, position.y}, mViewRectangle + glm::vec2(1.0f),
                                                 owner->GetRotation(), {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

Camera::~Camera()
{
    // Keeps the game mode from holding a pointer to a destroyed camera.
    if (GameMode::GetInstance().GetCamera() == this)
        GameMode::GetInstance().SetCamera(nullptr);
    // A camera that never met the pipeline (a factory test, a level read without graphics) has nothing to undo.
    if (Pipeline* pipeline = Pipeline::Existing())
        pipeline->RemoveCamera(this);
}

void Camera::SerializeComponent(nlohmann::json& out) const
{
    out["WorldCamera"] = GameMode::GetInstance().GetCamera() == this;
    out["CameraZoom"] = mZoom;
    out["AspectX"] = mAspect.x;
    out["AspectY"] = mAspect.y;
}

void Camera::FetchComponent(const nlohmann::json& in)
{
    // A false or absent key leaves the current main camera in place; of several cameras loaded
    // with true, the last one wins.
    const auto world = in.find("WorldCamera");
    if (world != in.end() && world->get<bool>())
        GameMode::GetInstance().SetCamera(this);
    // Only the fields change here; the projection follows when Construct or a setter runs
    // ComputeProjection.
    mZoom = in.at("CameraZoom").get<float>();
    mAspect.x = in.at("AspectX").get<float>();
    mAspect.y = in.at("AspectY").get<float>();
}

void Camera::DrawProperties()
{
    int mode = mMode == Model::Line ? 1 : 0;
    const char* modes[] = {"Fill", "Wireframe"};
    if (ImGui::Combo("Draw mode", &mode, modes, 2)) {
        mMode = mode == 1 ? Model::Line : Model::Fill;
        if (mLayer != nullptr && !mLayer->renderables.empty())
            RenderComp::mode = mMode;
    }
    bool changed = ImGui::DragFloat("Zoom", &mZoom, 1.0f, 1.0f, 10000.0f, "%.3f");
    changed |= ImGui::DragFloat("Aspect X", &mAspect.x, 1.0f, 4.0f, 16.0f, "%.3f");
    changed |= ImGui::DragFloat("Aspect Y", &mAspect.y, 1.0f, 3.0f, 9.0f, "%.3f");
    if (changed)
        ComputeProjection();
}

void Camera::Update()
{
    GameObject* owner = GetParent();
    if (owner == nullptr)
        return;
    // The product below applies right to left: the owner's position moves to the origin, the view
    // turns about it, then the projection applies.
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), -owner->GetPosition());
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), owner->GetRotation(), glm::vec3(0.0f, 0.0f, 1.0f));
    mViewProjection = mProjection * rotation * translation;
}

void Camera::SetZoom(float zoom)
{
    mZoom = zoom;
    ComputeProjection();
}

void Camera::SetAspect(const glm::vec2& aspect)
{
    mAspect = aspect;
    ComputeProjection();
}

void Camera::ComputeProjection()
{
    // A larger zoom shows more of the world: 16 x 9 at 100 spans 1600 x 900, so x runs from -800
    // to 800; at 200 it spans 3200 x 1800.
    mViewRectangle = mAspect * mZoom;
    const glm::vec2 half = mViewRectangle * 0.5f;
    mProjection = glm::ortho(-half.x, half.x, -half.y, half.y, kNear, kFar);
}

}  // namespace Orvax::Graphics
