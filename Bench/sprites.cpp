// Whole-frame sprite rendering: N sprites (16 x 16 pixels, four textures, random positions) in a 1280 x 720
// window, milliseconds per frame (render + present + finish), against SDL2's own 2D renderer (its OpenGL
// driver) drawing the same sprites on the same window. The peer draws them grouped by texture, as a user
// who knows SDL (which merges only consecutive copies of one texture) would; "sprites/peer-unsorted" is
// the same peer in the interleaved order. The sides take turns in blocks of frames, so machine drift cancels.
// "sprites/memory" is the peak resident memory of a process that draws N sprites on one side only.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Components/RenderComp.h"
#include "Support/FrameBench.h"

extern char** environ;

using namespace Orvax;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSpriteSize = 16;
constexpr int kTextures = 4;
constexpr int kWarmUpFrames = 10;
constexpr int kBlocks = 10;
constexpr int kBlockFrames = 12;  // 120 measured frames a side
constexpr int kMemoryFrames = 30;
constexpr int kCounts[] = {1000, 10000, 50000};

struct Sprite {
    float x, y;
    int texture;
};

std::vector<Sprite> RandomSprites(int count)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(0.0f, kWidth - kSpriteSize), y(0.0f, kHeight - kSpriteSize);
    std::vector<Sprite> sprites(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        sprites[static_cast<std::size_t>(i)] = {x(random), y(random), i % kTextures};
    return sprites;
}

std::vector<Sprite> GroupedByTexture(std::vector<Sprite> sprites)
{
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.texture < b.texture; });
    return sprites;
}

std::vector<unsigned char> TexturePixels(int index)
{
    std::vector<unsigned char> pixels(kSpriteSize * kSpriteSize * 4);
    for (int i = 0; i < kSpriteSize * kSpriteSize; ++i) {
        pixels[i * 4 + 0] = static_cast<unsigned char>(60 * index + 40);
        pixels[i * 4 + 1] = static_cast<unsigned char>((i * 7) & 0xFF);
        pixels[i * 4 + 2] = static_cast<unsigned char>(255 - 50 * index);
        pixels[i * 4 + 3] = (i % 5 == 0) ? 128 : 255;
    }
    return pixels;
}

std::vector<std::string> WriteTextures(const std::filesystem::path& directory)
{
    std::filesystem::create_directories(directory);
    std::vector<std::string> paths;
    for (int i = 0; i < kTextures; ++i) {
        const std::string path = (directory / ("sprite" + std::to_string(i) + ".png")).string();
        const auto pixels = TexturePixels(i);
        stbi_write_png(path.c_str(), kSpriteSize, kSpriteSize, 4, pixels.data(), kSpriteSize * 4);
        paths.push_back(path);
    }
    return paths;
}

// The sprites as engine objects for as long as the scene lives.
class OrvaxScene {
public:
    OrvaxScene(const std::vector<Sprite>& sprites, const std::vector<std::string>& texturePaths)
    {
        World& world = World::GetInstance();
        world.ClearLevel(true);
        Space* space = world.SpawnSpace("Sprites");
        OrvaxBench::SpawnPixelCamera(space, kWidth)->SetPosition({kWidth / 2.0f, kHeight / 2.0f, 0.0f});
        for (const Sprite& s : sprites) {
            GameObject* object = space->SpawnObject("Sprite");
            object->SetPosition({s.x + kSpriteSize / 2.0f, s.y + kSpriteSize / 2.0f, 0.0f});
            object->SetScale({kSpriteSize, kSpriteSize, 1.0f});
            auto* sprite = new Graphics::RenderComp();
            sprite->ChangeTexture(texturePaths[static_cast<std::size_t>(s.texture)].c_str());
            object->AddComp(sprite);
        }
        // Textures imported after the first are decoded by the background loader, as in a level change.
        BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
        while (loader.GetQueueSize() > 0) {
            loader.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ~OrvaxScene()
    {
        Graphics::Pipeline::GetInstance().ClearLayers();
        World::GetInstance().ClearLevel(true);
    }
    OrvaxScene(const OrvaxScene&) = delete;
    OrvaxScene& operator=(const OrvaxScene&) = delete;
};

// SDL_Renderer's OpenGL driver with its own context on the given window.
struct Peer {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[kTextures] = {};

    explicit Peer(SDL_Window* window)
    {
        // The engine asked for a 3.3 core context; SDL's OpenGL renderer wants the default attributes.
        SDL_GL_ResetAttributes();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer == nullptr)
            return;
        SDL_GL_SetSwapInterval(0);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < kTextures; ++i) {
            textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSpriteSize,
                                            kSpriteSize);
            const auto pixels = TexturePixels(i);
            SDL_UpdateTexture(textures[i], nullptr, pixels.data(), kSpriteSize * 4);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
        }
    }
    ~Peer()
    {
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void Frame(const std::vector<Sprite>& sprites)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            const SDL_FRect target{s.x, s.y, kSpriteSize, kSpriteSize};
            SDL_RenderCopyF(renderer, textures[s.texture], nullptr, &target);
        }
        SDL_RenderPresent(renderer);
    }
};

