#pragma once
// The manage menu: one row per regular mart (fourteen, placed in the editor) with its completion, lock
// state and idle income, collected every three hours, one and a half times with a coupon or a video.
// The HUD hub makes it on first use and afterwards only shows it; it also opens with a welcome-back title
// when a mart starts with income to collect. The first showing scrolls to the best income and offers the
// one-and-a-half option on that row alone.

#include <array>
#include <string>
#include <vector>

#include "game/hud/MenuController.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Math.h"

class Label;
class ManageMenuHolder;
class PlayerHumanController;
class ScrollView;

class ManageMenuController : public MenuController {
    PLUMBURY_COMPONENT(ManageMenuController, MenuController)
public:
    // One regular mart's row: its scene and title; row N opens with the van of mart N - 1.
    struct MartRow {
        MySceneType scene;
        const char* title;
    };
    static const MartRow kMarts[14];
    static constexpr float kScrollDelay = 0.2f;
    static constexpr float kScrollSeconds = 0.5f;

    // Editor-set
    Handle<Label> titleTMP;
    std::array<Handle<ManageMenuHolder>, 14> martHolders;  // mart1Holder .. mart14Holder, in mart order
    Handle<ScrollView> scrollRect;
    Handle<ManageMenuHolder> martHalHolder;  // a row nothing fills
    Handle<GameObject> manageMenuTitleHolderObj, welcomeBackTitleHolderObj;

    // State
    float scrollValue = 0;
    Vec2 scrollPosValue;
    std::vector<Handle<ManageMenuHolder>> martHolderList;  // every row under the menu, after the first refresh
    int watchedNumberOfAds = 0;  // rewards taken since the menu was last shown
    Handle<PlayerHumanController> playerInstance;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void ShowMenu() override;
    void UpdateButtons();
    void ChangeTitleToWelcomeBack();
    void IncreaseWatchAds();
    void ShowHighestIncome();
    void OnPressCloseButton();

    // The row's lock instruction: "Unlock <previous mart> Van"; empty for the first mart.
    static std::string LockInstruction(int martNumber);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
};
