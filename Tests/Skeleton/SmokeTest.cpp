/*
 * Passes as soon as it runs, so building the Spine header is all it tests.
 */
#include <gtest/gtest.h>

#include "Skeleton/Spine.h"

TEST(SkeletonSmoke, Builds) { SUCCEED(); }
