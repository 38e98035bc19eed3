#pragma once
// What the benchmarks that draw whole frames share: starting the engine with a window of a known size, a
// camera showing one world unit per pixel, and the median time of a frame that waits for the GPU.
#include <chrono>
#include <thread>
#include <vector>

#include <GL/glew.h>

#include "Assets/ResourceManager.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Space.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Platform/Window.h"
#include "Support/BenchSupport.h"

namespace OrvaxBench {

/// Registers the engine's importers and creates the pipeline (and with it the GL context).
inline void StartEngine()
{
    Orvax::ResourceManager& resources = Orvax::ResourceManager::GetInstance();
    Orvax::Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Orvax::Graphics::Pipeline::GetInstance();
}

/// StartEngine, then sizes the window and waits until the drawable has that size.
inline void StartEngineInWindow(int width, int height)
{
    StartEngine();
    // Without a window manager the resize lands later; the GL drawable follows at a buffer swap.
    Orvax::Platform::Window::Window::GetInstance().SetSize({width, height});
    Orvax::Graphics::CoreGraphics::GetInstance().Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Orvax::Platform::Window::Window::GetInstance().Update();
}

/// Spawns the game's camera, zoomed so that a window `width` pixels wide shows one world unit per pixel.
inline Orvax::GameObject* SpawnPixelCamera(Orvax::Space* space, int width)
{
    Orvax::GameObject* eye = space->SpawnObject("Camera");
    auto* camera = new Orvax::Graphics::Camera();
    camera->SetZoom(width / 16.0f);
    eye->AddComp(camera);
    Orvax::GameMode::GetInstance().SetCamera(camera);
    return eye;
}

/// Renders every layer and presents the frame.
inline void RenderAndPresent()
{
    Orvax::Graphics::Pipeline::GetInstance().Render(0);
    Orvax::Graphics::CoreGraphics::GetInstance().Present();
}

/// Median milliseconds of `measured` frames after `warmUp` untimed ones; each frame waits for the GPU.
template <typename Frame>
double MedianFrameMs(int warmUp, int measured, Frame&& frame)
{
    std::vector<double> times;
    for (int i = 0; i < warmUp + measured; ++i) {
        const double ms = Milliseconds([&] {
            frame();
            glFinish();
        });
        if (i >= warmUp)
            times.push_back(ms);
    }
    return Median(times);
}

}  // namespace OrvaxBench
