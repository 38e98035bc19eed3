#pragma once
// The one place that knows how each kind of payload is destroyed ("Texture", "Shader Program",
// "Audio", "Model", "Shader").
namespace Orvax {
class ResourceManager;
}

namespace Orvax::Assets {

/// Gives the manager a destroyer for every payload kind the engine imports.
void RegisterPayloadKinds(ResourceManager& manager);

}  // namespace Orvax::Assets
