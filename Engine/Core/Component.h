#pragma once
// The unit of behaviour attached to a game object. Engine and game components derive from it; the
// declaration order of the virtual operations is part of the interface the game module builds against.
#include <nlohmann/json.hpp>

#include "Core/Base.h"

namespace Orvax {

class GameObject;

class Component : public Base {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    /// Takes itself out of the pending BeginPlay list if it never reached its BeginPlay, and deletes any
    /// event handler still subscribed for it.
    virtual ~Component();

    /// Writes the component's persisted keys.
    virtual void SerializeComponent(nlohmann::json& out) const { (void)out; }
    /// Reads them back.
    virtual void FetchComponent(const nlohmann::json& in) { (void)in; }
    /// Draws the inspector panel (editor code).
    virtual void DrawProperties() {}

    /// The owning object; none until attached.
    GameObject* GetParent() const { return mParent; }

private:
    friend class GameObject;
    GameObject* mParent = nullptr;
};

}  // namespace Orvax
