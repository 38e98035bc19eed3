/*
 * Turns ticking off and adopts the JSON's "Name" only after checking its type, because get_ref
 * throws on a non-string.
 */
#include "Core/KeptComponent.h"

namespace Orvax {

KeptComponent::KeptComponent(const nlohmann::json& written) : mWritten(written)
{
    SetTickActive(false);
    if (mWritten.is_object()) {
        auto name = mWritten.find("Name");
        if (name != mWritten.end() && name->is_string())
            SetName(name->get_ref<const std::string&>().c_str());
    }
}

}  // namespace Orvax
