// The scripted player in a small mart: it must reach what it sees by the joystick's pointer events alone,
// from any start, and finish each job of the loop (pay a mat, stock a shelf from an output mat, empty a
// desk's cash pile), whatever way the stick is turned against the screen.

#include "app/autoplay/Autoplayer.h"
#include "game/stations/MatShelfController.h"
#include "tests/people/CharacterTest.h"

namespace {

class AutoplayerTest : public CharacterTest {
protected:
    // Runs the scripted player until `done` holds or `seconds` of game time ran; whether it held. Also
    // counts the frames the finger was down on the joystick.
    bool Play(const std::function<bool()>& done, double seconds, uint64_t seed = 1) {
        Autoplayer bot(seed);
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            bot.BeforeFrame(engine);
            engine.Step();
            fingerFrames += mart->joystick->isPointerDown;
        }
        return done();
    }
    int fingerFrames = 0;
};

struct Start {
    const char* name;
    Vec3 mat;
    float controlTurn;  // the character's stick turn, degrees
};
std::ostream& operator<<(std::ostream& os, const Start& s) { return os << s.name; }

class AutoplayerPaysTest : public AutoplayerTest, public ::testing::WithParamInterface<Start> {};

TEST_P(AutoplayerPaysTest, WalksOntoTheOpenMatAndPaysItByTheJoystickAlone) {
    const Start& s = GetParam();
    TestUnlockMat* mat = mart->AddUnlockMat("Unlock", s.mat, 150);
    mart->Open();
    P().rotateControlBy = s.controlTurn;
    P().Wallet().cashAmount = 400;
    P().UpdateCashText();
    ASSERT_TRUE(Play([&] { return mat->Paid() >= 150; }, 60));
    EXPECT_EQ(P().Wallet().cashAmount, 250);
    EXPECT_GT(fingerFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, AutoplayerPaysTest,
                         ::testing::Values(Start{"AheadOnTheScreensTurn", {10, 0, 10}, -38.576f},
                                           Start{"BehindUnturned", {-12, 0, -6}, 0.0f},
                                           Start{"SidewaysTurnedFar", {18, 0, -3}, 120.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoplayerTest, TakesGoodsFromAnOutputMatToTheShelfThatSellsThem) {
    ShelfController* shelf = mart->AddShelf("TomatoShelf", MyObjectType::Tomato, 4, {-10, 0, 8});
    mart->AddShelf("EggShelf", MyObjectType::Egg, 4, {10, 0, 8});
    MatOutputController* out = mart->AddOutputMat("Plot", {6, 0, -10}, 4);
    mart->Open();
    mart->FillOutputMat(*out, {MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato});
    MatShelfController* stock = shelf->matShelfInstance.Get();
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(Play([&] { return stock->CurrentProgressForAnim >= 3; }, 60));
    EXPECT_EQ(out->GetOutputAmount(), 0);
    EXPECT_TRUE(P().carryingObjectList.empty());
}

TEST_F(AutoplayerTest, EmptiesADesksCashPileIntoTheWallet) {
    MatCashOutputController* pile = mart->AddCashPile("DeskCash", {-8, 0, 12});
    mart->Open();
    mart->FillCashPile(*pile, 12);
    const int before = P().Wallet().cashAmount;
    ASSERT_TRUE(Play([&] { return pile->GetOutputAmount() == 0; }, 60));
    EXPECT_EQ(P().Wallet().cashAmount, before + 12);
}

}  // namespace
