#pragma once
// A game object kept as a template, carrying the serialised form of the object it was made from.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"

namespace Orvax {

struct Archetype : public GameObject {
    /// Type tag "Arch"; description = the serialised form of g (g may be this archetype itself).
    void InitializeFrom(const GameObject& g);

    nlohmann::json mDescription;  ///< Null until initialised.
    std::string mSource;          ///< Kept for the exported interface; the engine never sets or reads it.
    std::string mType;            ///< "Arch" once initialised.
    std::uint64_t mSpare = 0;     ///< Kept for the exported interface; nothing reads it.
};

}  // namespace Orvax
