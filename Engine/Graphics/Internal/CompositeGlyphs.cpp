#include "Graphics/Internal/CompositeGlyphs.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace Orvax::Graphics {

namespace {

constexpr int kMaxDepth = 8;
constexpr int kMaxParts = 4096;

// Flags of a composite glyph's part record.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kArgsAreOffsets = 0x0002;
constexpr std::uint16_t kHasScale = 0x0008;
constexpr std::uint16_t kMoreParts = 0x0020;
constexpr std::uint16_t kHasXYScale = 0x0040;
constexpr std::uint16_t kHasTwoByTwo = 0x0080;

// Reads big-endian values inside the font only; beyond it, zeros (what the guard around the font holds).
class FontReader {
public:
    FontReader(std::span<const unsigned char> font, int fontStart) : mFont(font), mStart(fontStart) {}

    std::uint32_t Read(std::size_t at, int bytes) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | (at + i < mFont.size() ? mFont[at + i] : 0);
        return value;
    }

    /// The offset of a table, when the font has it.
    std::optional<std::size_t> Table(const char* tag) const
    {
        const std::size_t start = static_cast<std::size_t>(mStart);
        const std::uint32_t tables = Read(start + 4, 2);
        for (std::uint32_t t = 0; t < tables; ++t) {
            const std::size_t record = start + 12 + 16 * std::size_t(t);
            if (record + 16 > mFont.size())
                break;
            if (std::memcmp(&mFont[record], tag, 4) == 0)
                return Read(record + 8, 4);
        }
        return std::nullopt;
    }

private:
    std::span<const unsigned char> mFont;
    int mStart;
};

class PartWalk {
public:
    PartWalk(const FontReader& font, std::size_t glyf, std::size_t loca, bool longOffsets, std::uint32_t glyphCount)
        : mFont(font), mGlyf(glyf), mLoca(loca), mLongOffsets(longOffsets), mGlyphCount(glyphCount)
    {}

    bool Drawable(std::uint32_t glyph, int depth)
    {
        if (depth > kMaxDepth || ++mParts > kMaxParts)
            return false;
        const std::optional<std::size_t> outline = Outline(glyph);
        if (!outline)
            return true;  // no outline: nothing is drawn
        const auto contours = static_cast<std::int16_t>(mFont.Read(*outline, 2));
        if (contours >= 0)
            return true;
        // Parts follow one another while their flags say so, whatever the glyph's length.
        for (std::size_t at = *outline + 10;;) {
            const auto flags = static_cast<std::uint16_t>(mFont.Read(at, 2));
            if (!(flags & kArgsAreOffsets) || !Drawable(mFont.Read(at + 2, 2), depth + 1))
                return false;
            if (!(flags & kMoreParts))
                return true;
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            at += (flags & kHasScale) ? 2 : (flags & kHasXYScale) ? 4 : (flags & kHasTwoByTwo) ? 8 : 0;
            if (++mParts > kMaxParts)
                return false;
        }
    }

private:
    // Where stb_truetype reads the glyph: it trusts the location table (nothing is drawn only when a glyph's
    // two entries are equal), so this walk does too.
    std::optional<std::size_t> Outline(std::uint32_t glyph) const
    {
        if (glyph >= mGlyphCount)
            return std::nullopt;
        const std::size_t entry = mLongOffsets ? 4 : 2;
        std::size_t begin = mFont.Read(mLoca + entry * glyph, int(entry));
        std::size_t end = mFont.Read(mLoca + entry * (glyph + 1), int(entry));
        if (!mLongOffsets) {
            begin *= 2;
            end *= 2;
        }
        if (begin == end)
            return std::nullopt;
        return mGlyf + begin;
    }

    const FontReader& mFont;
    std::size_t mGlyf;
    std::size_t mLoca;
    bool mLongOffsets;
    std::uint32_t mGlyphCount;
    int mParts = 0;
};

}  // namespace

bool CompositeGlyphsAreDrawable(std::span<const unsigned char> font, int fontStart, const std::vector<int>& glyphs)
{
    const FontReader reader(font, fontStart);
    const std::optional<std::size_t> glyf = reader.Table("glyf"), loca = reader.Table("loca"),
                                     head = reader.Table("head"), maxp = reader.Table("maxp");
    if (!glyf || !loca || !head)
        return true;  // no TrueType outlines to walk
    const std::uint32_t locationFormat = reader.Read(*head + 50, 2);
    if (locationFormat > 1)
        return true;  // stb_truetype draws no outline then
    // Without a glyph count stb_truetype takes every glyph number as valid.
    const std::uint32_t glyphCount = maxp ? reader.Read(*maxp + 4, 2) : 0xFFFF;
    PartWalk walk(reader, *glyf, *loca, locationFormat == 1, glyphCount);
    // Glyph 0 too: characters the font lacks are drawn as it.
    for (int glyph : glyphs)
        if (glyph >= 0 && !walk.Drawable(static_cast<std::uint32_t>(glyph), 0))
            return false;
    return true;
}

}  // namespace Orvax::Graphics
