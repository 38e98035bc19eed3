// Texture records through the resource manager, against a real GL context: reloads, collection of
// the built-ins, shared meta records and bad image files.
#include <gtest/gtest.h>

#include <thread>

#include <GL/glew.h>

#include "Assets/ResourceManager.h"
#include "Core/Runtime/EngineImporters.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Texture.h"
#include "Support/LogWatch.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

using Orvax::ResourceManager;
using Orvax::Assets::IResource;
using Orvax::Assets::TResource;
using Orvax::Graphics::Texture;

namespace {

// Colours are packed as 0xRRGGBBAA, the order GpuFirstPixel assembles, so kRed has FF in red and
// alpha and 00 between.
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kBlue = 0x0000FFFF;
constexpr std::uint32_t kGreen = 0x00FF00FF;

// GoogleTest builds a new fixture for each test, so the GL context and the scratch folder are
// fresh, while the resource manager and the background loader are singletons reached through
// GetInstance.
class TextureAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, so nothing below touches GL
        // without a context.
        ASSERT_TRUE(context.Ok()) << "no GL 3.3 context (run under xvfb-run)";
        Orvax::Assets::Importers::RegisterEngineImporters(rm);
        rm.Initialize();
    }

    // Runs the background loader until it has served every request.
    static void DrainLoader()
    {
        Orvax::BackgroundTextureLoader& loader = Orvax::BackgroundTextureLoader::GetInstance();
        // Gives up after 2000 steps, at least two seconds with the sleeps, so a stuck decode shows
        // as failed expectations in the caller instead of a hang. The sleep leaves the worker time
        // between steps.
        for (int frame = 0; frame < 2000 && loader.GetQueueSize() > 0; ++frame) {
            loader.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The cast is unchecked: pass only a non-null record that really holds a texture.
    static Texture* TextureOf(IResource* record) { return static_cast<TResource<Texture>*>(record)->Get(); }

    // The first pixel of the texture as the GPU holds it (0xRRGGBBAA).
    static std::uint32_t GpuFirstPixel(Texture* texture)
    {
        // glGetTexImage writes the whole of level 0, so the buffer must hold every pixel even
        // though one is read; a 4x4 texture needs 64 bytes. The texture must not be empty, or
        // pixels[0] does not exist.
        std::vector<std::uint8_t> pixels(texture->GetWidth() * texture->GetHeight() * 4);
        texture->Bind();
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Bytes FF 00 00 FF become 0xFF0000FF, which is kRed. The first byte is widened before its
        // shift because FF << 24 does not fit a signed int.
        return std::uint32_t(pixels[0]) << 24 | pixels[1] << 16 | pixels[2] << 8 | pixels[3];
    }

    OrvaxTest::GLContext context;
    ResourceManager& rm = ResourceManager::GetInstance();
    OrvaxTest::TempFolder dir;
};

}  // namespace

TEST_F(TextureAssets, ReloadContentShowsTheRewrittenImageThroughTheSameRecord)
{
    const std::string path = OrvaxTest::WriteTwoColourPng(dir.File("swap.png"), 4, 4, kRed, kRed);
    IResource* record = rm.GetResource(path.c_str());
    ASSERT_NE(record, nullptr);
    Texture* texture = TextureOf(record);
    EXPECT_EQ(GpuFirstPixel(texture), kRed);

    // Both the size and the first colour change, so a reload that updated only one of the two
    // would be caught.
    OrvaxTest::WriteTwoColourPng(path, 8, 8, kBlue, kGreen);
    OrvaxTest::TouchLater(path);
    rm.ReloadContent();
    EXPECT_EQ(rm.GetResource(path.c_str()), record);
    // The reload has to refill the existing Texture object; a new object behind the same record
    // would pass the check above but leave holders of the old pointer stranded.
    EXPECT_EQ(TextureOf(record), texture) << "sprites hold the texture itself; it must stay valid";
    EXPECT_EQ(texture->GetWidth(), 8u);
    EXPECT_EQ(GpuFirstPixel(texture), kBlue);

    // A rewrite that no longer decodes keeps the image it had.
    dir.Write("swap.png", "not a png any more");
    OrvaxTest::TouchLater(path, 4);
    OrvaxTest::LogWatch quiet;
    rm.ReloadContent();
    EXPECT_EQ(texture->GetWidth(), 8u);
    EXPECT_EQ(GpuFirstPixel(texture), kBlue);
}

