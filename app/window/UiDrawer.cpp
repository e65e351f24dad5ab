/*
 * Turns the current UI draw list into SDL render calls, one graphic at a time in list order,
 * converting bottom-up engine rectangles into top-down window pixels. Images become coloured
 * geometry or sprite icons, while labels and icon letters go through one cache of rendered text
 * textures. That cache rests on a second one of opened fonts, keyed by pixel size and weight. Draw
 * stamps each frame with a counter, and cached texts carry the stamp of their last use so that
 * stale ones can be dropped at the end of the frame. Draw also stores the picture height that the
 * drawing helpers use to flip y, so it must run before them.
 */
#include "app/window/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/window/ColorBytes.h"
#include "platform/scenes/Assets.h"
#include "platform/visuals/Camera.h"
#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

namespace {
const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A threshold for starting a clean-up, not a hard cap: texts used in recent frames stay even when
// there are more than this.
constexpr size_t kTextCacheLimit = 512;

// Packs to 0xRRGGBBAA, the layout Text unpacks again with shifts. Bytes FF, 80, 00 and alpha FF
// give 0xFF8000FF. The packed value is part of the text cache key, so any colour or alpha change
// makes a separate texture.
unsigned Pack(Color c) {
    return (unsigned(ColorByte(c.r)) << 24) | (unsigned(ColorByte(c.g)) << 16) | (unsigned(ColorByte(c.b)) << 8) |
           unsigned(ColorByte(c.a));
}

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* renderer) : renderer_(renderer) {
    fontsReady_ = TTF_WasInit() || TTF_Init() == 0;
    if (!fontsReady_) Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

// Textures belong to the renderer, so this must run while the renderer still exists. Fonts are
// closed before TTF_Quit because SDL_ttf cannot close them afterwards.
UiDrawer::~UiDrawer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    // A font that failed to open is stored as null, hence the check.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (fontsReady_) TTF_Quit();
}

