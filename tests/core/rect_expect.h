// A rectangle check that prints both rectangles when they differ.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "screen/geometry.h"

inline void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_TRUE(RectEqual(got, want)) << what << ": (" << got.left << "," << got.top << "," << got.right << "," << got.bottom
                                      << ") want (" << want.left << "," << want.top << "," << want.right << "," << want.bottom
                                      << ")";
}
