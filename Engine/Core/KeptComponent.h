#pragma once
// A component of a scene file that could not be made (no creator registered its name, as when the game
// module is missing or older) or could not read its keys. It keeps the component's JSON exactly as read
// and writes it back in its place, so a save never drops what a file held; a later read that finds a
// creator makes the real component from the same JSON.
#include <nlohmann/json.hpp>

#include "Core/Component.h"

namespace Orvax {

class KeptComponent : public Component {
public:
    /// Named as the file names it (a name that is no text leaves "No Name"); it neither ticks nor draws.
    explicit KeptComponent(const nlohmann::json& written);

    /// Writes the kept JSON over out, the "Name" key included.
    void SerializeComponent(nlohmann::json& out) const override { out = mWritten; }

    const nlohmann::json& GetWritten() const { return mWritten; }

private:
    nlohmann::json mWritten;
};

}  // namespace Orvax
