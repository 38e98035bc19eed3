/*
 * Sets one environment variable to a row of texts and checks how the flag and count readers take
 * each, the empty text included, then unsets it and expects no text at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Environment.h"

using namespace Orvax::Platform;

TEST(Environment, FlagsAndCounts)
{
    struct Case {
        const char* value;
        bool flag;
        std::optional<std::uint64_t> count;
    };
    const Case cases[] = {
        {"1", true, 1},
        {"TRUE", true, std::nullopt},
        {"0", false, 0},
        {"", false, std::nullopt},
        {"120", false, 120},
        {"12x", false, std::nullopt},
        {"-3", false, std::nullopt},
    };
    for (const Case& c : cases) {
        // The last argument lets each row overwrite the value the row before left.
        setenv("ORVAX_TEST_VARIABLE", c.value, 1);
        EXPECT_EQ(EnvFlag("ORVAX_TEST_VARIABLE"), c.flag) << c.value;
        EXPECT_EQ(EnvCount("ORVAX_TEST_VARIABLE"), c.count) << c.value;
    }
    unsetenv("ORVAX_TEST_VARIABLE");
    EXPECT_FALSE(EnvText("ORVAX_TEST_VARIABLE").has_value());
}
