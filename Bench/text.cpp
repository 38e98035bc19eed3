// Text: microseconds to lay out and upload 1,000 characters (one text change of a constructed component), and
// milliseconds for one text component's Construct with the engine font's atlas cache already current.
#include <cstdio>
#include <string>
#include <vector>

#include "Core/World.h"
#include "Graphics/Components/TextRenderable.h"
#include "Support/FrameBench.h"

using namespace Orvax;

int main()
{
    OrvaxBench::StartEngine();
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
    int run = 0;
    // Alternate, so every change is a real one.
    const double layoutMs = OrvaxBench::MedianFrameMs(5, 200, [&] { text->SetText(lines[run++ % 2]); });
    OrvaxBench::Report("text/layout", kCharacters, layoutMs * 1000.0, "us");

    // The first component above baked the font and wrote or checked its cache.
    std::vector<double> constructs;
    for (int i = 0; i < 25; ++i) {
        GameObject* owner = space->SpawnObject("Construct");
        auto* timed = new Graphics::TextRenderable();
        constructs.push_back(OrvaxBench::Milliseconds([&] {
            owner->AddComp(timed);
            glFinish();
        }));
        owner->RemoveComp(timed);
        World::GetInstance().DestroyPendingRemovals();
    }
    OrvaxBench::Report("text/construct", 1, OrvaxBench::Median(constructs), "ms");
    World::GetInstance().ClearLevel(true);
    return 0;
}
