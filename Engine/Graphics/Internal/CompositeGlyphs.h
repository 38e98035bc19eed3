#pragma once
// stb_truetype draws a composite glyph by drawing its parts, recursively and without a limit: a damaged font
// whose glyph names itself as a part would overflow the stack, and one that nests wide would take minutes.
// It also stops the process on a part placed by matching points, which it cannot draw. This walks the
// parts of the glyphs a bake draws first, reading only inside the font.
#include <span>
#include <vector>

namespace Orvax::Graphics {

/// Whether every glyph's parts are placed by offsets and nest at most a few levels deep, a few thousand in
/// all. `fontStart` is the offset of the font's table directory.
bool CompositeGlyphsAreDrawable(std::span<const unsigned char> font, int fontStart, const std::vector<int>& glyphs);

}  // namespace Orvax::Graphics
