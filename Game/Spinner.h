#pragma once
// Turns its owner about the z axis at a steady speed: the sample module's own component.
#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game {

struct Spinner : Orvax::Component {
    void Tick(float dt) override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    float mSpeed = 0.5f;  ///< Radians per second, counter-clockwise when positive.
};

}  // namespace Game
