#pragma once

#include <glm/vec3.hpp>

#include "Core/Component.h"

namespace Orvax::Physics {
// Integrates a velocity from accumulated forces and gravity and moves its owner every tick.
// The collision system finds it as the first RigidBody of a collider's owner.
class RigidBody : public Component {
public:
    explicit RigidBody(float invMass = 0.0f);
    ~RigidBody() override;

    void AddForce(glm::vec3 f);
    // Semi-implicit Euler; Drag multiplies the velocity once per step whatever dt is.
    void Integrate(float dt);

    // Attaching a body changes what the collision pass finds on its owner.
    void Construct() override;
    void BeginPlay() override;
    void Tick(float dt) override;

    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    bool IsStatic = true;  // never moves by itself, gains no gravity
    glm::vec3 PreviousPosition{0.0f};
    glm::vec3 Velocity{0.0f};  // units per second
    glm::vec3 Force{0.0f};     // cleared after each integration
    float InvMass = 0.0f;      // 0 means immovable
    float Drag = 0.99f;
    glm::vec3 PreviousVelocity{0.0f};
    glm::vec3 Gravity{0.0f, -250.0f, 0.0f};  // an acceleration
};
}  // namespace Orvax::Physics
