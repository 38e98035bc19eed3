/*
 * Checks colour arithmetic on plain values, with no GL context. Packing to an integer puts alpha
 * in the top byte, while building from one expects red there, so the two are not inverses.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Graphics/Color.h"

using Orvax::Graphics::Color;

TEST(Color, PacksAsArgbWithSaturatedChannels)
{
    struct Case {
        Color color;
        unsigned int packed;
    };
    // Channels are clamped to 0 to 1, then scaled and truncated: 0.5 * 255 = 127.5 gives 0x7F, not
    // 0x80.
    const Case cases[] = {
        {{1.5f, 0.5f, -1.0f, 1.0f}, 0xFFFF7F00u},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
        {{1.0f, 0.0f, 0.0f, 0.5f}, 0x7FFF0000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned int>(c.color), c.packed) << std::hex << c.packed;
}

TEST(Color, ReadsRgbaWithRedInTheTopByte)
{
    const Color c(0xFF804000u);
    EXPECT_FLOAT_EQ(c.GetRed(), 1.0f);
    EXPECT_NEAR(c.GetGreen(), 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(c.GetBlue(), 64.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.GetAlpha(), 0.0f);
}

TEST(Color, ComplementAndClamp)
{
    EXPECT_EQ(!Color(0.25f, 0.5f, 0.75f, 1.0f), Color(0.75f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).Clamped(0.0f, 1.0f), Color(1.0f, 0.0f, 0.5f, 1.0f));
    // NaN must come out as the lower bound.
    EXPECT_EQ(Color(NAN, 0.5f, 0.5f, 0.5f).Clamped(0.0f, 1.0f).GetRed(), 0.0f);
}

TEST(Color, CompoundOperatorsStoreAndReturn)
{
    Color c(0.5f, 0.5f, 0.5f, 1.0f);
    const Color product = (c *= 2.0f);
    EXPECT_EQ(product, Color(1.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_EQ(c, product);
    (c -= Color(0.5f, 0.5f, 0.5f, 1.0f)) += Color(0.0f, 0.25f, 0.0f, 0.0f);
    // Exact equality works because these fractions are exact in binary: green goes 1 - 0.5 + 0.25
    // = 0.75.
    EXPECT_EQ(c, Color(0.5f, 0.75f, 0.5f, 1.0f));
}
