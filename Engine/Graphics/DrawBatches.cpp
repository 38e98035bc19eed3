#include "Graphics/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace Orvax::Graphics {

namespace {

bool RunsBefore(const DrawBatches::Draw& a, const DrawBatches::Draw& b)
{
    // Pointers compare by address through std::less, which is a total order even across objects.
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.program != b.program)
        return std::less<>{}(a.program, b.program);
    if (a.texture != b.texture)
        return std::less<>{}(a.texture, b.texture);
    if (a.component != b.component)
        return std::less<>{}(a.component, b.component);
    return a.order < b.order;
}

}  // namespace

void DrawBatches::Submit(float depth, ShaderProgram* program, Texture* texture, Component* component,
                         DrawCallback callback)
{
    Add(depth, program, texture, component, kNoSprite, callback);
}

void DrawBatches::SubmitSprite(float depth, ShaderProgram* program, Texture* texture, Component* component,
                               const Model* model, const glm::mat4& transform, const glm::mat4* textureTransform)
{
    mSprites.push_back({model, transform, textureTransform});
    Add(depth, program, texture, component, static_cast<std::uint32_t>(mSprites.size() - 1), nullptr);
}

void DrawBatches::Add(float depth, ShaderProgram* program, Texture* texture, Component* component, std::uint32_t sprite,
                      DrawCallback callback)
{
    // A NaN depth would break the sort's ordering; such a sprite has no place on screen anyway.
    if (std::isnan(depth))
        depth = -std::numeric_limits<float>::infinity();
    mDraws.push_back({depth, program, texture, component, static_cast<std::uint32_t>(mDraws.size()), sprite, callback});
}

const std::vector<std::uint32_t>& DrawBatches::RunningOrder()
{
    const auto before = [this](std::uint32_t a, std::uint32_t b) { return RunsBefore(mDraws[a], mDraws[b]); };
    // The order is a permutation of as many draws as there are; if it still runs them in order, it is the order.
    if (mOrder.size() == mDraws.size() && std::is_sorted(mOrder.begin(), mOrder.end(), before))
        return mOrder;
    mOrder.resize(mDraws.size());
    std::iota(mOrder.begin(), mOrder.end(), 0u);
    std::sort(mOrder.begin(), mOrder.end(), before);
    return mOrder;
}

}  // namespace Orvax::Graphics
