// Point equality for the tests' assertions: a failure shows the point found and the one expected.
#pragma once

#include <gtest/gtest.h>

#include "screen/geometry.h"

inline testing::AssertionResult SamePoint(Point actual, Point expected) {
    if (actual.x == expected.x && actual.y == expected.y) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << "," << actual.y << ") where (" << expected.x << "," << expected.y
                                       << ") was expected";
}
