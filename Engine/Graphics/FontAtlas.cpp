/*
 * Turns a TrueType file into a one-channel glyph atlas and a table of metrics, and manages the PNG
 * that caches the atlas on disk. BakeFontAtlas reads the file, has OpenFont check it, packs and
 * rasterises the glyphs, then measures them with the atlas positions that packing produced.
 * SharedBake keeps finished bakes in memory by path, renewed when the font file's time changes.
 * The cache functions are separate steps for the caller: name the PNG, test whether it is current,
 * ask whether its place is allowed, write it. FontInfo objects come from a pool and must go back
 * to it.
 */
#include "Graphics/FontAtlas.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <span>
#include <unordered_map>

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "Assets/FilePath.h"
#include "Assets/ResourceManager.h"
#include "Core/Foundation/ObjectAllocator.h"
#include "Graphics/GraphicsFiles.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Internal/CompositeGlyphs.h"
#include "Platform/FileTime.h"
#include "Platform/GuardedBytes.h"
#include "Platform/MessageBox.h"

namespace Orvax::Graphics {

namespace {

namespace fs = std::filesystem;

// Large CJK fonts run to some tens of megabytes; the atlas cache is a small one-channel PNG.
constexpr std::size_t kFontFileCap = 64 * kMegabyte;

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    const RegularFile file = ReadGraphicsFile(path, kFontFileCap);
    return std::vector<unsigned char>(file.bytes.begin(), file.bytes.end());
}

// TrueType numbers are stored high byte first: the bytes 1 and 2 give 1 * 256 + 2 = 258. At most 4
// bytes fit the result, and the caller makes sure they exist.
std::uint32_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// stb_truetype trusts the table directory; a truncated or damaged file would make it read past the data.
bool TableDirectoryFits(std::span<const unsigned char> data, int offset)
{
    const std::size_t size = data.size();
    if (offset < 0 || static_cast<std::size_t>(offset) + 12 > size)
        return false;
    const std::size_t tables = BigEndian(&data[offset + 4], 2);
    // The header takes 12 bytes and each table record 16, so a font at offset 0 with 10 tables
    // needs 172 bytes before any table data.
    const std::size_t directoryEnd = static_cast<std::size_t>(offset) + 12 + 16 * tables;
    if (tables == 0 || directoryEnd > size)
        return false;
    for (std::size_t t = 0; t < tables; ++t) {
        const unsigned char* record = &data[offset + 12 + 16 * t];
        // Start and length are added in 64 bits; in 32 bits a large start plus a length could wrap
        // round to a small sum and pass the test. Table starts count from the beginning of the
        // file, not from the font's offset.
        const std::uint64_t start = BigEndian(record + 8, 4), length = BigEndian(record + 12, 4);
        if (start + length > size)
            return false;
    }
    return true;
}

// One glyph index for each character of the range, in order; a character the font lacks gives
// index 0, the font's own missing-glyph shape.
std::vector<int> GlyphsOfTheBake(const stbtt_fontinfo& font)
{
    std::vector<int> glyphs;
    for (int c = FontInfo::kFirstChar; c < FontInfo::kEndChar; ++c)
        glyphs.push_back(stbtt_FindGlyphIndex(&font, c));
    return glyphs;
}

// Answers the font's problem, or empty when stb_truetype can use it. The bytes lie in a guard of zero pages
// (Platform::GuardedBytes), since stb_truetype follows the offsets inside the tables unchecked.
std::string OpenFont(std::span<const unsigned char> data, stbtt_fontinfo& font)
{
    if (data.empty())
        return "cannot be read";
    // Index 0 takes the first font when the file is a collection. Data shorter than a header gets
    // -1, which TableDirectoryFits refuses, so stbtt_InitFont is not reached with it.
    const int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (!TableDirectoryFits(data, offset) || !stbtt_InitFont(&font, data.data(), offset))
        return "is not a TrueType font";
    // stb_truetype stops the process on what it cannot read: outlines in the CFF format and character maps
    // other than formats 0, 4, 6, 12 and 13.
    if (font.glyf == 0)
        return "has no TrueType outlines (only CFF ones, which the baker cannot draw)";
    if (const std::uint32_t format = BigEndian(data.data() + font.index_map, 2);
        format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
        return "has a character map of a format the baker cannot read (" + std::to_string(format) + ")";
    // Comes after the format check because finding the glyph indices already reads the character
    // map.
    if (!CompositeGlyphsAreDrawable(data, offset, GlyphsOfTheBake(font)))
        return "has composite glyphs the baker cannot draw (nested without end, or placed by matching points)";
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // MeasureFont divides by this height. Descent is normally negative: 800 and -200 make 1000.
    if (ascent - descent <= 0)
        return "has no usable line metrics";
    return {};
}

void ReportPackingFailure(const std::string& ttfPath)
{
    LogGraphicsProblem("Font \"" + ttfPath + "\": not every glyph fitted in the atlas");
    Platform::ShowMessageBox("problem when packing font", "", Platform::MessageBoxIcon::Information);
}

// A damaged glyph header can give a box whose right edge lies left of its left one; stb_rect_pack then
// walks off the end of its skyline. An empty rectangle is never drawn, so such a glyph is left out.
void LeaveOutInvertedGlyphs(stbrp_rect* rects, int count)
{
    for (int i = 0; i < count; ++i)
        if (rects[i].w < 0 || rects[i].h < 0)
            rects[i].w = rects[i].h = 0;
}

std::vector<stbtt_packedchar> PackGlyphs(const std::string& ttfPath, const stbtt_fontinfo& font, int first, int count,
                                         int width, int height, float pixelHeight, std::vector<unsigned char>& bitmap)
{
    // The entries start zeroed, so a glyph the packer writes nothing for keeps an empty box.
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
    bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_pack_context context;
    // The context keeps a pointer into the bitmap, which must not be resized before stbtt_PackEnd.
    // The arguments 0 and 1 mean tightly packed rows and one pixel of padding, which separates
    // neighbouring glyphs.
    if (!stbtt_PackBegin(&context, bitmap.data(), width, height, 0, 1, nullptr)) {
        ReportPackingFailure(ttfPath);
        return packed;
    }
    stbtt_PackSetOversampling(&context, 1, 1);
    stbtt_pack_range range{};
    range.font_size = pixelHeight;
    range.first_unicode_codepoint_in_range = first;
    range.num_chars = count;
    range.chardata_for_range = packed.data();
    std::vector<stbrp_rect> rects(static_cast<std::size_t>(count));
    // Gathering, packing and rendering are called one by one, not through stb_truetype's single
    // call, so that the rectangles can be corrected before they are packed.
    const int gathered = stbtt_PackFontRangesGatherRects(&context, &font, &range, 1, rects.data());
    LeaveOutInvertedGlyphs(rects.data(), gathered);
    stbrp_pack_rects(static_cast<stbrp_context*>(context.pack_info), rects.data(), gathered);
    // A failure here is reported but does not stop the bake: the glyphs that did fit are used.
    if (!stbtt_PackFontRangesRenderIntoRects(&context, &font, &range, 1, rects.data()))
        ReportPackingFailure(ttfPath);
    stbtt_PackEnd(&context);
    return packed;
}

GlyphRecord MeasureGlyph(const stbtt_fontinfo& font, int c, int glyph, float scale, const stbtt_packedchar& packed,
                         int width, int height)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an outline has no box, and the corners are put back to zero.
    if (!stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1))
        x0 = y0 = x1 = y1 = 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
    // A space has no outline: it is given a box twice its advance wide.
    if (c == ' ' && x0 == 0 && x1 == 0)
        x1 = static_cast<int>(2.0f * static_cast<float>(advance) * scale);
    GlyphRecord g;
    g.x0 = static_cast<float>(x0) * scale;
    g.y0 = static_cast<float>(y0) * scale;
    g.x1 = static_cast<float>(x1) * scale;
    g.y1 = static_cast<float>(y1) * scale;
    g.s0 = packed.x0 / static_cast<float>(width);
    // The bitmap's rows run downwards while t runs upwards, so the glyph's lower edge y1 becomes
    // t0. In an atlas 1000 high, y0 = 200 and y1 = 250 give t1 = 0.8 and t0 = 0.75.
    g.t0 = 1.0f - packed.y1 / static_cast<float>(height);
    g.s1 = packed.x1 / static_cast<float>(width);
    g.t1 = 1.0f - packed.y0 / static_cast<float>(height);
    g.advance = static_cast<float>(advance) * scale;
    return g;
}

