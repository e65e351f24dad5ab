#pragma once
// Draws every canvas's graphics back to front: images as filled (or partly filled) rectangles in their
// sprite's colour, labels as text in the DejaVu font, clipped by their masks.

#include <map>
#include <string>
#include <tuple>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;
class Canvas;
class Image;
struct SpriteAsset;
class Label;
struct UiRect;

class UiDrawer {
public:
    explicit UiDrawer(SDL_Renderer* renderer);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    void Draw(int width, int height);
    // One line of text centred on (cx, cy) in renderer pixels from the top-left; `rgba` packed as 0xRRGGBBAA.
    void DrawCenteredText(const std::string& text, int pixels, bool bold, float cx, float cy, unsigned rgba);

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int lastUsedFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, bool, int, unsigned>;  // text, size, bold, wrap, colour

    void DrawImage(Image& image, const UiRect& rect);
    // A sprite as its shape in its colour with its letters over it.
    void DrawIcon(const SpriteAsset& sprite, Color color, const UiRect& rect);
    void DrawLabel(Label& label, const UiRect& rect, float scale);
    // Window pixels per unit of the label's font size.
    static float LabelScale(Label& label, Canvas* canvas, const UiRect& windowRect, float sy);
    TTF_Font* Font(int pixels, bool bold);
    const TextTexture* Text(const std::string& text, int pixels, bool bold, int wrap, unsigned rgba);
    void DropUnusedTexts();

    SDL_Renderer* renderer_;
    int width_ = 0, height_ = 0;
    int frame_ = 0;
    bool fontsReady_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
};
