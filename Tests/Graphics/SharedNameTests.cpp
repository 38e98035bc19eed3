#include <gtest/gtest.h>

#include <string>

#include "Graphics/SharedName.h"

using Orvax::Graphics::SharedName;

// Sprites naming one image share one copy of the name, and the copy goes with its last holder.
TEST(SharedName, HoldersOfOneTextShareOneCopyUntilTheLastLetsGo)
{
    const std::size_t before = SharedName::DistinctCount();
    {
        SharedName a = "Textures\\shared-name-test.png";
        SharedName b = std::string("Textures\\shared-name-test.png");
        SharedName c = b;
        EXPECT_EQ(SharedName::DistinctCount(), before + 1);
        EXPECT_EQ(a.c_str(), b.c_str());
        EXPECT_EQ(a, c);
        b = "Textures\\other-name-test.png";
        EXPECT_EQ(SharedName::DistinctCount(), before + 2);
        EXPECT_STREQ(a.c_str(), "Textures\\shared-name-test.png");
        EXPECT_STREQ(b.c_str(), "Textures\\other-name-test.png");
        // A name given its own text, or a holder of it, keeps it.
        a = a.c_str();
        c = a;
        EXPECT_STREQ(c.c_str(), "Textures\\shared-name-test.png");
    }
    EXPECT_EQ(SharedName::DistinctCount(), before);
}

TEST(SharedName, NoTextIsTheEmptyText)
{
    SharedName none = static_cast<const char*>(nullptr);
    SharedName empty = "";
    EXPECT_TRUE(none.empty());
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_EQ(none, empty);
    EXPECT_EQ(empty, std::string());
}
