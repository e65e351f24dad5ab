#pragma once
// A small software rasterizer with a depth buffer: flat-coloured triangles in window pixels, nearest wins,
// and see-through ones blended over what is drawn without hiding what comes after. The scene is drawn
// into it and handed to the window's renderer as one picture, so overlapping shapes at any size (a floor
// that reaches behind the camera, a good inside a shelf) come out right whatever order they are given in.

#include <cstddef>
#include <cstdint>
#include <vector>

struct RasterPoint {
    float x, y;   // window pixels from the top-left
    float depth;  // distance in front of the camera, > 0
};

class Raster {
public:
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the picture with a vertical gradient from `top` to `bottom` (0xAARRGGBB) and empties the depth.
    void Clear(uint32_t top, uint32_t bottom);
    // An opaque triangle: drawn where it is nearer than what is there, and kept as the nearest.
    void Fill(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb);
    // A see-through triangle (`alpha` 0 to 1), drawn where nothing opaque is nearer; `bias` lets it lie on a
    // surface (a shadow on the floor) without fighting it.
    void Blend(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb, float alpha,
               float bias = 0);

    const uint32_t* Pixels() const { return colour_.data(); }
    uint32_t At(int x, int y) const { return colour_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }

private:
    template <bool kOpaque>
    void Triangle(const RasterPoint& a, const RasterPoint& b, const RasterPoint& c, uint32_t rgb, float alpha, float bias);

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> colour_;
    std::vector<float> nearness_;  // 1 / depth; 0 is empty
};