// The GPU keeps the image; a second copy in memory would double what every texture costs.
TEST_F(TextureAssets, PixelsAreFreedOnceUploaded)
{
    const std::string first = OrvaxTest::WriteTwoColourPng(dir.File("first.png"), 4, 4, kRed, kRed);
    const std::string queued = OrvaxTest::WriteTwoColourPng(dir.File("queued.png"), 4, 4, kGreen, kGreen);
    Texture* now = TextureOf(rm.GetResource(first.c_str()));     // loaded at once
    Texture* later = TextureOf(rm.GetResource(queued.c_str()));  // through the background loader
    DrainLoader();
    // Both load paths must end in the same state: no copy in memory, but size and image still
    // known. Reading back from GL proves the pixels were uploaded before they were dropped.
    for (auto [texture, colour] : {std::pair{now, kRed}, std::pair{later, kGreen}}) {
        EXPECT_FALSE(texture->HasPixels());
        EXPECT_EQ(texture->GetPixels(), nullptr);
        EXPECT_TRUE(texture->HasImage());
        EXPECT_EQ(texture->GetWidth(), 4u);
        EXPECT_EQ(GpuFirstPixel(texture), colour);
    }
}

TEST_F(TextureAssets, CollectionKeepsThePersistentBuiltIns)
{
    const char* builtIns[] = {"Shaders\\Line.shader", "Shaders\\TextureMap.shader", "Textures\\Default.png",
                              "quad.model"};
    for (const char* name : builtIns) {
        ASSERT_NE(rm.GetEngineResource(name), nullptr) << name;
        // Persistence goes by the full path, engine folder plus name, and the same string is used
        // for IsRegistered below; GetEngineResource takes the short name.
        rm.AddAssetPersistence((std::string(rm.GetEnginePath()) + name).c_str());
    }
    // Counted before the level texture is loaded, so it serves as the upper bound after
    // collection. The final check is "at most", which leaves collection free to drop other keys
    // counted here.
    const std::size_t builtInKeys = rm.GetResourceCount();  // programs bring their stages along
    const std::string level = OrvaxTest::WriteTwoColourPng(dir.File("level.png"), 2, 2, kRed, kRed);
    // The handle is copied now because the Texture it comes from is gone after the collection.
    GLuint handle = TextureOf(rm.GetResource(level.c_str()))->GetGLHandle();

    // Nothing is requested between the reset and the collection, so the level texture has nothing
    // left to hold it, whereas the built-ins have their persistence.
    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();
    for (const char* name : builtIns)
        EXPECT_TRUE(rm.IsRegistered((std::string(rm.GetEnginePath()) + name).c_str())) << name;
    EXPECT_FALSE(rm.IsRegistered(level.c_str()));
    EXPECT_FALSE(glIsTexture(handle)) << "the collected texture's GL object is deleted";
    EXPECT_LE(rm.GetResourceCount(), builtInKeys);
}

TEST_F(TextureAssets, MetaAndAssetPathGiveOneTextureRecord)
{
    const std::string asset = OrvaxTest::WriteTwoColourPng(dir.File("hero.png"), 2, 2, kRed, kBlue);
    // The two raw strings wrap the asset path into {"name":"Hero","path":"..."}. The path goes in
    // unescaped, so it must contain no quotes or backslashes.
    const std::string meta = dir.Write("hero.png.meta", R"({"name":"Hero","path":")" + asset + R"("})");
    // The asset is requested first and the meta file second; the second request has to find the
    // existing record instead of making another for the same image.
    IResource* record = rm.GetResource(asset.c_str());
    EXPECT_EQ(rm.GetResource(meta.c_str()), record);
    EXPECT_STREQ(record->mType, "Texture");
    const GLuint handle = TextureOf(record)->GetGLHandle();
    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();  // a double delete of the texture would crash or trip the allocator here
    EXPECT_FALSE(rm.IsRegistered(asset.c_str()));
    EXPECT_FALSE(rm.IsRegistered(meta.c_str()));
    EXPECT_FALSE(glIsTexture(handle));
}