void UiDrawer::Draw(int width, int height) {
    width_ = width;
    height_ = height;
    ++frame_;
    UiDrawList list = UiEvents::Current().DrawList();
    // The UI lays out in the engine's screen size; the window may differ.
    float sx = static_cast<float>(width) / static_cast<float>(Camera::ScreenWidth());
    // Both scales come from the same ratio of window to engine size: a 1080 pixel wide window over
    // a 540 wide engine screen gives sx = 2.
    float sy = static_cast<float>(height) / static_cast<float>(Camera::ScreenHeight());
    auto toWindow = [&](UiRect r) {
        return UiRect{{r.min.x * sx, r.min.y * sy}, {r.max.x * sx, r.max.y * sy}};
    };
    for (const UiDrawItem& item : list.items) {
        Graphic* g = item.graphic;
        // Entries without a graphic are skipped before anything is read through the pointer.
        if (!g) continue;
        // Clip to the innermost mask and each of its parents.
        bool clipped = false;
        SDL_Rect clip{0, 0, width, height};
        // Masks form a chain through their parent index, and a negative index ends it. The clip
        // starts as the whole window and shrinks with each mask, so the order of the walk does not
        // change the result.
        for (int m = item.mask; m >= 0; m = list.masks[static_cast<size_t>(m)].parent) {
            RectMask* mask = list.masks[static_cast<size_t>(m)].mask;
            // An entry whose mask is null clips nothing itself, but the walk still goes on to its
            // parents.
            if (!mask) continue;
            UiRect r = toWindow(mask->rectTransform().ScreenRect());
            // SDL wants the top-left corner with y growing downwards, so the top edge is the
            // height minus the rectangle's upper edge. With height 960 and a mask from y 100 to
            // 150, the clip starts at 810 and is 50 tall.
            SDL_Rect mr{static_cast<int>(r.min.x), static_cast<int>(height - r.max.y), static_cast<int>(r.Width()),
                        static_cast<int>(r.Height())};
            SDL_IntersectRect(&clip, &mr, &clip);
            clipped = true;
        }
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
        UiRect rect = toWindow(g->rectTransform().ScreenRect());
        if (auto* image = dynamic_cast<Image*>(g)) DrawImage(*image, rect);
        else if (auto* label = dynamic_cast<Label*>(g)) DrawLabel(*label, rect, LabelScale(*label, item.canvas, rect, sy));
        // The clip rectangle is renderer state, so it is lifted after each masked item; otherwise
        // the next unmasked one would be cut by it.
        if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // Runs after the last item, when no pointer returned by Text is still in use.
    DropUnusedTexts();
}

// Takes a rectangle in window pixels with y growing upwards. A sprite that is missing or fails to
// load leaves the image's own colour, drawn as a plain rectangle.
void UiDrawer::DrawImage(Image& image, const UiRect& rect) {
    Color color = image.DrawColor();
    const SpriteAsset* sprite = nullptr;
    if (!image.sprite.Empty()) {
        AssetLoad load = Assets::Load(image.sprite.address);
        if (load.Succeeded() && load.asset && load.asset->Sprite()) {
            sprite = load.asset->Sprite();
            // The sprite's colour tints the image's colour, so either one's alpha can fade the
            // result out, and the test below sees the product.
            color = color * sprite->color;
        }
    }
    if (color.a <= 0.001f) return;
    // Filled images skip the icon even when they have a sprite: they take only its colour and are
    // drawn as a partial shape.
    if (sprite && image.type != Image::Type::Filled) {
        DrawIcon(*sprite, color, rect);
        return;
    }
    float fill = image.type == Image::Type::Filled ? std::clamp(image.FillAmount(), 0.0f, 1.0f) : 1.0f;
    if (fill <= 0) return;
    SDL_Color c{ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    float x0 = rect.min.x, x1 = rect.max.x;
    float top = static_cast<float>(height_) - rect.max.y, bottom = static_cast<float>(height_) - rect.min.y;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Appends four corners and two triangles sharing the first and third of them. Indices are
    // offset by the vertices already present.
    auto quad = [&](float ax, float ay, float bx, float by) {
        int base = static_cast<int>(v.size());
        v.push_back({{ax, ay}, c, {0, 0}});
        v.push_back({{bx, ay}, c, {0, 0}});
        v.push_back({{bx, by}, c, {0, 0}});
        v.push_back({{ax, by}, c, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    };
    // A full fill is a rectangle whatever its method, so a radial image covers its corners only at
    // 1; below that it is a slice of the ellipse inside the rectangle.
    if (fill >= 1.0f || image.type != Image::Type::Filled) {
        quad(x0, top, x1, bottom);
    } else if (image.fillMethod == Image::FillMethod::Horizontal) {
        // Origin 0 grows from the left edge, any other from the right. Between x 100 and 300 a
        // fill of 0.25 covers 100 to 150, or 250 to 300 from the other side.
        if (image.fillOrigin == 0) quad(x0, top, x0 + (x1 - x0) * fill, bottom);
        else quad(x1 - (x1 - x0) * fill, top, x1, bottom);
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        // Origin 0 grows upwards from the bottom. Window y grows downwards, so with top 10 and
        // bottom 110 a fill of 0.25 covers 85 to 110.
        if (image.fillOrigin == 0) quad(x0, bottom - (bottom - top) * fill, x1, bottom);
        else quad(x0, top, x1, top + (bottom - top) * fill);
    } else {
        // Radial fills as a fan from the centre, starting at the top and turning clockwise.
        float cx = (x0 + x1) / 2, cy = (top + bottom) / 2, rx = (x1 - x0) / 2, ry = (bottom - top) / 2;
        const int steps = 48;
        // The number of slices follows the fill, so the curve stays equally smooth: a quarter
        // takes 12 of the 48, and a sliver still gets one.
        int n = std::max(1, static_cast<int>(std::ceil(steps * fill)));
        v.push_back({{cx, cy}, c, {0, 0}});
        for (int i = 0; i <= n; ++i) {
            float a = 2 * kPi * fill * static_cast<float>(i) / static_cast<float>(n);
            // Negating the angle mirrors the sweep about the vertical axis, so the fill still
            // starts at the top but turns the other way.
            if (!image.fillClockwise) a = -a;
            v.push_back({{cx + std::sin(a) * rx, cy - std::cos(a) * ry}, c, {0, 0}});
        }
        // Vertex 0 is the centre and the n + 1 rim points follow it, so i + 1 reaches the last rim
        // point at most and the fan stays open.
        for (int i = 1; i <= n; ++i) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// On screen-space canvases, and without a canvas, text follows the vertical window scale only,
// times the canvas factor if there is one. A world label 2 units wide and 1 tall that covers 100
// by 40 pixels gives 50 and 40, and the larger, 50, is used.
float UiDrawer::LabelScale(Label& label, Canvas* canvas, const UiRect& windowRect, float sy) {
    if (!canvas || canvas->IsScreenSpace()) return sy * (canvas ? canvas->ScaleFactor() : 1.0f);
    // A world canvas's text is as large as its rectangle is on screen: window pixels per local unit, along
    // the side the camera foreshortens least.
    const UiRect local = label.rectTransform().Rect();
    // Stays 0 when both local sides are nearly zero, which avoids the division; DrawLabel then
    // clamps the text to its smallest size.
    float scale = 0;
    if (local.Width() > 1e-6f) scale = std::max(scale, windowRect.Width() / local.Width());
    if (local.Height() > 1e-6f) scale = std::max(scale, windowRect.Height() / local.Height());
    return scale;
}

namespace {
// The outline of an icon shape around the origin, in a box from -1 to 1, clockwise on screen from the top.
std::vector<Vec2> IconOutline(IconShape shape) {
    std::vector<Vec2> pts;
    // Spaces n points evenly on a circle. Angles run from the top because y grows downwards here,
    // which is why the cosine is negated.
    auto ring = [&](int n, float radius, float turn) {
        for (int i = 0; i < n; ++i) {
            float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            pts.push_back({std::sin(a) * radius, -std::cos(a) * radius});
        }
    };
    switch (shape) {
        case IconShape::Circle: ring(32, 1.0f, 0); break;
        case IconShape::Square: pts = {{-0.9f, -0.9f}, {0.9f, -0.9f}, {0.9f, 0.9f}, {-0.9f, 0.9f}}; break;
        case IconShape::Diamond: pts = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; break;
        // The turn of 30 degrees puts flat edges at the top and bottom and corners at the left and
        // right.
        case IconShape::Hexagon: ring(6, 1.0f, kPi / 6); break;
        case IconShape::Star:
            // Ten points 36 degrees apart alternate between the tips at radius 1 and the notches
            // at 0.55, starting with a tip at the top.
            for (int i = 0; i < 10; ++i) {
                float a = kPi * static_cast<float>(i) / 5.0f, r = (i % 2) ? 0.55f : 1.0f;
                pts.push_back({std::sin(a) * r, -std::cos(a) * r});
            }
            break;
        case IconShape::Drop:
            // A point on top, round below.
            pts.push_back({0, -1});
            // The arc covers 270 degrees around (0, 0.28), from the upper right through the bottom
            // to the upper left. Its lowest point is 0.28 + 0.72 = 1, the edge of the box, and the
            // straight sides run from its ends to the tip.
            for (int i = 0; i <= 20; ++i) {
                float a = -kPi / 4 + 1.5f * kPi * static_cast<float>(i) / 20.0f;
                pts.push_back({std::cos(a) * 0.72f, 0.28f + std::sin(a) * 0.72f});
            }
            break;
        case IconShape::Shield:
            pts = {{-0.85f, -0.9f}, {0.85f, -0.9f}, {0.85f, 0.15f}, {0.5f, 0.65f}, {0, 1}, {-0.5f, 0.65f}, {-0.85f, 0.15f}};
            break;
        case IconShape::Rounded:
        default:
            for (int corner = 0; corner < 4; ++corner) {
                const float cx = (corner == 1 || corner == 2) ? 0.6f : -0.6f, cy = corner >= 2 ? 0.6f : -0.6f;
                for (int i = 0; i <= 6; ++i) {
                    float a = kPi / 2 * static_cast<float>(corner) - kPi / 2 + kPi / 2 * static_cast<float>(i) / 6.0f;
                    pts.push_back({cx + std::cos(a) * 0.35f, cy + std::sin(a) * 0.35f});
                }
            }
            break;
    }
    return pts;
}
}  // namespace

void UiDrawer::DrawIcon(const SpriteAsset& sprite, Color color, const UiRect& rect) {
    // A square icon in the middle of its rectangle: a dark rim, the shape in the sprite's colour, and its
    // letters, light on dark colours and dark on light ones.
    const float size = std::min(rect.Width(), rect.Height());
    if (size < 1) return;
    const float cx = (rect.min.x + rect.max.x) / 2;
    const float cy = static_cast<float>(height_) - (rect.min.y + rect.max.y) / 2;
    const std::vector<Vec2> outline = IconOutline(sprite.shape);
    // Triangles from the centre to each outline edge fill the shape, which works only while every
    // outline point can be seen from the centre. A new outline must keep to that, as the star
    // does.
    auto fan = [&](float radius, Color c) {
        SDL_Color sc{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        v.push_back({{cx, cy}, sc, {0, 0}});
        for (Vec2 p : outline) v.push_back({{cx + p.x * radius, cy + p.y * radius}, sc, {0, 0}});
        const int n = static_cast<int>(outline.size());
        for (int i = 0; i < n; ++i) {
            idx.push_back(0);
            idx.push_back(1 + i);
            // The modulo joins the last outline point back to the first: with four points the
            // final triangle uses 0, 4 and 1.
            idx.push_back(1 + (i + 1) % n);
        }
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    };
    fan(size / 2, {color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a});
    // The smaller shape goes over the darker one and leaves the rim. A 50 pixel icon has radii 25
    // and 21.5, so the rim is about 3.5 pixels.
    fan(size / 2 * 0.86f, color);
    if (sprite.icon.empty() || size < 14) return;
    // Weighted brightness picks the ink: (1, 0.85, 0.2) gives about 0.82 and dark letters, while
    // (0.2, 0.4, 0.9) gives about 0.4 and white ones.
    const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const unsigned alpha = ColorByte(color.a);
    const unsigned ink = luma > 0.6f ? (0x2A2A2A00u | alpha) : (0xFFFFFF00u | alpha);
    const int pixels = std::max(8, static_cast<int>(size * (sprite.icon.size() > 1 ? 0.38f : 0.5f)));
    DrawCenteredText(sprite.icon, pixels, true, cx, cy, ink);
}

void UiDrawer::DrawLabel(Label& label, const UiRect& rect, float scale) {
    std::string text = label.PlainText();
    if (text.empty()) return;
    Color color = label.DrawColor();
    if (color.a <= 0.001f) return;
    // The clamp keeps very small or close-up labels at a size that can be rendered, and rounding
    // keeps the number of distinct fonts and textures down.
    int pixels = std::clamp(static_cast<int>(std::lround(label.fontSize * scale)), 6, 160);
    bool bold = label.fontStyle == Label::FontStyle::Bold || label.fontStyle == Label::FontStyle::BoldItalic;
    // Lines break between words; a single word too wide for its box stays whole rather than split.
    const bool words = text.find(' ') != std::string::npos;
    // Zero means a single unwrapped line. Otherwise the width is at least 1, because Text reads 0
    // as no wrapping.
    int wrap = label.wordWrap && words ? std::max(1, static_cast<int>(rect.Width())) : 0;
    const TextTexture* t = Text(text, pixels, bold, wrap, Pack(color));
    if (!t) return;
    float x0 = rect.min.x, top = static_cast<float>(height_) - rect.max.y;
    float w = rect.Width(), h = rect.Height();
    // The alignment counts row by row through a three by three grid: the remainder picks left,
    // centre or right and the quotient picks top, middle or bottom. A value of 5 gives right and
    // middle.
    int a = static_cast<int>(label.alignment);
    float fx = (a % 3 == 0) ? 0 : (a % 3 == 1) ? (w - t->w) / 2 : (w - t->w);
    float fy = (a / 3 == 0) ? 0 : (a / 3 == 1) ? (h - t->h) / 2 : (h - t->h);
    // Whole pixels: a fractional place would make the renderer resample the glyphs and blur or drop a row.
    SDL_Rect dst{static_cast<int>(std::lround(x0 + fx)), static_cast<int>(std::lround(top + fy)), t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

void UiDrawer::DrawCenteredText(const std::string& text, int pixels, bool bold, float cx, float cy, unsigned rgba) {
    const TextTexture* t = Text(text, pixels, bold, 0, rgba);
    if (!t) return;
    SDL_Rect dst{static_cast<int>(std::lround(cx - t->w / 2.0f)), static_cast<int>(std::lround(cy - t->h / 2.0f)), t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

// Opens each size and weight once. A failure is stored as null too, so it is logged once per pair
// rather than on every frame.
TTF_Font* UiDrawer::Font(int pixels, bool bold) {
    if (!fontsReady_) return nullptr;
    auto key = std::make_pair(pixels, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixels);
    if (!f) Log::Error(std::string("cannot open the font: ") + TTF_GetError());
    fonts_[key] = f;
    return f;
}

// Returns a cached texture, or renders and stores a new one; null means nothing can be drawn. The
// cache keeps ownership. Map entries do not move when others are added, so the pointer stays good
// until DropUnusedTexts erases the entry.
const UiDrawer::TextTexture* UiDrawer::Text(const std::string& text, int pixels, bool bold, int wrap, unsigned rgba) {
    TextKey key{text, pixels, bold, wrap, rgba};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Marking the use here keeps a text that is drawn every frame out of the clean-up.
        it->second.lastUsedFrame = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixels, bold);
    if (!font) return nullptr;
    SDL_Color c{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                static_cast<Uint8>(rgba)};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!s) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    t.w = s->w;
    t.h = s->h;
    t.lastUsedFrame = frame_;
    SDL_FreeSurface(s);
    // A failed render is not stored, so the next request for the same text tries again.
    if (!t.texture) return nullptr;
    return &texts_.emplace(key, t).first->second;
}

void UiDrawer::DropUnusedTexts() {
    // Count-up labels make a new text every frame; textures not drawn lately go.
    if (texts_.size() < kTextCacheLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Texts used in this frame or the two before it survive: at frame 100, those last used at
        // 97 or earlier go.
        if (it->second.lastUsedFrame < frame_ - 2) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}