void MeasureFont(const stbtt_fontinfo& font, int first, int count, float pixelHeight,
                 const std::vector<stbtt_packedchar>& packed, int width, int height, FontInfo& info)
{
    info = FontInfo{};
    info.firstChar = first;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Converts font units to pixels so that ascent to descent spans pixelHeight. With 800, -200, a
    // gap of 100 and a pixelHeight of 100, the scale is 0.1 and the line height 110.
    const float scale = pixelHeight / static_cast<float>(ascent - descent);
    info.lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;
    // Looked up once beforehand, since the pair loop below uses the indices count * count times.
    std::vector<int> glyphs(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        glyphs[i] = stbtt_FindGlyphIndex(&font, first + i);
    for (int i = 0; i < count; ++i) {
        info.glyphs[i] = MeasureGlyph(font, first + i, glyphs[i], scale, packed[i], width, height);
        // The row is the left glyph and the column the one after it; the two orders of a pair can
        // have different kerning.
        for (int j = 0; j < count; ++j)
            info.kerning[i][j] = static_cast<float>(stbtt_GetGlyphKernAdvance(&font, glyphs[i], glyphs[j])) * scale;
    }
}

// Compares whole path elements, so "content2" is not taken to be inside "content" as it would be
// by a string prefix. An empty folder is refused first, or it would contain every path.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    if (folder.empty())
        return false;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;  // the trailing separator of a folder path
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

// Resolves links and ".." even when the end of the path does not exist yet, as with a cache not
// written so far. On an error the answer is an empty path, which IsInside does not accept as a
// folder.
fs::path Canonical(const std::string& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(Assets::FilePath::Native(path)), error);
    return error ? fs::path() : canonical;
}

