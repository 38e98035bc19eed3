// The atlas reader against atlas.md's checklist and test data.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using namespace spine;

namespace {
// Parses atlas text held in memory and checks the resulting pages, regions, texture coordinates,
// warnings and errors. Most tests pass a string through Read, which resolves page names against
// "dir" and returns a raw Atlas that the caller must own, here through unique_ptr. Without a
// loader the page size has to come from the text; with FakeLoader the loader writes it into the
// page, and region coordinates are then divided by that size. Tests that expect success check
// getError before they index pages, because a failed parse leaves the lists empty.
Atlas* Read(const std::string& text, TextureLoader* loader = nullptr)
{
    return new Atlas(text.data(), static_cast<int>(text.size()), "dir", loader, loader != nullptr);
}

// Stands in for real image loading by counting calls and reporting a fixed 256 by 128 image. It
// must outlive an Atlas built with it, since the atlas calls unload on it when destroyed.
struct FakeLoader : TextureLoader {
    int loads = 0, unloads = 0;
    int texture = 42;
    void load(AtlasPage& page, const String& path) override
    {
        ++loads;
        lastPath = path;
        // The address of a member serves as the texture handle, so a test can compare pointers to
        // prove that the page kept exactly this value.
        page.setRendererObject(&texture);
        page.width = 256;  // the image's size wins over the `size` line
        page.height = 128;
    }
    void unload(void*) override { ++unloads; }
    std::string lastPath;
};

// Covers layout variations in one input: CRLF line ends, a leading blank line, a blank line
// between pages, number pairs with and without a space after the comma, two regions named star,
// and optional split and pad lines before orig.
const char* kTwoPages =
    "\r\npage1.png\r\nsize: 512,256\r\nformat: RGBA8888\r\nfilter: MipMap,Linear\r\nrepeat: x\r\n"
    "star\r\n  rotate: false\r\n  xy: 2, 2\r\n  size: 76, 72\r\n  orig: 76, 72\r\n  offset: 0, 0\r\n  index: -1\r\n"
    "star\r\n  rotate: false\r\n  xy: 100, 2\r\n  size: 10, 10\r\n  orig: 10, 10\r\n  offset: 0, 0\r\n  index: 3\r\n"
    "\r\npage2.png\r\nsize: 1024, 256\r\nformat: RGBA4444\r\nfilter: Nearest,Nearest\r\nrepeat: none\r\n"
    "back-arm\r\n  rotate: true\r\n  xy: 679, 173\r\n  size: 72, 202\r\n  orig: 72, 202\r\n  offset: 0, 0\r\n  index: "
    "-1\r\n"
    "patch\r\n  rotate: false\r\n  xy: 0, 0\r\n  size: 20, 20\r\n  split: 1, 2, 3, 4\r\n  pad: 5, 6, 7, 8\r\n  orig: "
    "20, 20\r\n"
    "  offset: 0, 0\r\n  index: -1\r\n\r\n";
}  // namespace

