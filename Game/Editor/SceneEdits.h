#pragma once
// What the scene panel changes in the world, apart from how it is drawn.
#include <string>

#include <glm/vec3.hpp>

#include "Orvax.h"

namespace Game::Editor {

/// The local transform as the panel's fields show it (rotation in radians).
struct TransformFields {
    glm::vec3 position{0.0f};
    float rotation = 0.0f;
    glm::vec3 scale{1.0f};
};

TransformFields ReadTransform(Orvax::GameObject& object);
/// Sets the object's local transform (its world transform and its children follow).
void ApplyTransform(Orvax::GameObject& object, const TransformFields& fields);

/// A new empty object in the space, named so it can be told apart.
Orvax::GameObject* AddObject(Orvax::Space& space);
/// Asks for the object's removal at the end of the frame (from its parent when it is a child).
void RemoveObject(Orvax::GameObject& object);

/// A new component made by the factory under `name` (an engine or module name) and attached, named as a
/// level file would name it. None, with a log line, when nobody registered the name.
Orvax::Component* AddComponent(Orvax::GameObject& object, const std::string& name);
/// Asks for the component's removal at the end of the frame.
void RemoveComponent(Orvax::GameObject& object, Orvax::Component& component);

}  // namespace Game::Editor
