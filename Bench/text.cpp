// Text: microseconds to lay out and upload 1,000 characters (one text change of a constructed component), and
// milliseconds for one text component's Construct with the engine font's atlas cache already current.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "Assets/ResourceManager.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/TextRenderable.h"
#include "Graphics/Pipeline.h"

using namespace Orvax;

int main()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Graphics::Pipeline::GetInstance();
    Space* space = World::GetInstance().SpawnSpace("Text");
    GameObject* object = space->SpawnObject("Text");
    auto* text = new Graphics::TextRenderable();
    object->AddComp(text);
    if (!text->HasFont()) {
        std::printf("no engine font\n");
        return 1;
    }

    constexpr int kCharacters = 1000;
    std::string lines[2];
    for (int variant = 0; variant < 2; ++variant)
        for (int i = 0; i < kCharacters; ++i)
            lines[variant] += i % 60 == 59 ? '\n' : static_cast<char>(' ' + (i * 7 + variant) % 95);
    std::vector<double> times;
    for (int run = 0; run < 205; ++run) {
        const auto start = std::chrono::steady_clock::now();
        text->SetText(lines[run % 2]);  // alternate, so every change is a real one
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        if (run >= 5)
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    std::printf("BENCH text/layout %d %.3f us\n", kCharacters, times[times.size() / 2]);

    // The first component above baked the font and wrote or checked its cache.
    std::vector<double> constructs;
    for (int run = 0; run < 25; ++run) {
        GameObject* owner = space->SpawnObject("Construct");
        auto* timed = new Graphics::TextRenderable();
        const auto start = std::chrono::steady_clock::now();
        owner->AddComp(timed);
        glFinish();
        constructs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        owner->RemoveComp(timed);
        World::GetInstance().DestroyPendingRemovals();
    }
    std::nth_element(constructs.begin(), constructs.begin() + static_cast<long>(constructs.size() / 2),
                     constructs.end());
    std::printf("BENCH text/construct 1 %.3f ms\n", constructs[constructs.size() / 2]);
    World::GetInstance().ClearLevel(true);
    return 0;
}
