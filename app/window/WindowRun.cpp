/*
 * Opens an SDL window and runs the engine in it with fixed steps until the player closes it, a
 * stop is requested or a time limit in game seconds is reached. Each pass of the loop feeds input
 * to the UI and the engine, runs the steps the frame clock says are due, mixes sound for that much
 * game time and then draws only if something may have changed. Two pixel sizes are in play: window
 * pixels for mouse input and renderer pixels for drawing and layout, which differ on high-density
 * screens. A showing video covers the whole picture and takes new presses before the UI sees them.
 */
#include "app/window/WindowRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include "app/window/AudioOut.h"
#include "app/window/FrameClock.h"
#include "app/window/SceneDrawer.h"
#include "app/window/UiDrawer.h"
#include "platform/visuals/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Ui.h"

namespace {
constexpr int kWidth = 540;   // a phone's portrait shape
constexpr int kHeight = 960;
constexpr double kMaxCatchUp = 0.25;  // a stalled frame must not jump game time by more than this
constexpr int kDefaultFrameRate = 60;
}  // namespace

// Groups everything built once the renderer exists, so that resetting one pointer releases it all
// before the renderer goes.
struct WindowRun::Drawers {
    explicit Drawers(SDL_Renderer* r) : scene(r), ui(r) {}
    SceneDrawer scene;
    UiDrawer ui;
    AudioOut sound;
};

// Sets the real clock and sleep that Run uses for all its timing, so replacing both changes its
// pace without touching the loop.
WindowRun::WindowRun(const Options& options) : options_(options) {
    wallClock = [] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); };
    wait = [](double seconds) {
        // Whole milliseconds: the rest is left to the next frame's measurement.
        if (seconds >= 0.001) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    };
}

// The drawers hold textures of the renderer, so they go first, then the renderer, then its window,
// and SDL itself last. The pointers are not cleared on the way, which lets the last test still
// tell whether either was created.
WindowRun::~WindowRun() {
    drawers_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_Quit();
}

// A variable that is set but empty counts as no display.
bool WindowRun::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool WindowRun::Open() {
    // Touch screens give finger events; the mouse events SDL would make from them too are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the window: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow("My Plumbury", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    // No vsync: the frame clock holds frames to the game's target rate itself.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to drawing in software when no accelerated renderer can be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    // Applies to the plain rectangle fills, which would otherwise overwrite what is below them
    // regardless of alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawers_ = std::make_unique<Drawers>(renderer_);
    // Gives the camera its screen size before the first step or picture needs it.
    SizeChanged();
    return true;
}

// Renderer pixels, not window pixels; 0 before the renderer exists.
int WindowRun::DrawWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int WindowRun::DrawHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void WindowRun::SizeChanged() {
    // The game lays out in the renderer's pixels, so text and lines stay sharp on a high-density screen.
    int w = DrawWidth(), h = DrawHeight();
    // An empty size is ignored and the previous one kept, since the UI drawer divides by the
    // camera's screen size.
    if (w > 0 && h > 0) Camera::SetScreenSize(w, h);
}

bool WindowRun::Hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// The game's own target wins, then the refresh rate of the display the window is on, then the
// default when SDL reports none. The display is asked again on each call, so moving the window to
// another one is noticed.
int WindowRun::FrameRateCap(const Engine& engine) const {
    if (engine.TargetFrameRate() > 0) return engine.TargetFrameRate();
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return kDefaultFrameRate;
}

