// The shipped first mart as a new player meets it: walking up the walkway from the start picks up the cash
// on the floor, and that cash pays the first plot, the tomato shelf and the first desk, which brings the
// first customer. Guards against a layout that puts the cash out of reach, a first steps' price the cash
// on the floor cannot pay, or mats that stand where the player cannot get.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/mart/GameManager.h"
#include "game/mart/StartOrder.h"
#include "game/people/CustomerManager.h"
#include "game/people/Joystick.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/MatActivateController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "tests/mart/AppTestEnv.h"

namespace {

class Store1Play : public ::testing::Test {
protected:
    void SetUp() override {
        ApplyStartOrder(engine);
        Scenes::LoadScene("Store1");
        ASSERT_TRUE(engine.StepUntil([] { return Scenes::ActiveSceneName() == "Store1"; }, 600));
        engine.Step();
        GameManager* gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        player = gm->playerHumanInstance.Get();
        ASSERT_NE(player, nullptr);
        stick = dynamic_cast<Joystick*>(player->joystick.Get());
        ASSERT_NE(stick, nullptr);
    }
    void TearDown() override { GameManager::instance.Reset(); }

    MatActivateController* Mat(const std::string& station) {
        GameObject* root = engine.ActiveScene().Find("ProgressManager");
        Transform* t = root ? root->transform.Find(station + "_MatActivate") : nullptr;
        return t ? t->gameObject().GetComponent<MatActivateController>() : nullptr;
    }
    // Holds the joystick toward `target` until the player is within `within` of it.
    bool WalkTo(Vec3 target, float within = 0.3f, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            Vec3 to = target - player->transform().Position();
            to.y = 0;
            if (to.Length() <= within) {
                stick->SetScriptedInput({}, false);
                return true;
            }
            const Vec3 d = to.Normalized();
            const float theta = player->rotateControlBy * 3.14159265358979f / 180.0f;
            stick->SetScriptedInput({d.x * std::cos(theta) - d.z * std::sin(theta), d.x * std::sin(theta) + d.z * std::cos(theta)});
            engine.Step();
        }
        stick->SetScriptedInput({}, false);
        const Vec3 p = player->transform().Position();
        ADD_FAILURE() << "stopped at (" << p.x << ", " << p.z << ") on the way to (" << target.x << ", " << target.z << ")";
        return false;
    }
    // Walks onto the station's open mat and stands there until it is paid.
    void Pay(const std::string& station) {
        MatActivateController* mat = Mat(station);
        ASSERT_NE(mat, nullptr) << station;
        ASSERT_TRUE(mat->gameObject().ActiveInHierarchy()) << station << "'s mat is not open";
        ASSERT_TRUE(WalkTo(mat->transform().Position())) << "cannot reach the mat of " << station;
        EXPECT_TRUE(engine.StepUntil([&] { return mat->IsMatCompleted(); }, 60 * 30)) << station << " was not paid";
        engine.StepSeconds(3);  // the camera's highlight of what it opened
    }

    AppTestEnv env;
    Engine engine;
    PlayerHumanController* player = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(Store1Play, TheCashOnTheFloorPaysTheFirstStepsAndBringsTheFirstCustomer) {
    EXPECT_EQ(player->GetCashAmount(), 0);
    // Up the walkway, over both lines of notes.
    const Vec3 start = player->transform().Position();
    ASSERT_TRUE(WalkTo(start + Vec3{0, 0, 16}));
    engine.StepSeconds(2);
    EXPECT_EQ(player->GetCashAmount(), 30);

    Pay("Plant_Tomato_1");
    Pay("Shelf_Tomato");
    Pay("Cashier_1");
    EXPECT_EQ(player->GetCashAmount(), 0);
    GameObject* customers = engine.ActiveScene().Find("CustomerManager");
    ASSERT_NE(customers, nullptr);
    Transform* first = customers->transform.Find("_CustomerAgent_01");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_TRUE(Mat("Plant_Wheat_1")->gameObject().ActiveInHierarchy());

    // The core loop: tomatoes from the plot to the shelf, serve at the desk, collect what the customer paid.
    GameObject* store = engine.ActiveScene().Find("ProgressManager");
    auto at = [&](const std::string& path) { return store->transform.Find(path)->Position(); };
    auto* director = customers->GetComponent<CustomerManager>();
    ASSERT_NE(director, nullptr);
    for (int round = 0; round < 3 && director->numberOfCustomerServed == 0; ++round) {
        ASSERT_TRUE(WalkTo(at("Plant_Tomato_1/Output"), 1.9f));  // its trigger covers the plot
        engine.StepSeconds(4);
        // Down the walkway and round the front of the shelf: the joystick walks straight, as a thumb does.
        ASSERT_TRUE(WalkTo({0, 0, 2}));
        ASSERT_TRUE(WalkTo(at("Shelf_Tomato/Stock")));
        engine.StepSeconds(4);
        ASSERT_TRUE(WalkTo(at("Cashier_1")));
        engine.StepUntil([&] { return director->numberOfCustomerServed > 0; }, 60 * 40);
    }
    EXPECT_GT(director->numberOfCustomerServed, 0);
    ASSERT_TRUE(WalkTo(at("Cashier_1/Cash")));
    engine.StepSeconds(4);
    EXPECT_GT(player->GetCashAmount(), 0);
    for (const std::string& line : Log::ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