TEST_F(TextureAssets, BadImagesRegisterWithoutPixelsAndNameTheFile)
{
    const std::string good = OrvaxTest::WriteTwoColourPng(dir.File("good.png"), 16, 16, kRed, kBlue);
    std::string bytes;
    {
        std::ifstream file(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    // Three different failures: a PNG cut in half that still has its signature, JPEG marker bytes
    // under a .png name, and a path where no file was written. The space after \xE0 matters, since
    // a hex digit there would be read as part of the escape.
    const std::string cases[] = {
        dir.Write("truncated.png", bytes.substr(0, bytes.size() / 2)),
        dir.Write("jpeg-inside.png", "\xFF\xD8\xFF\xE0 not really a jpeg"),
        dir.File("missing.png"),
    };
    for (const std::string& path : cases) {
        // A new watch for each case keeps the log of one file from satisfying the check for
        // another.
        OrvaxTest::LogWatch watch;
        IResource* record = rm.GetResource(path.c_str());
        DrainLoader();  // the first loads at once, the others through the loader
        const std::string log = watch.Take();
        ASSERT_NE(record, nullptr) << path;
        EXPECT_EQ(TextureOf(record)->GetWidth(), 0u) << path;
        // The GL object exists even though no image was decoded, so a width of 0, not a zero
        // handle, is the sign of a failed load.
        EXPECT_NE(TextureOf(record)->GetGLHandle(), 0u) << path;
        EXPECT_NE(log.find(path), std::string::npos) << path << ": " << log;
    }
    // An image under another extension is not routed to the decoder at all.
    const std::string renamed = dir.File("good.jpg");
    // The bytes are a valid PNG, so only the extension can cause the refusal. Unlike the broken
    // images above, this one gets no record at all.
    std::filesystem::copy_file(good, renamed);
    OrvaxTest::LogWatch watch;
    EXPECT_EQ(rm.GetResource(renamed.c_str()), nullptr);
    EXPECT_NE(watch.Take().find("unrecognized extension"), std::string::npos);
}

TEST_F(TextureAssets, FirstTextureLoadsAtOnceAndLaterOnesWaitForTheLoader)
{
    Orvax::BackgroundTextureLoader& loader = Orvax::BackgroundTextureLoader::GetInstance();
    const std::string first = OrvaxTest::WriteTwoColourPng(dir.File("first.png"), 2, 2, kRed, kRed);
    const std::string second = OrvaxTest::WriteTwoColourPng(dir.File("second.png"), 2, 2, kBlue, kBlue);
    EXPECT_EQ(TextureOf(rm.GetResource(first.c_str()))->GetWidth(), 2u);
    // One entry stays queued although the texture is already loaded, so the next request brings
    // the count to 2 and draining has to clear both.
    EXPECT_EQ(loader.GetQueueSize(), 1u) << "the marker";
    Texture* waiting = TextureOf(rm.GetResource(second.c_str()));
    // Until the loader has served it, a waiting texture has a usable handle but no size; code that
    // needs the dimensions must not read them this early.
    EXPECT_EQ(waiting->GetWidth(), 0u);
    EXPECT_NE(waiting->GetGLHandle(), 0u);
    EXPECT_EQ(loader.GetQueueSize(), 2u);
    DrainLoader();
    EXPECT_EQ(loader.GetQueueSize(), 0u);
    EXPECT_EQ(GpuFirstPixel(waiting), kBlue);
}

TEST_F(TextureAssets, RemovingOrReloadingATextureWhileItDecodesIsSafe)
{
    Orvax::BackgroundTextureLoader& loader = Orvax::BackgroundTextureLoader::GetInstance();
    const std::string first = OrvaxTest::WriteTwoColourPng(dir.File("first.png"), 2, 2, kRed, kRed);
    // Large enough that its decode is still running when the record goes away.
    const std::string big = OrvaxTest::WriteTwoColourPng(dir.File("big.png"), 2048, 2048, kBlue, kGreen);
    const std::string other = OrvaxTest::WriteTwoColourPng(dir.File("other.png"), 4, 4, kGreen, kGreen);
    // This request takes the immediate load, so the two that follow are queued. Without it, the
    // next texture would load at once and the queue would be set up differently.
    rm.GetResource(first.c_str());
    Texture* otherTexture = TextureOf(rm.GetResource(other.c_str()));
    IResource* bigRecord = rm.GetResource(big.c_str());  // served first: last queued
    const GLuint bigHandle = TextureOf(bigRecord)->GetGLHandle();

    // A single step starts the decode without waiting for it, which the assertion on Running
    // confirms; the checks below mean nothing if the worker has already finished.
    loader.Step();
    ASSERT_EQ(loader.GetState(), Orvax::BackgroundTextureLoader::Running);
    OrvaxTest::TouchLater(big);
    EXPECT_FALSE(rm.ReloadResource(big.c_str())) << "no reload into a texture being decoded";
    // Removal happens in two stages: the path is unregistered at once, while the GL object is
    // deleted only during the draining below, when the worker no longer uses the texture.
    rm.RemoveResource(big.c_str());
    EXPECT_FALSE(rm.IsRegistered(big.c_str()));
    EXPECT_TRUE(glIsTexture(bigHandle)) << "kept alive until the worker lets go of it";
    DrainLoader();
    EXPECT_FALSE(glIsTexture(bigHandle));
    EXPECT_EQ(GpuFirstPixel(otherTexture), kGreen) << "the rest of the batch is still served";
}
