#pragma once
// The desktop window: steps the engine at the same fixed step as headless runs, as many steps as the wall
// clock says have passed (see FrameClock), feeds it mouse and touch input, and draws the scene and the UI
// once per displayed frame, held to the game's target frame rate. Game rules are the same as headless.

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/Math.h"

class Engine;
struct SDL_Window;
struct SDL_Renderer;

class WindowRun {
public:
    explicit WindowRun(const Options& options);
    ~WindowRun();

    // A display is there to open a window on.
    static bool DisplayAvailable();

    // Runs until the window closes, the stop flag is set or --seconds of game time have passed; returns the
    // seconds of unscaled game time that ran.
    double Run(Engine& engine, volatile std::sig_atomic_t& stopRequested);
    // The player closed the window (rather than --seconds running out).
    bool ClosedByPlayer() const { return closedByPlayer_; }
    // Called before every step (the scripted player's finger).
    std::function<void()> beforeFrame;
    // The wall clock in seconds and a wait of so many seconds; tests put in their own to run without time.
    std::function<double()> wallClock;
    std::function<void(double)> wait;
    // Where the window lays out and draws (renderer pixels), for tests that look at the picture.
    int DrawWidth() const;
    int DrawHeight() const;

private:
    bool Open();
    // Handles what happened since the last frame; true when the picture must be drawn again.
    bool HandleEvents(Engine& engine, bool& quit);
    void SizeChanged();
    bool Hidden() const;
    int FrameRateCap(const Engine& engine) const;
    Vec2 ToScreen(int x, int y) const;
    Vec2 FingerToScreen(float x, float y) const;
    void Draw(Engine& engine);
    // The rewarded video stand-in: a full-screen card with the seconds left and a close box.
    void DrawVideoCard(int width, int height);
    // The card's close box, in a space `width` x `height` from the top-left.
    static void VideoCloseBox(int width, int height, float& x, float& y, float& size);
    // A click while the card is up goes to the card, never to the game under it.
    bool VideoCardTakesClick(int x, int y);
    bool SaveScreenshot(const std::string& path);

    Options options_;
    bool closedByPlayer_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // the finger that works the pointer; others are ignored
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    struct Drawers;
    std::unique_ptr<Drawers> drawers_;
};