// Hands out raw memory, four objects to a page; constructing and destroying are left to
// AcquireFontInfo and ReleaseFontInfo.
object_allocator& FontInfoPool()
{
    static object_allocator pool(sizeof(FontInfo), object_allocator::oa_config{.objects_per_page = 4});
    return pool;
}

}  // namespace

// Characters outside the baked range share the glyph of kStandIn, which must itself lie in the
// range. Counting from the space (32), 'A' (65) gives 33.
int FontInfo::IndexOf(unsigned char c)
{
    const int code = c >= kFirstChar && c < kEndChar ? c : kStandIn;
    return code - kFirstChar;
}

bool BakeFontAtlas(const std::string& ttfPath, int first, int end, int width, int height, float pixelHeight,
                   FontInfo& info, std::vector<unsigned char>& bitmap)
{
    const int count = end - first;
    // FontInfo's tables have a fixed size and IndexOf counts from kFirstChar, so another range
    // would overrun them or shift the glyphs. `end` is exclusive.
    if (first != FontInfo::kFirstChar || count != FontInfo::kGlyphCount || width <= 0 || height <= 0) {
        LogGraphicsProblem("Font \"" + ttfPath + "\": only the printable ASCII range can be baked");
        return false;
    }
    // Must outlive the packing and the measuring: stbtt_fontinfo only points into these bytes.
    const Platform::GuardedBytes data(ReadWholeFile(ttfPath));
    stbtt_fontinfo font;
    if (const std::string problem = OpenFont(data.Bytes(), font); !problem.empty()) {
        LogGraphicsProblem("Font \"" + ttfPath + "\" " + problem + "; the text using it draws nothing");
        return false;
    }
    const auto packed = PackGlyphs(ttfPath, font, first, count, width, height, pixelHeight, bitmap);
    MeasureFont(font, first, count, pixelHeight, packed, width, height, info);
    return true;
}

