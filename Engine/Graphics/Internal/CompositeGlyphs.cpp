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

struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
};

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

    std::optional<Span> Table(const char* tag) const
    {
        const std::size_t start = static_cast<std::size_t>(mStart);
        const std::uint32_t tables = Read(start + 4, 2);
        for (std::uint32_t t = 0; t < tables; ++t) {
            const std::size_t record = start + 12 + 16 * std::size_t(t);
            if (record + 16 > mFont.size())
                break;
            if (std::memcmp(&mFont[record], tag, 4) == 0)
                return Span{Read(record + 8, 4), Read(record + 12, 4)};
        }
        return std::nullopt;
    }

private:
    std::span<const unsigned char> mFont;
    int mStart;
};

class PartWalk {
public:
    PartWalk(const FontReader& font, Span glyf, Span loca, bool longOffsets, std::uint32_t glyphCount)
        : mFont(font), mGlyf(glyf), mLoca(loca), mLongOffsets(longOffsets), mGlyphCount(glyphCount)
    {}

    bool Drawable(std::uint32_t glyph, int depth)
    {
        if (depth > kMaxDepth || ++mParts > kMaxParts)
            return false;
        const std::optional<Span> outline = Outline(glyph);
        if (!outline || outline->length < 10)
            return true;  // no outline: nothing is drawn
        const std::int16_t contours = static_cast<std::int16_t>(mFont.Read(outline->offset, 2));
        if (contours >= 0)
            return true;
        std::size_t at = outline->offset + 10;
        for (;;) {
            const std::uint16_t flags = static_cast<std::uint16_t>(mFont.Read(at, 2));
            if (!(flags & kArgsAreOffsets) || !Drawable(mFont.Read(at + 2, 2), depth + 1))
                return false;
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            at += (flags & kHasScale) ? 2 : (flags & kHasXYScale) ? 4 : (flags & kHasTwoByTwo) ? 8 : 0;
            if (!(flags & kMoreParts) || at >= outline->offset + outline->length)
                return true;
        }
    }

private:
    std::optional<Span> Outline(std::uint32_t glyph) const
    {
        if (glyph >= mGlyphCount)
            return std::nullopt;
        const std::size_t entry = mLongOffsets ? 4 : 2;
        std::size_t begin = mFont.Read(mLoca.offset + entry * glyph, int(entry));
        std::size_t end = mFont.Read(mLoca.offset + entry * (glyph + 1), int(entry));
        if (!mLongOffsets) {
            begin *= 2;
            end *= 2;
        }
        if (begin >= end || end > mGlyf.length)
            return std::nullopt;
        return Span{mGlyf.offset + begin, end - begin};
    }

    const FontReader& mFont;
    Span mGlyf;
    Span mLoca;
    bool mLongOffsets;
    std::uint32_t mGlyphCount;
    int mParts = 0;
};

}  // namespace

bool CompositeGlyphsAreDrawable(std::span<const unsigned char> font, int fontStart, const std::vector<int>& glyphs)
{
    const FontReader reader(font, fontStart);
    const std::optional<Span> glyf = reader.Table("glyf"), loca = reader.Table("loca"), head = reader.Table("head"),
                              maxp = reader.Table("maxp");
    if (!glyf || !loca || !head || !maxp)
        return true;  // no TrueType outlines to walk
    const bool longOffsets = reader.Read(head->offset + 50, 2) != 0;
    PartWalk walk(reader, *glyf, *loca, longOffsets, reader.Read(maxp->offset + 4, 2));
    for (int glyph : glyphs)
        if (glyph > 0 && !walk.Drawable(static_cast<std::uint32_t>(glyph), 0))
            return false;
    return true;
}

}  // namespace Orvax::Graphics
