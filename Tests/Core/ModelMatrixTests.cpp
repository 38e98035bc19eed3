// An object's model matrix is glm's translate * rotate * scale of its world transform, bit for
// bit: signed zeros, tiny and huge values, and values that are not finite included.
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Core/GameObject.h"

using namespace Orvax;

namespace {
glm::mat4 Glm(const glm::vec3& p, float r, const glm::vec3& s)
{
    return glm::translate(glm::mat4(1.0f), p) * glm::rotate(glm::mat4(1.0f), r, glm::vec3(0.0f, 0.0f, 1.0f)) *
           glm::scale(glm::mat4(1.0f), s);
}
}  // namespace

TEST(ModelMatrix, EqualsGlmsCompositionBitForBit)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, -0.0f, 1.0f, -2.5f, 1e-45f, -3e-39f, 7e37f, inf, nan};
    const float rotations[] = {0.0f, -0.0f, 1e-30f, 0.7f, -2.0f, 1.5707964f, 3.1415927f, 1e6f, -inf, nan};
    GameObject object;
    std::size_t differing = 0, compared = 0;
    for (float px : values)
        for (float py : values)
            for (float r : rotations)
                for (float sx : values)
                    for (float sy : values)
                        for (float shared : values) {  // both the remaining position and scale
                            const glm::vec3 p(px, py, shared), s(sx, sy, -shared);
                            object.SetLocalTransform(p, r, s);
                            const glm::mat4 expected = Glm(p, r, s);
                            const glm::mat4 model = object.ModelMatrix();
                            differing += std::memcmp(&model, &expected, sizeof(glm::mat4)) != 0;
                            ++compared;
                        }
    EXPECT_EQ(differing, 0u) << "of " << compared;
}