TEST(SkeletonAtlas, ChecklistLayoutAndUVs)
{
    std::unique_ptr<Atlas> atlas(Read(kTwoPages));
    ASSERT_TRUE(atlas->getError().empty()) << atlas->getError();
    ASSERT_EQ(atlas->getPages().size(), 2u);
    AtlasPage& page1 = *atlas->getPages()[0];
    EXPECT_EQ(page1.name, "page1.png");
    EXPECT_EQ(page1.texturePath, "dir/page1.png");
    EXPECT_EQ(page1.width, 512);
    EXPECT_EQ(page1.minFilter, TextureFilter_MipMap);  // 3: mipmapped, like MipMapLinearLinear
    EXPECT_EQ(page1.magFilter, TextureFilter_Linear);  // 2
    EXPECT_EQ(page1.uWrap, TextureWrap_Repeat);
    EXPECT_EQ(page1.vWrap, TextureWrap_ClampToEdge);
    EXPECT_EQ(atlas->getPages()[1]->format, Format_RGBA4444);
    EXPECT_EQ(atlas->getPages()[1]->width, 1024);

    // Coordinates are pixels divided by the page size. For star on the 512 by 256 page, u2 is (2 +
    // 76) / 512 = 0.15234375. A rotated region occupies its height across the page, so back-arm on
    // the 1024 by 256 page has u2 = (679 + 202) / 1024 and v2 = (173 + 72) / 256.
    const struct {
        const char* name;
        float u, v, u2, v2;
    } cases[] = {
        {"star", 0.00390625f, 0.0078125f, 0.15234375f, 0.2890625f},            // powerup.atlas
        {"back-arm", 0.6630859375f, 0.67578125f, 0.8603515625f, 0.95703125f},  // stretchyman.atlas, rotated
    };
    for (const auto& c : cases) {
        AtlasRegion* r = atlas->findRegion(c.name);
        ASSERT_TRUE(r) << c.name;
        EXPECT_FLOAT_EQ(r->u, c.u) << c.name;
        EXPECT_FLOAT_EQ(r->v, c.v) << c.name;
        EXPECT_FLOAT_EQ(r->u2, c.u2) << c.name;
        EXPECT_FLOAT_EQ(r->v2, c.v2) << c.name;
    }
    EXPECT_EQ(atlas->findRegion("star")->index, -1);  // the first of the name
    // The second star is hidden from a lookup by name, so it is reached by its position in file
    // order.
    EXPECT_EQ(atlas->getRegions()[1]->index, 3);
    EXPECT_TRUE(atlas->findRegion("back-arm")->rotate);
    EXPECT_EQ(atlas->findRegion("patch")->splits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(atlas->findRegion("patch")->pads, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(atlas->findRegion("patch")->page, atlas->getPages()[1]);
}

// Mesh coordinates span the untrimmed image, not the packed rectangle. Region a has 5 blank pixels
// on the left and 60 - 7 - 40 = 13 on top, so its corner is ((10 - 5) / 256, (20 - 13) / 128) and
// its extent is 50 by 60 pixels. For the rotated b, mesh U runs up the page and mesh V runs right:
// x goes from 87 to 147 and y from 45 to -5. The negative value is valid, since trimmed space may
// lie outside the page.
TEST(SkeletonAtlas, StrippedMeshUVsForRotatedAndPlainRegions)
{
    const std::string text =
        "\ns.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "a\n  rotate: false\n  xy: 10, 20\n  size: 30, 40\n  orig: 50, 60\n  offset: 5, 7\n  index: -1\n"
        "b\n  rotate: true\n  xy: 100, 10\n  size: 30, 40\n  orig: 50, 60\n  offset: 5, 7\n  index: -1\n";
    std::unique_ptr<Atlas> atlas(Read(text));
    ASSERT_TRUE(atlas->getError().empty()) << atlas->getError();
    const struct {
        const char* region;
        float uv[8];
    } cases[] = {
        {"a", {0.01953f, 0.05469f, 0.21484f, 0.05469f, 0.21484f, 0.52344f, 0.01953f, 0.52344f}},
        {"b", {0.33984f, 0.35156f, 0.33984f, -0.03906f, 0.57422f, -0.03906f, 0.57422f, 0.35156f}},
    };
    for (const auto& c : cases) {
        MeshAttachment mesh("m");
        // The unit square makes the four results the corners of the untrimmed image.
        mesh.getRegionUVs() = {0, 0, 1, 0, 1, 1, 0, 1};
        mesh.setRegion(atlas->findRegion(c.region));
        mesh.updateUVs();
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(mesh.getUVs()[i], c.uv[i], 1e-5f) << c.region << " " << i;
    }
    // The region's own corners still describe the packed pixels, with the sides swapped: (100 +
    // 40) / 256 and (10 + 30) / 128.
    EXPECT_FLOAT_EQ(atlas->findRegion("b")->u2, 0.546875f);
    EXPECT_FLOAT_EQ(atlas->findRegion("b")->v2, 0.3125f);
}

TEST(SkeletonAtlas, LoaderGetsEveryPageAndUnloadsThem)
{
    FakeLoader loader;
    {
        // With no size line, the 256 by 128 set by the loader is the one source for the page size.
        // The region also leaves out rotate, orig, offset and index to exercise their defaults.
        const std::string text =
            "\nhero.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nr\n  xy: 0, 0\n  size: 64, 64\n";
        std::unique_ptr<Atlas> atlas(Read(text, &loader));
        ASSERT_TRUE(atlas->getError().empty()) << atlas->getError();
        EXPECT_EQ(loader.loads, 1);
        EXPECT_EQ(loader.lastPath, "dir/hero.png");
        EXPECT_EQ(atlas->getPages()[0]->getRendererObject(), &loader.texture);
        EXPECT_FLOAT_EQ(atlas->findRegion("r")->u2, 0.25f);    // 64 / the loader's 256
        EXPECT_EQ(atlas->findRegion("r")->originalWidth, 64);  // orig defaults to size
        EXPECT_TRUE(atlas->getWarnings().empty());             // no `size` line: nothing to disagree with
    }
    // Checked after the inner scope ends, because destroying the atlas is what triggers the
    // unload.
    EXPECT_EQ(loader.unloads, 1);

    // A `size` line that disagrees with the image: the image's size is used, and the mismatch is reported.
    for (const char* size : {"256,128", "512,128"}) {
        const std::string text = std::string("\nhero.png\nsize: ") + size + "\nr\n  xy: 0, 0\n  size: 64, 64\n";
        std::unique_ptr<Atlas> atlas(Read(text, &loader));
        ASSERT_TRUE(atlas->getError().empty()) << atlas->getError();
        EXPECT_FLOAT_EQ(atlas->findRegion("r")->u2, 0.25f);
        const bool mismatch = std::string(size) != "256,128";
        ASSERT_EQ(atlas->getWarnings().size(), mismatch ? 1u : 0u) << size;
        if (mismatch) {
            EXPECT_NE(atlas->getWarnings()[0].find("512x128"), std::string::npos) << atlas->getWarnings()[0];
        }
    }
}

TEST(SkeletonAtlas, MalformedAtlasesHaveNoPagesAndSayWhy)
{
    // Each text is paired with a piece of the message it must produce. The entry without a size
    // line fails here because no loader is present to supply the dimensions.
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"", "no pages"},
        {"\n\n\n", "no pages"},
        {"\np.png\nsize: 64,64\nr\n  xy: 1\n", "'xy' needs 2 values"},
        {"\np.png\nsize: 64,64\nr\n  xy: a, b\n", "not an integer"},
        {"\np.png\nsize: 64,64\nr\n  bogus: 1, 2\n", "unknown region key 'bogus'"},
        {"\np.png\nsize: 64,64\nfilter: Linear,Blurry\n", "unknown filter"},
        {"\np.png\nsize: 64,64\nformat: RGB999\n", "unknown format"},
        {"\np.png\nr\n  xy: 0, 0\n  size: 4, 4\n", "has no size"},
        {"\np.png\nsize: 64,64\nr\n  size: -4, 4\n", "negative size"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Atlas> atlas(Read(c.text));
        // Failure is all or nothing: even when p.png and its size were read before the bad line,
        // no partial page or region may remain.
        EXPECT_TRUE(atlas->getPages().empty()) << c.text;
        EXPECT_TRUE(atlas->getRegions().empty()) << c.text;
        EXPECT_NE(atlas->getError().find(c.fragment), std::string::npos) << atlas->getError();
        // Text read from memory has no path, so the message carries this placeholder where a file
        // name would stand.
        EXPECT_NE(atlas->getError().find("<memory>"), std::string::npos) << atlas->getError();
    }
    Atlas missing("no/such/file.atlas", nullptr, true);
    EXPECT_TRUE(missing.getPages().empty());
    EXPECT_NE(missing.getError().find("no/such/file.atlas"), std::string::npos);
}
