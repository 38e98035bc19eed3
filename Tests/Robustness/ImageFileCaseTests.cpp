// Files that are not what their name says, met by the Engine executable in a real level change: each is
// refused with a log line naming it, the loading screen ends, the level shows and the engine runs on. The
// last case asks for no texture at all, which must not leave the loading screen up for good.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Support/PngImage.h"
#include "Support/RunProgram.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

namespace {

namespace fs = std::filesystem;
using OrvaxTest::TempFolder;

constexpr const char* kBadImage = "Textures\\Bad.png";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string BigEndian32(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    return BigEndian32(std::uint32_t(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// A valid PNG signature and header declaring a huge RGBA image, with one tiny compressed row after it: the
// few bytes of a decompression bomb.
std::string HugePng(std::uint32_t width, std::uint32_t height)
{
    const std::string header = BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);  // zlib of one zero byte
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", idat) +
           PngChunk("IEND", "");
}

// A 30 x 1 24-bit BMP: 54 bytes of headers and one padded row, 146 bytes in all.
std::string SmallBmp()
{
    auto little = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char(value >> (8 * i));
        return out;
    };
    const std::string header = "BM" + little(146, 4) + little(0, 4) + little(54, 4) + little(40, 4) + little(30, 4) +
                               little(1, 4) + little(1, 2) + little(24, 2) + little(0, 4) + little(92, 4) +
                               little(2835, 4) + little(2835, 4) + little(0, 4) + little(0, 4);
    return header + std::string(92, '\x7f');
}

// A Radiance HDR header for a 16,000 x 16,000 image and no scanlines: a decoder that accepts it spends
// minutes reading rows that are not there.
std::string SlowHdr() { return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16000 +X 16000\n" + std::string(64, '\x02'); }

nlohmann::json Object(const std::string& name, float x, float z, float width, float height, nlohmann::json components)
{
    return {{"Name", name},    {"Movility", 0},
            {"Positionx", x},  {"Positiony", 0.0},
            {"Positionz", z},  {"Rotation", 0.0},
            {"Scalex", width}, {"Scaley", height},
            {"Scalez", 1.0},   {"Components", std::move(components)}};
}

nlohmann::json Camera()
{
    return Object(
        "Camera", 0.0f, 10.0f, 1.0f, 1.0f,
        {{{"Name", "Camera"}, {"AspectX", 16.0}, {"AspectY", 9.0}, {"CameraZoom", 100.0}, {"WorldCamera", true}}});
}

// A square sprite centred at (x, 0).
nlohmann::json Sprite(const std::string& name, const char* texture, float x, float size)
{
    nlohmann::json sprite = {{"Name", "Renderable"}, {"Renderbool", true}};
    if (texture != nullptr)
        sprite["texture"] = texture;
    return Object(name, x, 1.0f, size, size, {sprite});
}

std::string Level(nlohmann::json objects)
{
    return nlohmann::json{{"Spaces", {{{"Name", "Main"}, {"GameObjects", std::move(objects)}}}}}.dump(2);
}

struct FileCase {
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

    const char* name;
    /// Puts the odd file at the given path; empty for the case without any texture.
    std::function<void(const fs::path&)> make;
    /// What the log says of it.
    const char* logged;
};

void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

const FileCase kCases[] = {
    {"PgmHeader", [](const fs::path& f) { WriteBytes(f, "P5 9999 9999 65535\n"); }, "is not a PNG image"},
    {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is a device, not a file"},
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is a pipe, not a file"},
    {"BmpNamedPng", [](const fs::path& f) { WriteBytes(f, SmallBmp()); }, "is not a PNG image"},
    {"HugePng", [](const fs::path& f) { WriteBytes(f, HugePng(16000, 16000)); }, "declares 16000 x 16000 pixels"},
    {"SlowHdr", [](const fs::path& f) { WriteBytes(f, SlowHdr()); }, "is not a PNG image"},
    {"Folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
    {"NoTexture", nullptr, nullptr},
};

class ImageFileCases : public ::testing::TestWithParam<FileCase> {
protected:
    // A project whose loading screen asks for no texture and whose level covers the view with a green image
    // (or, without any texture, the engine's white default) and shows the odd file in a corner.
    void WriteProject(const FileCase& c)
    {
        fs::create_directory_symlink(fs::path(ORVAX_BIN_DIR) / "Content", run.Path() / "Content");
        run.Write("Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
        run.Write("Game/Game.oproject",
                  c.make == nullptr ? R"({"GameLevel": "Other.olevel"})" : R"({"GameLevel": "Level.olevel"})");
        run.Write("Game/Content/LoadingScreen.olevel", Level({Camera()}));
        fs::create_directories(content / "Textures");
        if (c.make == nullptr) {
            // The first level ("Other") imports the engine's default image, which stays loaded from then on;
            // the change to "Level", which the automation makes at frame 40, asks for no texture at all.
            const std::string white = Level({Camera(), Sprite("Cover", nullptr, 0.0f, 1600.0f)});
            run.Write("Game/Content/Level.olevel", white);
            run.Write("Game/Content/Other.olevel", white);
            return;
        }
        OrvaxTest::WriteTwoColourPng((content / "Textures" / "Good.png").string(), 16, 16, 0x00FF00FF, 0x00FF00FF);
        c.make(content / "Textures" / "Bad.png");
        // The good image comes first, so it loads at once and the odd one goes to the loader's worker.
        run.Write("Game/Content/Level.olevel", Level({Camera(), Sprite("Cover", "Textures\\Good.png", 0.0f, 1600.0f),
                                                      Sprite("Odd", kBadImage, -700.0f, 50.0f)}));
    }

    TempFolder run{"file-case"};
    fs::path content = run.Path() / "Game" / "Content";
};

}  // namespace

TEST_P(ImageFileCases, RefusedWithALogLineWhileTheLevelLoadsAndTheEngineRunsOn)
{
    const FileCase& c = GetParam();
    WriteProject(c);
    if (HasFatalFailure())
        return;
    const std::string log = run.File("engine.log");
    const std::string frame = run.File("frame.png");
    ASSERT_EQ(OrvaxTest::RunProgram(std::string(ORVAX_BIN_DIR) + "/Engine", run.Path(),
                                    {"ORVAX_HEADLESS=1", "ORVAX_EXIT_AFTER_FRAMES=80", "ORVAX_LEVEL_CHANGE_EVERY=40",
                                     "ORVAX_LOG=" + log, "ORVAX_CAPTURE=" + frame}),
              0)
        << "the engine did not run its frames and exit";
    const std::string text = ReadText(log);
    if (c.logged != nullptr) {
        EXPECT_NE(text.find(std::string("\"") + kBadImage + "\" " + c.logged), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("Cannot Load Level"), std::string::npos) << text;

    // The loading screen shows nothing but the clear colour; the level covers the middle of the view.
    const OrvaxTest::PngImage image = OrvaxTest::LoadPng(frame);
    ASSERT_EQ(image.width, 1792);
    const std::array<int, 3> middle = image.At(896, 504);
    const std::array<int, 3> expected =
        c.make == nullptr ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{0, 255, 0};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(middle[channel], expected[channel], 8) << "the level is not on screen; channel " << channel;
}

INSTANTIATE_TEST_SUITE_P(Engine, ImageFileCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });
