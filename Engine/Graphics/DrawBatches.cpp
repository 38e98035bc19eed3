#include "Graphics/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace Orvax::Graphics {

namespace {

// Whether draw i runs before draw j; the submission order (their indices) settles what the keys leave open.
bool RunsBefore(const std::vector<DrawBatches::Draw>& draws, std::uint32_t i, std::uint32_t j)
{
    const DrawBatches::Draw& a = draws[i];
    const DrawBatches::Draw& b = draws[j];
    // Pointers compare by address through std::less, which is a total order even across objects.
    if (a.depth != b.depth)
        return a.depth < b.depth;
    if (a.program != b.program)
        return std::less<>{}(a.program, b.program);
    if (a.texture != b.texture)
        return std::less<>{}(a.texture, b.texture);
    if (a.component != b.component)
        return std::less<>{}(a.component, b.component);
    return i < j;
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
    mDraws.push_back({depth, sprite, program, texture, component, callback});
}

void DrawBatches::Reserve(std::size_t draws)
{
    mDraws.reserve(draws);
    mSprites.reserve(draws);
}

const std::vector<std::uint32_t>& DrawBatches::RunningOrder()
{
    const auto before = [this](std::uint32_t i, std::uint32_t j) { return RunsBefore(mDraws, i, j); };
    // The order is a permutation of as many draws as there are; if it still runs them in order, it is the order.
    if (mOrder.size() == mDraws.size() && std::is_sorted(mOrder.begin(), mOrder.end(), before))
        return mOrder;
    mOrder.resize(mDraws.size());
    std::iota(mOrder.begin(), mOrder.end(), 0u);
    std::sort(mOrder.begin(), mOrder.end(), before);
    return mOrder;
}

}  // namespace Orvax::Graphics