// One contestant: makes its context current, then draws and presents one frame.
struct Side {
    std::function<void()> enter;
    std::function<void()> frame;
    std::vector<double> ms;
};

double TimedFrame(Side& side)
{
    return OrvaxBench::Milliseconds([&] {
        side.frame();
        glFinish();
    });
}

void TakeTurns(std::vector<Side*> sides)
{
    for (Side* side : sides) {
        side->enter();
        for (int i = 0; i < kWarmUpFrames; ++i)
            TimedFrame(*side);
    }
    for (int block = 0; block < kBlocks; ++block)
        for (Side* side : sides) {
            side->enter();
            for (int i = 0; i < kBlockFrames; ++i)
                side->ms.push_back(TimedFrame(*side));
        }
}

int MeasureFrames(const std::vector<std::string>& texturePaths)
{
    SDL_Window* window = Platform::Window::Window::GetInstance().GetHandle();
    SDL_GLContext engineContext = SDL_GL_GetCurrentContext();
    Peer peer(window);
    if (peer.renderer == nullptr) {
        std::printf("peer unavailable: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, engineContext);
    SDL_GL_SetSwapInterval(0);
    for (const int count : kCounts) {
        const std::vector<Sprite> sprites = RandomSprites(count);
        const std::vector<Sprite> grouped = GroupedByTexture(sprites);
        OrvaxScene scene(sprites, texturePaths);
        Side ours{[&] { SDL_GL_MakeCurrent(window, engineContext); }, OrvaxBench::RenderAndPresent, {}};
        // The peer's renderer makes its own context current in each call.
        Side fair{[] {}, [&] { peer.Frame(grouped); }, {}};
        Side unsorted{[] {}, [&] { peer.Frame(sprites); }, {}};
        TakeTurns({&ours, &fair, &unsorted});
        const double orvax = OrvaxBench::Median(ours.ms), theirs = OrvaxBench::Median(fair.ms);
        OrvaxBench::Report("sprites", count, orvax, "ms");
        OrvaxBench::Report("sprites/peer", count, theirs, "ms");
        OrvaxBench::Report("sprites/peer-ratio", count, orvax / theirs, "x");
        OrvaxBench::Report("sprites/peer-unsorted", count, OrvaxBench::Median(unsorted.ms), "ms");
        std::fflush(stdout);
    }
    SDL_GL_MakeCurrent(window, engineContext);
    return 0;
}

// Child side of the memory figure: draws the sprites on one side only, then exits.
int DrawOneSide(const std::string& side, int count, const std::vector<std::string>& texturePaths)
{
    const std::vector<Sprite> sprites = RandomSprites(count);
    if (side == "peer") {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        Peer peer(window);
        if (peer.renderer == nullptr)
            return 1;
        const std::vector<Sprite> grouped = GroupedByTexture(sprites);
        for (int i = 0; i < kMemoryFrames; ++i)
            peer.Frame(grouped);
        return 0;
    }
    OrvaxBench::StartEngineInWindow(kWidth, kHeight);
    OrvaxScene scene(sprites, texturePaths);
    for (int i = 0; i < kMemoryFrames; ++i)
        OrvaxBench::RenderAndPresent();
    return 0;
}

// Peak resident megabytes of this program run as DrawOneSide; negative when the run failed.
double PeakMegabytes(const char* side, int count)
{
    const std::string n = std::to_string(count);
    char program[] = "/proc/self/exe";
    char flag[] = "--one-side";
    std::vector<char> sideArg(side, side + std::strlen(side) + 1), countArg(n.begin(), n.end());
    countArg.push_back('\0');
    char* argv[] = {program, flag, sideArg.data(), countArg.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return double(usage.ru_maxrss) / 1024.0;
}

void MeasureMemory()
{
    const int count = kCounts[2];
    const double ours = PeakMegabytes("orvax", count), theirs = PeakMegabytes("peer", count);
    if (ours < 0 || theirs < 0) {
        std::printf("memory: a one-side run failed\n");
        return;
    }
    OrvaxBench::Report("sprites/memory", count, ours, "MB", 1);
    OrvaxBench::Report("sprites/memory/peer", count, theirs, "MB", 1);
    OrvaxBench::Report("sprites/memory/peer-ratio", count, ours / theirs, "x");
}

}  // namespace

int main(int argc, char** argv)
{
    const auto directory = std::filesystem::temp_directory_path() / "orvax_bench_sprites";
    const std::vector<std::string> texturePaths = WriteTextures(directory);
    if (argc == 4 && std::string(argv[1]) == "--one-side")
        return DrawOneSide(argv[2], std::atoi(argv[3]), texturePaths);

    // First, while this process is small: a spawned child's peak counts what it shared before its exec.
    MeasureMemory();
    OrvaxBench::StartEngineInWindow(kWidth, kHeight);
    const int status = MeasureFrames(texturePaths);
    std::filesystem::remove_all(directory);
    return status;
}