// Returns the game seconds that were run, which can be fewer than the real time spent; 0 when the
// window could not be opened.
double WindowRun::Run(Engine& engine, volatile std::sig_atomic_t& stopRequested) {
    if (!Open()) return 0;
    const double step = engine.FixedStep();
    FrameClock clock(step, kMaxCatchUp);
    // The first reading comes after opening the window and its result is dropped, so no steps are
    // run for it.
    clock.Advance(wallClock());
    double elapsed = 0;
    bool quit = false;
    // Starts true so that a first picture appears even if no step is due yet.
    bool redraw = true;
    // Adding up many steps can end a hair below the limit; the small margin stops that from
    // costing one extra step.
    auto done = [&] { return quit || stopRequested || (options_.seconds && elapsed + 1e-9 >= *options_.seconds); };
    while (!done()) {
        redraw |= HandleEvents(engine, quit);
        if (quit) break;
        const int steps = clock.Advance(wallClock());
        double ran = 0;
        // The end is tested before every step, not just every picture. With a limit of 0.1
        // seconds, steps of 0.02 and 8 of them due, only 5 run.
        for (int i = 0; i < steps && !done(); ++i) {
            // Called once per engine step, so several times before one picture when the loop is
            // catching up.
            if (beforeFrame) beforeFrame();
            engine.Step(step);
            elapsed += step;
            ran += step;
        }
        // Sound follows the game time that ran, not the wall clock, and is mixed even while the
        // window is hidden.
        drawers_->sound.Mix(ran);
        if (Hidden()) {
            // Nothing to show: sleep a step at a time instead of spinning.
            wait(step);
            // A pending redraw stays set through this, so the picture is refreshed once the window
            // shows again.
            continue;
        }
        if (ran > 0 || redraw) {
            Draw(engine);
            SDL_RenderPresent(renderer_);
            redraw = false;
        }
        // The clock is read again because stepping and drawing have used up part of the frame.
        wait(clock.WaitBeforeNextFrame(wallClock(), FrameRateCap(engine)));
    }
    if (!options_.screenshotFile.empty()) {
        // Drawn afresh and not presented, because the contents of SDL's back buffer are undefined
        // after a present.
        Draw(engine);
        if (!SaveScreenshot(options_.screenshotFile)) Log::Error("cannot write the screenshot " + options_.screenshotFile);
    }
    return elapsed;
}

Vec2 WindowRun::ToScreen(int x, int y) const {
    // Window pixels from the top-left to the engine's screen pixels from the bottom-left.
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // With a 540 by 960 window and a 1080 by 1920 screen, (135, 240) becomes (270, 1440). The
    // lower bound of 1 avoids dividing by zero.
    return {static_cast<float>(x) * Camera::ScreenWidth() / std::max(1, w),
            static_cast<float>(h - y) * Camera::ScreenHeight() / std::max(1, h)};
}

Vec2 WindowRun::FingerToScreen(float x, float y) const {
    // Fingers come as shares of the window, from the top-left.
    return {x * Camera::ScreenWidth(), (1.0f - y) * Camera::ScreenHeight()};
}

// Drains all waiting events and returns true when a window event calls for a new picture. Pointer
// and key events do not ask for one, since their effects show after the next engine step.
bool WindowRun::HandleEvents(Engine& engine, bool& quit) {
    bool redraw = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                // Tells a closed window apart from a run ended by the time limit or a stop
                // request.
                closedByPlayer_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SizeChanged();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendApplicationFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendApplicationFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SendApplicationPause(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SendApplicationPause(false);
                redraw = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Events SDL made from a touch are dropped here as well, or a finger would press
                // twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // The video gets the press first, in window pixels, before it is converted for the
                // UI.
                if (VideoCardTakesClick(e.button.x, e.button.y)) break;
                UiEvents::Current().PointerDown(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || AdsSdk::Instance().IsVideoShowing()) break;
                UiEvents::Current().PointerMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // Releases are passed on even during a video, so a press that began before it
                // still gets its end.
                UiEvents::Current().PointerUp(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN: {
                if (fingerDown_) break;  // one finger works the stick and the buttons
                int w = 1, h = 1;
                SDL_GetWindowSize(window_, &w, &h);
                // Finger positions are shares of the window, so they are scaled to window pixels
                // for this test. A finger the video takes is never recorded, and its later moves
                // and release are ignored.
                if (VideoCardTakesClick(static_cast<int>(e.tfinger.x * w), static_cast<int>(e.tfinger.y * h))) break;
                fingerDown_ = true;
                // Remembering which finger it was keeps a second one from moving or ending the
                // first one's press.
                finger_ = e.tfinger.fingerId;
                UiEvents::Current().PointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION:
                if (!fingerDown_ || e.tfinger.fingerId != finger_ || AdsSdk::Instance().IsVideoShowing()) break;
                UiEvents::Current().PointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
                fingerDown_ = false;
                UiEvents::Current().PointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_TEXTINPUT:
                UiEvents::Current().Keyboard().TypeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) UiEvents::Current().Keyboard().Backspace();
                else if (e.key.keysym.sym == SDLK_RETURN) UiEvents::Current().Keyboard().Done();
                else if (e.key.keysym.sym == SDLK_ESCAPE) UiEvents::Current().Keyboard().Cancel();
                break;
            default: break;
        }
    }
    return redraw;
}