// The result belongs to the map and stays valid until the same font is baked again or fails to
// bake, so callers must not delete it or hold it across a later call for that path. The map has no
// lock, so calls must not overlap.
const BakedFont* SharedBake(const std::string& ttfPath)
{
    struct Entry {
        std::uint64_t fontTime = 0;
        std::unique_ptr<BakedFont> bake;
    };
    // Baking rasterises 95 large glyphs and 9,025 kerning pairs: far too slow to repeat for every text of
    // every level load.
    static std::unordered_map<std::string, Entry> bakes;
    const std::uint64_t fontTime = Platform::GetFileWriteTime(ttfPath);
    // A write time of 0 never matches, so such a font is baked on each call.
    if (const auto found = bakes.find(ttfPath);
        found != bakes.end() && fontTime != 0 && found->second.fontTime == fontTime)
        return found->second.bake.get();
    auto bake = std::make_unique<BakedFont>();
    if (!BakeFontAtlas(ttfPath, FontInfo::kFirstChar, FontInfo::kEndChar, kAtlasSize, kAtlasSize, kBakePixelHeight,
                       bake->info, bake->bitmap)) {
        // A font that no longer bakes loses its earlier entry too, so old glyphs are not served
        // for it.
        bakes.erase(ttfPath);
        return nullptr;
    }
    Entry& entry = bakes[ttfPath];
    entry = {fontTime, std::move(bake)};
    return entry.bake.get();
}

bool IsAtlasCacheCurrent(const std::string& pngPath, const std::string& ttfPath)
{
    const std::uint64_t cacheTime = Platform::GetFileWriteTime(pngPath);
    // Equal times count as current: a PNG written at 200 serves a font from 200 or earlier, but
    // not one from 201.
    if (cacheTime == 0 || cacheTime < Platform::GetFileWriteTime(ttfPath))
        return false;
    const std::vector<unsigned char> png = ReadWholeFile(pngPath);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels))
        return false;
    // Texture coordinates are fractions of the atlas size, so a PNG of other dimensions would show
    // the wrong parts of the picture.
    return width == kAtlasSize && height == kAtlasSize && channels == 1;
}

// An empty answer means the cache may be written there; otherwise it is the reason, worded to
// follow the path in a message.
std::string AtlasCacheRefusal(const std::string& pngPath)
{
    const fs::path target = Canonical(pngPath);
    const ResourceManager& resources = ResourceManager::GetInstance();
    std::error_code error;
    // The working directory stands for the project's content, but only when a project path is set;
    // without one the empty path matches nothing.
    const fs::path project = *resources.GetProjectPath() != '\0' ? fs::current_path(error) : fs::path();
    if (IsInside(target, Canonical(resources.GetEnginePath())) || IsInside(target, project))
        return {};
    return "it lies outside the engine's and the project's content folders";
}

bool WriteAtlasCache(const std::string& pngPath, const std::vector<unsigned char>& bitmap, int width, int height,
                     std::string& problem)
{
    std::vector<unsigned char> png;
    // stb_image_write takes a plain function pointer, so the lambda captures nothing and reaches
    // the vector through the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(
            static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
    };
    // The PNG is encoded in memory first, so an encoding failure leaves an existing file
    // untouched. The last argument is the row stride, equal to the width at one byte per pixel.
    if (!stbi_write_png_to_func(append, &png, width, height, 1, bitmap.data(), width) || png.empty()) {
        problem = "the atlas could not be encoded";
        return false;
    }
    std::ofstream file(Assets::FilePath::Native(pngPath), std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Covers both a failed open, where the write was skipped, and a failed write.
    if (!file) {
        problem = std::string("the file cannot be written (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// "a.ttf" becomes "a.png". The match is case-sensitive and other endings are kept, so "a.TTF"
// becomes "a.TTF.png" and "a.otf" becomes "a.otf.png".
std::string AtlasCachePathFor(const std::string& ttfPath)
{
    const std::string extension = ".ttf";
    if (ttfPath.size() >= extension.size() &&
        ttfPath.compare(ttfPath.size() - extension.size(), extension.size(), extension) == 0)
        return ttfPath.substr(0, ttfPath.size() - extension.size()) + ".png";
    return ttfPath + ".png";
}

// The object is built in pool memory, so it must be given back through ReleaseFontInfo and not
// with delete.
FontInfo* AcquireFontInfo() { return new (FontInfoPool().allocate("FontInfo")) FontInfo(); }

void ReleaseFontInfo(FontInfo* info)
{
    if (info == nullptr)
        return;
    // The destructor runs by hand before the memory goes back, because the pool handles bytes
    // only.
    info->~FontInfo();
    FontInfoPool().deallocate(info);
}

}  // namespace Orvax::Graphics
