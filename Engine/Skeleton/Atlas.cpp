/*
 * Turns the text of a texture atlas into pages and regions, ready for lookup by name. Both
 * constructors hand their text to load, which parses it line by line through the small converters
 * above the class code, then loads the page textures if asked, and last computes the regions' uvs,
 * which need the final page sizes. The converters throw a ParseError on bad input; load catches
 * it, stores a message with file and line in mError and empties the atlas, so a failed atlas holds
 * no partial content. Problems that do not stop loading go to mWarnings.
 */
#include "Skeleton/Atlas.h"

#include <charconv>

#include "Core/Foundation/RegularFile.h"

namespace spine {

namespace {

// Strips spaces and tabs only, since line ends are already gone after splitLines. The result is a
// view into the caller's buffer, as in the other splitters, so it must not outlive that text.
std::string_view trim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// Accepts \n, \r\n and a lone \r as line ends. Blank lines are kept as empty views because load
// uses them to end a page and counts them for error messages.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // Takes \r\n as one line end; otherwise "a\r\nb" would yield an empty line in the
            // middle, which would end the page and shift the line numbers.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no line end. Text that does end in one gets no extra empty line.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> splitTuple(std::string_view value)
{
    std::vector<std::string_view> items;
    size_t start = 0;
    // Runs one step past the end so that the last item is pushed too. "2, 4" gives "2" and "4",
    // "2," gives "2" and an empty item, and an empty value gives one empty item, so the result has
    // at least one element.
    for (size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == ',') {
            items.push_back(trim(value.substr(start, i - start)));
            start = i + 1;
        }
    return items;
}

// Carries only the reason; load adds the file name and line number when it catches it.
struct ParseError {
    std::string message;
};

int toInt(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" fails although it starts with a number. A value
    // too large for int fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw ParseError{"'" + std::string(text) + "' is not an integer"};
    return value;
}

// The count must match exactly: extra values are an error just like missing ones. The key is used
// only for the message.
std::vector<int> toInts(const std::vector<std::string_view>& items, size_t count, std::string_view key)
{
    if (items.size() != count)
        throw ParseError{"'" + std::string(key) + "' needs " + std::to_string(count) + " values"};
    std::vector<int> values;
    for (std::string_view item : items)
        values.push_back(toInt(item));
    return values;
}

Format toFormat(std::string_view name)
{
    static const char* const names[] = {"Alpha",    "Intensity", "LuminanceAlpha", "RGB565",
                                        "RGBA4444", "RGB888",    "RGBA8888"};
    // The position in the table plus one is the enum value, so "Alpha" gives 1 and "RGBA8888"
    // gives 7. The table must stay in the order of the Format enum.
    for (int i = 0; i < 7; ++i)
        if (name == names[i])
            return static_cast<Format>(i + 1);
    throw ParseError{"unknown format '" + std::string(name) + "'"};
}

TextureFilter toFilter(std::string_view name)
{
    static const char* const names[] = {
        "Nearest",           "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest", "MipMapNearestLinear",
        "MipMapLinearLinear"};
    // Same scheme as toFormat: the names must follow the order of the TextureFilter enum, starting
    // at 1.
    for (int i = 0; i < 7; ++i)
        if (name == names[i])
            return static_cast<TextureFilter>(i + 1);
    throw ParseError{"unknown filter '" + std::string(name) + "'"};
}

bool toBool(std::string_view text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    throw ParseError{"'" + std::string(text) + "' is not true or false"};
}

/// Region values as read, before the page size is known.
struct PendingRegion {
    // Set by 'orig' or 'offsets'. A flag is used rather than testing for zero, so that an original
    // size given as 0 is kept.
    bool hasOrig = false;
};

}  // namespace

Atlas::Atlas(const String& path, TextureLoader* textureLoader, bool createTexture)
    : mTextureLoader(textureLoader), mCreateTexture(createTexture)
{
    // An atlas is a short text listing pages and regions.
    const Orvax::RegularFile file = Orvax::ReadRegularFile(path, 16 * Orvax::kMegabyte);
    if (!file.Read()) {
        mError = path + ": the atlas file " + file.problem;
        return;
    }
    const std::string& text = file.bytes;
    const size_t slash = path.find_last_of("/\\");
    // The page images are looked up beside the atlas: "ui/hero.atlas" gives the directory "ui",
    // and a path without a slash gives an empty one.
    load(text.data(), text.size(), slash == String::npos ? String() : path.substr(0, slash), path);
}

// The data is read only during construction, because names are copied into the pages and regions.
// "<memory>" takes the place of the file name in messages.
Atlas::Atlas(const char* data, int length, const String& dir, TextureLoader* textureLoader, bool createTexture)
    : mTextureLoader(textureLoader), mCreateTexture(createTexture)
{
    if (!data || length < 0) {
        mError = "<memory>: no atlas data";
        return;
    }
    load(data, static_cast<size_t>(length), dir, "<memory>");
}

Atlas::~Atlas() { clear(); }

void Atlas::clear()
{
    // Textures are unloaded while the pages still exist, and only if this atlas was told to create
    // them. The loader must therefore still be alive when the atlas is destroyed.
    if (mCreateTexture && mTextureLoader)
        for (AtlasPage* page : mPages)
            if (page->getRendererObject())
                mTextureLoader->unload(page->getRendererObject());
    mRegions.clear();
    mPages.clear();
    mOwnedRegions.clear();
    mOwnedPages.clear();
}

void Atlas::loadPage(AtlasPage& page, const String& fileName)
{
    // The declared size is saved first because the loader receives the page by reference and may
    // overwrite width and height. The caller makes sure that a loader is set.
    const int declaredWidth = page.width, declaredHeight = page.height;
    mTextureLoader->load(page, page.texturePath);
    // The image's own size wins (uvs divide by it), but a mismatch usually means a stale atlas or image.
    const bool declared = declaredWidth > 0 && declaredHeight > 0;
    if (declared && (page.width != declaredWidth || page.height != declaredHeight))
        mWarnings.push_back(fileName + ": page '" + page.name + "' image is " + std::to_string(page.width) + "x" +
                            std::to_string(page.height) + " but its 'size' line says " + std::to_string(declaredWidth) +
                            "x" + std::to_string(declaredHeight) + "; using the image's size");
}

// The parser's state is the two pointers: without a page the next non-blank line names one, with a
// page but no region the key lines describe the page, and with a region they describe that region.
// Expects empty page and region lists on entry, since pending is matched to mRegions by index.
void Atlas::load(const char* data, size_t length, const String& dir, const String& fileName)
{
    mWarnings.clear();
    const std::vector<std::string_view> lines = splitLines(std::string_view(data, length));
    std::vector<PendingRegion> pending;
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    size_t lineNumber = 0;
    try {
        for (std::string_view rawLine : lines) {
            ++lineNumber;
            const std::string_view line = trim(rawLine);
            // A blank line ends the page, so the next non-blank line is read as a new page's name,
            // even if it was meant as a region.
            if (line.empty()) {
                page = nullptr;
                region = nullptr;
                continue;
            }
            if (!page) {
                // The owning list holds each page through a pointer, so the raw pointers in mPages
                // and in the regions stay valid while the vectors grow.
                mOwnedPages.push_back(std::make_unique<AtlasPage>(String(line)));
                page = mOwnedPages.back().get();
                page->texturePath = dir.empty() ? page->name : dir + "/" + page->name;
                mPages.push_back(page);
                continue;
            }
            const size_t colon = line.find(':');
            // Inside a page, a line without a colon starts a region. Page names are taken before
            // this test, so they may contain a colon.
            if (colon == std::string_view::npos) {
                mOwnedRegions.push_back(std::make_unique<AtlasRegion>());
                region = mOwnedRegions.back().get();
                region->page = page;
                region->name = String(line);
                mRegions.push_back(region);
                // Added together with the region, so pending.back() belongs to the current region
                // and pending[i] to mRegions[i].
                pending.emplace_back();
                continue;
            }
            const std::string_view key = trim(line.substr(0, colon));
            const std::vector<std::string_view> values = splitTuple(line.substr(colon + 1));
            // The same key can mean two things: 'size' before the first region is the page's size,
            // and after it the region's.
            if (!region) {
                if (key == "size") {
                    const std::vector<int> size = toInts(values, 2, key);
                    page->width = size[0];
                    page->height = size[1];
                } else if (key == "format") {
                    // at(0) cannot fail, because splitTuple returns at least one item; a missing
                    // value arrives as an empty name and is rejected by toFormat.
                    page->format = toFormat(values.at(0));
                } else if (key == "filter") {
                    if (values.size() != 2)
                        throw ParseError{"'filter' needs two names"};
                    page->minFilter = toFilter(values[0]);
                    page->magFilter = toFilter(values[1]);
                } else if (key == "repeat") {
                    const std::string_view repeat = values.at(0);
                    if (repeat != "none" && repeat != "x" && repeat != "y" && repeat != "xy")
                        throw ParseError{"unknown repeat '" + std::string(repeat) + "'"};
                    // Each axis repeats if its letter occurs: "x" repeats u and clamps v, "xy"
                    // repeats both, and "none" contains neither letter.
                    page->uWrap =
                        repeat.find('x') != std::string_view::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
                    page->vWrap =
                        repeat.find('y') != std::string_view::npos ? TextureWrap_Repeat : TextureWrap_ClampToEdge;
                } else if (key == "pma") {
                    page->pma = toBool(values.at(0));
                } else {
                    throw ParseError{"unknown page key '" + std::string(key) + "'"};
                }
                continue;
            }
            if (key == "rotate") {
                const std::string_view rotate = values.at(0);
                if (rotate == "true" || rotate == "false")
                    region->degrees = rotate == "true" ? 90 : 0;
                else
                    region->degrees = toInt(rotate);
                // True for 90 degrees only; code that must also handle 270 has to look at degrees,
                // as the uv step below does.
                region->rotate = region->degrees == 90;
            } else if (key == "xy") {
                const std::vector<int> xy = toInts(values, 2, key);
                region->x = xy[0];
                region->y = xy[1];
            } else if (key == "size") {
                const std::vector<int> size = toInts(values, 2, key);
                region->width = size[0];
                region->height = size[1];
            } else if (key == "bounds") {
                const std::vector<int> bounds = toInts(values, 4, key);
                // Combines 'xy' and 'size' in one line, in the order x, y, width, height.
                region->x = bounds[0], region->y = bounds[1], region->width = bounds[2], region->height = bounds[3];
            } else if (key == "orig") {
                const std::vector<int> orig = toInts(values, 2, key);
                region->originalWidth = orig[0];
                region->originalHeight = orig[1];
                pending.back().hasOrig = true;
            } else if (key == "offset") {
                const std::vector<int> offset = toInts(values, 2, key);
                region->offsetX = offset[0];
                region->offsetY = offset[1];
            } else if (key == "offsets") {
                const std::vector<int> offsets = toInts(values, 4, key);
                // Combines 'offset' and 'orig': the offsets come first, then the original size.
                region->offsetX = offsets[0], region->offsetY = offsets[1];
                region->originalWidth = offsets[2], region->originalHeight = offsets[3];
                pending.back().hasOrig = true;
            } else if (key == "index") {
                region->index = toInts(values, 1, key)[0];
            } else if (key == "split") {
                region->splits = toInts(values, 4, key);
            } else if (key == "pad") {
                region->pads = toInts(values, 4, key);
            } else {
                throw ParseError{"unknown region key '" + std::string(key) + "'"};
            }
            // Tested after each region key, so the reported line is the one that brought the
            // negative value. Zero passes, and x, y and the offsets are not checked.
            if (region->width < 0 || region->height < 0 || region->originalWidth < 0 || region->originalHeight < 0)
                throw ParseError{"negative size in region '" + region->name + "'"};
        }
        if (mPages.empty())
            throw ParseError{"the atlas has no pages"};
        lineNumber = 0;
    } catch (const ParseError& error) {
        // The line part is left out when the number is 0, as for empty text, where the loop never
        // runs.
        mError = fileName + (lineNumber ? ": line " + std::to_string(lineNumber) : String()) + ": " + error.message;
        clear();
        return;
    } catch (const std::exception& error) {
        mError = fileName + ": line " + std::to_string(lineNumber) + ": malformed line (" + error.what() + ")";
        clear();
        return;
    }

    // Textures are loaded only after the whole text has parsed, so a syntax error never leaves any
    // to unload.
    for (AtlasPage* atlasPage : mPages)
        if (mCreateTexture && mTextureLoader)
            loadPage(*atlasPage, fileName);
    // Checked after loading, so that an image can supply a size the text left out. It also keeps
    // the uv divisions below from dividing by zero; on failure, clear unloads the textures already
    // created.
    for (AtlasPage* atlasPage : mPages)
        if (atlasPage->width <= 0 || atlasPage->height <= 0) {
            mError = fileName + ": page '" + atlasPage->name + "' has no size (no 'size' line and no image size)";
            clear();
            return;
        }
    for (size_t i = 0; i < mRegions.size(); ++i) {
        AtlasRegion& r = *mRegions[i];
        // Without an original size the region counts as untrimmed, and its packed size is used.
        if (!pending[i].hasOrig) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        const float w = static_cast<float>(r.page->width), h = static_cast<float>(r.page->height);
        r.u = r.x / w;
        r.v = r.y / h;
        // A quarter turn swaps the sides on the page. A 64x32 region at x 128, y 0 turned by 90 on
        // a 512x512 page covers 32x64 there, so u runs from 0.25 to 0.3125 and v from 0 to 0.125.
        const bool sideways = r.degrees == 90 || r.degrees == 270;
        r.u2 = (r.x + (sideways ? r.height : r.width)) / w;
        r.v2 = (r.y + (sideways ? r.width : r.height)) / h;
    }
}

// Scans in file order and compares the exact name; with duplicates the first one wins. The atlas
// keeps ownership of the result.
AtlasRegion* Atlas::findRegion(const String& name)
{
    for (AtlasRegion* region : mRegions)
        if (region->name == name)
            return region;
    return nullptr;
}

// Mirrors the v coordinates for textures whose origin is at the other vertical end: v 0 and v2
// 0.125 become 1 and 0.875. The pixel positions stay unchanged, and a second call turns the
// coordinates back.
void Atlas::flipV()
{
    for (AtlasRegion* region : mRegions) {
        region->v = 1.0f - region->v;
        region->v2 = 1.0f - region->v2;
    }
}

}  // namespace spine
