#pragma once
// What the pipeline knows of one space: its last constructed camera and its renderables in order of
// registration.
#include <vector>

namespace Orvax {
class Space;
}

namespace Orvax::Graphics {

class Camera;
class RenderComp;

struct LayerRecord {
    Space* space = nullptr;
    Camera* camera = nullptr;
    std::vector<RenderComp*> renderables;
};

}  // namespace Orvax::Graphics
