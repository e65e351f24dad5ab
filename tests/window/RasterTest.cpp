// The window's rasterizer: the nearer of two overlapping shapes shows whatever order they come in,
// see-through shapes tint what is behind them without hiding what comes later, and shapes reaching past
// the picture's edges are cut, not wrapped.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/window/Raster.h"

namespace {
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000;

// A square covering the picture from (x0, y0) to (x1, y1) at one depth, as two triangles.
void Square(Raster& r, float x0, float y0, float x1, float y1, float depth, uint32_t rgb) {
    r.Fill({x0, y0, depth}, {x1, y0, depth}, {x1, y1, depth}, rgb);
    r.Fill({x0, y0, depth}, {x1, y1, depth}, {x0, y1, depth}, rgb);
}

class RasterOrder : public ::testing::TestWithParam<bool> {};

TEST_P(RasterOrder, TheNearerShapeShowsWhicheverComesFirst) {
    Raster r;
    r.Resize(16, 16);
    r.Clear(0xFFFFFF, 0xFFFFFF);
    if (GetParam()) {
        Square(r, 0, 0, 16, 16, 5.0f, kRed);
        Square(r, 4, 4, 12, 12, 9.0f, kBlue);
    } else {
        Square(r, 4, 4, 12, 12, 9.0f, kBlue);
        Square(r, 0, 0, 16, 16, 5.0f, kRed);
    }
    EXPECT_EQ(r.At(8, 8) & 0xFFFFFF, kRed);
    EXPECT_EQ(r.At(1, 1) & 0xFFFFFF, kRed);
}
INSTANTIATE_TEST_SUITE_P(Orders, RasterOrder, ::testing::Bool());

TEST(RasterTest, DepthAcrossATriangleFollowsThePerspective) {
    // A floor running away from the eye under a box standing on it halfway: the box hides the floor's far
    // half only.
    Raster r;
    r.Resize(20, 20);
    r.Clear(0xFFFFFF, 0xFFFFFF);
    r.Fill({0, 20, 1.0f}, {20, 20, 1.0f}, {20, 0, 100.0f}, kRed);
    r.Fill({0, 20, 1.0f}, {20, 0, 100.0f}, {0, 0, 100.0f}, kRed);
    Square(r, 0, 0, 20, 20, 10.0f, kBlue);
    EXPECT_EQ(r.At(10, 18) & 0xFFFFFF, kRed);   // the near floor is in front of the box
    EXPECT_EQ(r.At(10, 1) & 0xFFFFFF, kBlue);   // the far floor is behind it
}

TEST(RasterTest, BlendingTintsWithoutHidingWhatComesLater) {
    Raster r;
    r.Resize(8, 8);
    r.Clear(kBlack, kBlack);
    Square(r, 0, 0, 8, 8, 10.0f, 0xFFFFFF);
    r.Blend({0, 0, 5.0f}, {8, 0, 5.0f}, {8, 8, 5.0f}, kBlack, 0.5f);
    r.Blend({0, 0, 5.0f}, {8, 8, 5.0f}, {0, 8, 5.0f}, kBlack, 0.5f);
    const uint32_t half = r.At(6, 2) & 0xFF;  // under one of the two halves only
    EXPECT_GT(half, 0x70u);
    EXPECT_LT(half, 0x90u);
    // Something behind the shadow but nearer than the wall still draws: the shadow kept no depth.
    Square(r, 2, 2, 6, 6, 7.0f, kRed);
    EXPECT_EQ(r.At(4, 4) & 0xFFFFFF, kRed);
    // A see-through shape behind an opaque one does not show.
    r.Blend({0, 0, 50.0f}, {8, 0, 50.0f}, {8, 8, 50.0f}, kBlue, 1.0f);
    EXPECT_EQ(r.At(5, 3) & 0xFFFFFF, kRed);
}

TEST(RasterTest, ShapesPastTheEdgesAreCutAndTheGradientFillsTheRows) {
    Raster r;
    r.Resize(10, 5);
    r.Clear(0x000000, 0x0000FF);
    EXPECT_EQ(r.At(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(r.At(9, 4) & 0xFFFFFF, 0x0000FFu);
    r.Fill({-100, -100, 2}, {300, -100, 2}, {-100, 300, 2}, kRed);
    EXPECT_EQ(r.At(0, 0) & 0xFFFFFF, kRed);
    EXPECT_EQ(r.At(9, 4) & 0xFFFFFF, kRed);
    // A shape wholly outside touches nothing.
    r.Fill({20, 20, 1}, {30, 20, 1}, {30, 30, 1}, kBlue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(r.At(x, y) & 0xFFFFFF, kRed);
}
}  // namespace
