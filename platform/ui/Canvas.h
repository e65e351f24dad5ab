#pragma once
// A surface that holds UI: over the screen (overlay, or drawn by a camera) or placed in the world. The
// topmost canvas of a hierarchy decides the render mode; a canvas below it only takes its own sort order
// when it overrides sorting, and hides its subtree when disabled.
//
// Screen-space canvases live in pixel space: their root sits at the screen's centre scaled by the scale
// factor, so world x and y of everything on them are screen pixels (from the bottom-left, as Camera's
// screen points), and pointer rays run straight along +z. World-space canvases are placed by their
// Transform and hit through their world camera, or the main camera when none is set.

#include "platform/visuals/Camera.h"
#include "platform/ui/UiBehaviour.h"

class Canvas : public UiBehaviour {
    PLUMBURY_COMPONENT(Canvas, UiBehaviour)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Order between canvases of one kind; higher draws and takes pointers on top. Overlay canvases are
    // above camera and world ones whatever their order. Read on root canvases and on nested ones that
    // override sorting; equal orders fall back to hierarchy order (later on top).
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Pixels per canvas unit on screen-space canvases, used when referenceResolution is not set.
    float scaleFactor = 1;
    // When both are above 0 the scale factor follows the screen: 1 at this resolution, blending width
    // (matchWidthOrHeight 0) and height (1) in log space, so a 1080x1920 layout fits any phone.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    // The camera that draws a ScreenSpaceCamera canvas, or looks at a WorldSpace one.
    Handle<Camera> worldCamera;
    float planeDistance = 100;  // world units in front of the camera, for drawing a ScreenSpaceCamera canvas
    // Whether pointers hit this canvas's graphics at all; a world-space label over a mat turns it off so
    // that it never takes a touch meant for the floor.
    bool raycastEnabled = true;

    // Mode and scale
    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    RenderMode EffectiveRenderMode() const;  // the root's
    bool IsScreenSpace() const { return EffectiveRenderMode() != RenderMode::WorldSpace; }
    // Pixels per canvas unit (the root's), 1 on world-space canvases.
    float ScaleFactor() const;
    // The order this canvas draws at: its own when it is a root or overrides sorting, else its parent's.
    int EffectiveSortingOrder() const;

    // Cameras and rays
    // The camera pointer events see this canvas through: null on overlay canvases, the world camera on
    // camera canvases (null when unset), the world camera or else the main camera on world-space ones.
    Camera* EventCamera() const;
    // The pointer ray through a screen point; bothWays says the ray may be followed backwards (screen
    // space). False when a world-space canvas has no camera to look through. `mainCamera` spares the
    // scene walk of Camera::Main() when the caller already has it (null: look it up when needed).
    bool ScreenRay(Vec2 screen, Ray& ray, bool& bothWays, Camera* mainCamera = nullptr) const;
    // A world point on this canvas, seen on screen (pixels from the bottom-left).
    Vec2 WorldToScreenPoint(Vec3 world) const;

    // Root placement
    // The size of a screen-space root in canvas units: the screen divided by the scale factor.
    Vec2 ScreenSizeInUnits() const;
    // Puts a screen-space root at the screen's centre, unrotated, scaled by the scale factor.
    void PlaceScreenRoot();

    void Fields(FieldVisitor& v) override;

    // Whether what a root canvas's layout depends on (screen-space or not, its size in units, its scale)
    // changed since the last call; the UI system asks once per layout pass.
    bool TakeLayoutKey();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayoutKey {
        bool screen = false;
        Vec2 size;
        float scale = 0;
        int width = 0, height = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey_{};
    bool hasLayoutKey_ = false;
};

PLUMBURY_ENUM_NAMES(Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
