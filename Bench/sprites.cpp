// Whole-frame sprite rendering: N sprites (16 x 16 pixels, four textures, random positions) in a 1280 x 720
// window, milliseconds per frame (render + present + finish), against the same sprites drawn by SDL2's own
// 2D renderer with its OpenGL driver in the same run.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <stb_image_write.h>

#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Components/RenderComp.h"
#include "Support/FrameBench.h"

using namespace Orvax;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSpriteSize = 16;
constexpr int kTextures = 4;
constexpr int kWarmUpFrames = 5;
constexpr int kMeasuredFrames = 31;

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

template <typename DrawFrame>
double MedianFrameMs(DrawFrame drawFrame)
{
    return OrvaxBench::MedianFrameMs(kWarmUpFrames, kMeasuredFrames, drawFrame);
}

double OrvaxFrameMs(const std::vector<Sprite>& sprites, const std::vector<std::string>& texturePaths)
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
    const double ms = MedianFrameMs(OrvaxBench::RenderAndPresent);
    Graphics::Pipeline::GetInstance().ClearLayers();
    world.ClearLevel(true);
    return ms;
}

struct Peer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[kTextures] = {};

    Peer()
    {
        // The engine asked for a 3.3 core context; SDL's OpenGL renderer wants the default attributes.
        SDL_GL_ResetAttributes();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer == nullptr)
            return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < kTextures; ++i) {
            textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSpriteSize,
                                            kSpriteSize);
            const auto pixels = TexturePixels(i);
            SDL_UpdateTexture(textures[i], nullptr, pixels.data(), kSpriteSize * 4);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
        }
    }

    double FrameMs(const std::vector<Sprite>& sprites)
    {
        return MedianFrameMs([&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (const Sprite& s : sprites) {
                const SDL_FRect target{s.x, s.y, kSpriteSize, kSpriteSize};
                SDL_RenderCopyF(renderer, textures[s.texture], nullptr, &target);
            }
            SDL_RenderPresent(renderer);
        });
    }
};

}  // namespace

int main()
{
    OrvaxBench::StartEngineInWindow(kWidth, kHeight);

    const auto directory = std::filesystem::temp_directory_path() / "orvax_bench_sprites";
    std::filesystem::create_directories(directory);
    std::vector<std::string> texturePaths;
    for (int i = 0; i < kTextures; ++i) {
        const std::string path = (directory / ("sprite" + std::to_string(i) + ".png")).string();
        const auto pixels = TexturePixels(i);
        stbi_write_png(path.c_str(), kSpriteSize, kSpriteSize, 4, pixels.data(), kSpriteSize * 4);
        texturePaths.push_back(path);
    }

    const int counts[] = {1000, 10000, 50000};
    double ours[3] = {};
    for (int i = 0; i < 3; ++i) {
        ours[i] = OrvaxFrameMs(RandomSprites(counts[i]), texturePaths);
        OrvaxBench::Report("sprites", counts[i], ours[i], "ms");
        std::fflush(stdout);
    }

    Peer peer;
    if (peer.renderer == nullptr) {
        std::printf("peer unavailable: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < 3; ++i) {
        const double theirs = peer.FrameMs(RandomSprites(counts[i]));
        OrvaxBench::Report("sprites/peer", counts[i], theirs, "ms");
        OrvaxBench::Report("sprites/peer-ratio", counts[i], ours[i] / theirs, "x");
    }
    std::filesystem::remove_all(directory);
    return 0;
}
