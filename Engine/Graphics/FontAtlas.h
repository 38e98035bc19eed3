#pragma once
// Baking a TrueType font's printable ASCII glyphs into a one-channel atlas, the per-glyph metrics and
// kerning that lay text out on it, and the PNG file that caches the atlas beside the font. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvax::Graphics {

/// One baked glyph: its box in pixels (y up), its atlas rectangle (t measured from the atlas's bottom row)
/// and its advance in pixels.
struct GlyphRecord {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;
    float advance = 0.0f;
};

struct FontInfo {
    static constexpr int kFirstChar = 32;
    static constexpr int kEndChar = 127;  // exclusive
    static constexpr int kGlyphCount = kEndChar - kFirstChar;
    /// Bytes without a glyph of their own (controls, tab, bytes of multi-byte UTF-8) are drawn as this one.
    static constexpr unsigned char kStandIn = '?';

    /// The record of the byte's glyph, or the stand-in's.
    const GlyphRecord& GlyphOf(unsigned char c) const { return glyphs[IndexOf(c)]; }
    /// Kerning advance in pixels from `a` to `b`.
    float Kerning(unsigned char a, unsigned char b) const { return kerning[IndexOf(a)][IndexOf(b)]; }
    static int IndexOf(unsigned char c);

    int firstChar = kFirstChar;
    GlyphRecord glyphs[kGlyphCount];
    float kerning[kGlyphCount][kGlyphCount] = {};
    float lineHeight = 0.0f;
};

/// The atlas size and glyph pixel height every text component bakes with.
constexpr int kAtlasSize = 1024;
constexpr float kBakePixelHeight = 156.0f;

/// Bakes glyphs [first, end) of the font file at `ttfPath` into a zeroed width x height bitmap and fills
/// `info`. A file that cannot be read or is not a font logs a line naming it and answers false, leaving
/// `info` and `bitmap` untouched. A packing failure is logged and shown in a message box; the glyphs that
/// did fit are kept.
bool BakeFontAtlas(const std::string& ttfPath, int first, int end, int width, int height, float pixelHeight,
                   FontInfo& info, std::vector<unsigned char>& bitmap);

/// A font baked at the standard size (kAtlasSize square, kBakePixelHeight) into its atlas.
struct BakedFont {
    FontInfo info;
    std::vector<unsigned char> bitmap;
};

/// The standard bake of the font at `ttfPath`, shared by every text using it for the process's life: the
/// font is baked again only when its file's write time changes. Null (and logged) when it cannot be baked.
const BakedFont* SharedBake(const std::string& ttfPath);

/// Whether `pngPath` holds an atlas cache usable for the font: no older than the font file and a
/// kAtlasSize-square one-channel image.
bool IsAtlasCacheCurrent(const std::string& pngPath, const std::string& ttfPath);

/// Why the cache may not be written at `pngPath` (empty when it may): it must lie inside the engine's or
/// the project's content folder.
std::string AtlasCacheRefusal(const std::string& pngPath);

/// Encodes the one-channel bitmap as PNG and writes it; false (and `problem` says why) when it cannot.
bool WriteAtlasCache(const std::string& pngPath, const std::vector<unsigned char>& bitmap, int width, int height,
                     std::string& problem);

/// The font's atlas-cache path: ".ttf" replaced by ".png", or ".png" appended to any other path.
std::string AtlasCachePathFor(const std::string& ttfPath);

/// Records come from a pool of their own: each is about 40 KB and a level may hold many text components.
FontInfo* AcquireFontInfo();
void ReleaseFontInfo(FontInfo* info);

}  // namespace Orvax::Graphics
