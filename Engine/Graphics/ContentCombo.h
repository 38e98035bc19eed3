#pragma once
// The inspectors' asset picker: a combo box listing, as tiles, the project's assets of one extension
// (found through their .meta files under the working directory, the project's content).
#include <string>

namespace Orvax::Assets {

/// Shows the combo `label` with `selected` as its preview. When a tile is clicked, `selected` becomes
/// that asset's path and the answer is true. Call between ImGui's NewFrame and Render.
bool ContentCombo(std::string& selected, const char* extension, const char* label);

}  // namespace Orvax::Assets