// Draws without presenting, so Run can either show the picture or save it. The order matters: the
// UI covers the scene, and the video card covers both.
void WindowRun::Draw(Engine& engine) {
    int w = DrawWidth(), h = DrawHeight();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawers_->scene.Draw(engine, w, h);
    drawers_->ui.Draw(w, h);
    if (AdsSdk::Instance().IsVideoShowing()) DrawVideoCard(w, h);
}

// The one place that decides where the close box is, shared by the click test and the drawing so
// that they agree. The gap to the right and top edges is 0.4 of the box size: a 540 by 960 window
// gives a size of 48.6 at about (472, 19.4).
void WindowRun::VideoCloseBox(int width, int height, float& x, float& y, float& size) {
    size = std::max(24.0f, std::min(width, height) * 0.09f);
    x = width - size * 1.4f;
    y = size * 0.4f;
}

// Takes window pixels. While a video shows, every press is taken, also outside the close box, so
// nothing under the card reacts; only a press inside the box closes it.
bool WindowRun::VideoCardTakesClick(int x, int y) {
    AdsSdk& sdk = AdsSdk::Instance();
    if (!sdk.IsVideoShowing()) return false;
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float bx = 0, by = 0, size = 0;
    VideoCloseBox(w, h, bx, by, size);
    if (x >= bx && x <= bx + size && y >= by && y <= by + size) sdk.CloseVideo();
    return true;
}

void WindowRun::DrawVideoCard(int w, int h) {
    const AdsSdk& sdk = AdsSdk::Instance();
    SDL_SetRenderDrawColor(renderer_, 20, 20, 28, 255);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderFillRect(renderer_, &all);
    // Sizes and offsets follow the shorter side in renderer pixels: at 540 the unit is 27 and the
    // title is 43 pixels high. The floor of 8 keeps text readable in a tiny window.
    const float unit = std::min(w, h) / 20.0f;
    const float cx = w / 2.0f, cy = h / 2.0f;
    const auto px = [unit](float n) { return std::max(8, static_cast<int>(unit * n)); };
    drawers_->ui.DrawCenteredText("Video", px(1.6f), true, cx, cy - unit * 3, 0xFFFFFFFFu);
    drawers_->ui.DrawCenteredText(sdk.VideoPlacement(), px(0.9f), false, cx, cy - unit * 1, 0xB0B8C8FFu);
    // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when no time is left.
    const int left = static_cast<int>(std::ceil(sdk.VideoSecondsLeft()));
    drawers_->ui.DrawCenteredText(std::to_string(left), px(3.0f), true, cx, cy + unit * 2.5f, 0xFFD24DFFu);
    // The close box is laid out in window pixels for the click; the renderer may have more pixels than that.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float bx = 0, by = 0, size = 0;
    VideoCloseBox(ww, wh, bx, by, size);
    // A 540 wide window with a 1080 wide renderer gives 2, so the drawn box lands exactly where
    // clicks are tested.
    const float sx = static_cast<float>(w) / ww, sy = static_cast<float>(h) / wh;
    SDL_FRect box{bx * sx, by * sy, size * sx, size * sy};
    SDL_SetRenderDrawColor(renderer_, 200, 70, 70, 255);
    SDL_RenderFillRectF(renderer_, &box);
    drawers_->ui.DrawCenteredText("X", px(1.2f), true, box.x + box.w / 2, box.y + box.h / 2, 0xFFFFFFFFu);
}

// Reads back what was last drawn, so it must follow Draw with no present in between. Returns false
// when the pixels cannot be read or the file cannot be written.
bool WindowRun::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // On little-endian machines this packed format lies in memory as red, green, blue, alpha, the
    // byte order the PNG writer expects. Rows are tightly packed at four bytes a pixel in both
    // calls.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0) return false;
    return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}
