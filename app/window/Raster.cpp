/*
 * Draws triangles into a colour buffer guarded by a nearness buffer of the same size. Resize has
 * to come first to give both their size, Clear resets them for a new picture, and Fill and Blend
 * both go through the Triangle template, which walks the pixels of the clipped bounding box. Only
 * opaque triangles write nearness; see-through ones just test against it.
 */
#include "app/window/Raster.h"

#include <algorithm>
#include <cmath>

void Raster::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the old contents, so Clear is what empties the picture between
    // frames.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    colour_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    nearness_.assign(colour_.size(), 0.0f);
}

void Raster::Clear(uint32_t top, uint32_t bottom) {
    for (int y = 0; y < height_; ++y) {
        const float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
        uint32_t c = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const float a = static_cast<float>((top >> shift) & 0xFF), b = static_cast<float>((bottom >> shift) & 0xFF);
            c |= static_cast<uint32_t>(a + (b - a) * t + 0.5f) << shift;
        }
        std::fill_n(colour_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, c);
    }
    std::fill(nearness_.begin(), nearness_.end(), 0.0f);
}

void Raster::Fill(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb) {
    Triangle<true>(a, b, c, rgb, 1.0f, 0.0f);
}

void Raster::Blend(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb, float alpha, float bias) {
    // The limits matter to the fixed-point blend: alpha above 1 would make the unsigned 256 - a256
    // wrap around.
    if (alpha <= 0) return;
    Triangle<false>(a, b, c, rgb, std::min(alpha, 1.0f), bias);
}

template <bool kOpaque>
void Raster::Triangle(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb, float alpha, float bias) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Dividing by the signed area lets triangles of either winding draw; the negated test also
    // drops NaN areas along with slivers.
    if (!(std::fabs(area) > 1e-6f)) return;
    // Clamping in float before the casts below keeps far-off coordinates from overflowing int.
    const float minX = std::max(0.0f, std::floor(std::min({a.x, b.x, c.x})));
    const float maxX = std::min(static_cast<float>(width_ - 1), std::ceil(std::max({a.x, b.x, c.x})));
    const float minY = std::max(0.0f, std::floor(std::min({a.y, b.y, c.y})));
    const float maxY = std::min(static_cast<float>(height_ - 1), std::ceil(std::max({a.y, b.y, c.y})));
    if (minX > maxX || minY > maxY) return;
    // Nearness (1/depth) is linear across the screen, so it interpolates with the edge weights.
    const float inv = 1.0f / area;
    // Depths must be above zero; 2 and 4 give nearness 0.5 and 0.25.
    const float na = 1.0f / a.depth, nb = 1.0f / b.depth, nc = 1.0f / c.depth;
    const float biasScale = 1.0f + bias;
    const uint32_t sr = (rgb >> 16) & 0xFF, sg = (rgb >> 8) & 0xFF, sb = rgb & 0xFF;
    const uint32_t a256 = static_cast<uint32_t>(alpha * 256.0f);
    const int x0 = static_cast<int>(minX), x1 = static_cast<int>(maxX);
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float px0 = static_cast<float>(x0) + 0.5f;
        // Edge weights at the row's first pixel and their change per pixel.
        float w0 = ((c.x - b.x) * (py - b.y) - (c.y - b.y) * (px0 - b.x)) * inv;
        float w1 = ((a.x - c.x) * (py - c.y) - (a.y - c.y) * (px0 - c.x)) * inv;
        const float d0 = -(c.y - b.y) * inv, d1 = -(a.y - c.y) * inv;
        uint32_t* row = colour_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        float* near = nearness_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = x0; x <= x1; ++x, w0 += d0, w1 += d1) {
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float n = w0 * na + w1 * nb + w2 * nc;
            if constexpr (kOpaque) {
                // At equal nearness the triangle drawn first stays.
                if (n <= near[x]) continue;
                near[x] = n;
                row[x] = 0xFF000000u | rgb;
            } else {
                // The bias counts in the test alone: nearness 0.100 with bias 0.01 is taken as
                // 0.101 and passes a stored 0.1005.
                if (n * biasScale <= near[x]) continue;
                const uint32_t d = row[x];
                // Alpha 0.5 becomes 128, so 200 over 100 gives (100 * 128 + 200 * 128) >> 8 = 150.
                const uint32_t r = (((d >> 16) & 0xFF) * (256 - a256) + sr * a256) >> 8;
                const uint32_t g = (((d >> 8) & 0xFF) * (256 - a256) + sg * a256) >> 8;
                const uint32_t bl = ((d & 0xFF) * (256 - a256) + sb * a256) >> 8;
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
            }
        }
    }
}
