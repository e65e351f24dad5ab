#pragma once
// The desktop window: steps the engine at the measured frame time (clamped), feeds it mouse input and
// draws the scene and the UI from state after each frame. Game rules are the same as headless.

#include <csignal>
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

private:
    bool Open();
    void HandleEvents(Engine& engine, bool& quit);
    Vec2 ToScreen(int x, int y) const;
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
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    struct Drawers;
    std::unique_ptr<Drawers> drawers_;
};
