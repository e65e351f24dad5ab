#pragma once
// A mart for the prize and cosmetics tests: the mart's managers, the goods catalogue, the shipped hat and
// skin catalogues, the HUD and the player, on a fresh installation that a test can quit and start again
// (Restart) or kill (Kill: nothing more is written). Everything is made from content, as the app does.

#include <memory>
#include <string>

#include "game/hud/CanvasManager.h"
#include "game/hud/HatManager.h"
#include "game/hud/SkinManager.h"
#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Engine.h"
#include "tests/mart/AppTestEnv.h"

class RewardsMart {
public:
    // `extraRoots`: more root objects for the scene, as JSON objects separated by commas.
    explicit RewardsMart(std::string extraRoots = "");
    ~RewardsMart();

    // Builds the scene and runs its first frame.
    void Open();
    // The app quits and starts again on the same installation: a new engine, the files read back.
    void Restart();
    void StepSeconds(double seconds);

    Engine& engine() { return *engine_; }
    AppTestEnv env;
    GameManager* gm = nullptr;
    CanvasManager* hub = nullptr;
    PlayerHumanController* player = nullptr;
    HatManager* hats = nullptr;
    SkinManager* skins = nullptr;

private:
    void Close();
    std::string extraRoots_;
    std::unique_ptr<Engine> engine_;
};
