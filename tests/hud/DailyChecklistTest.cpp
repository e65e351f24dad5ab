// The daily checklist as shipped: four different goals drawn once per scene, each reading 0 of its target
// with an empty bar, their texts, and a screen with fewer templates than goals.

#include <gtest/gtest.h>

#include <set>

#include "game/hud/DailyChecklistHolder.h"
#include "game/hud/DailyChecklistManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/hud/HudMart.h"

namespace {

class DailyChecklistTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    GameObject* OpenChecklist() {
        mart->hub->OnPressDailyChecklistButton();
        engine.Step();
        return mart->hub->dailyChecklistInstance.instance.Get();
    }
    // A row of kind T with its description label, made active so it draws its target.
    template <class T>
    T* MakeRow(int target) {
        GameObject* obj = engine.CreateObject("Row");
        obj->SetActive(false);
        auto* label = engine.CreateObject("Text", obj)->AddComponent<Label>();
        auto* row = obj->AddComponent<T>();
        row->minAmount = row->maxAmount = target;
        row->taskDescriptionTMP = Handle<Label>(label);
        obj->SetActive(true);
        return row;
    }
    static std::string Description(const DailyChecklistHolder& row) { return row.taskDescriptionTMP->text; }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
};

TEST_F(DailyChecklistTest, TheScreenShowsFourDifferentGoalsAtZeroAndKeepsThemWhenReopened) {
    // Guards against a goal drawn twice, a bar that is not empty, and new goals at every opening.
    mart = std::make_unique<HudMart>(engine);
    mart->Open();
    GameObject* screen = OpenChecklist();
    ASSERT_NE(screen, nullptr);
    auto* manager = screen->GetComponent<DailyChecklistManager>();
    ASSERT_EQ(manager->Rows().size(), 4u);
    std::set<std::string> descriptions;
    std::vector<DailyChecklistHolder*> rows;
    for (const auto& h : manager->Rows()) {
        DailyChecklistHolder* row = h.Get();
        ASSERT_NE(row, nullptr);
        rows.push_back(row);
        EXPECT_GE(row->requiredAmount, 1);
        EXPECT_LE(row->requiredAmount, 5);
        EXPECT_EQ(row->progressTMP->text, "0/" + std::to_string(row->requiredAmount));
        EXPECT_FLOAT_EQ(row->progressImage->FillAmount(), 0);
        EXPECT_NE(Description(*row).find(std::to_string(row->requiredAmount)), std::string::npos) << Description(*row);
        descriptions.insert(row->gameObject().Name());
        EXPECT_EQ(row->transform().Parent(), &manager->contentTransform->transform);
    }
    EXPECT_EQ(descriptions.size(), 4u) << "four different templates";
    EXPECT_FLOAT_EQ(manager->progressImage->FillAmount(), 0);

    Transform* close = screen->transform.Find("Close");
    ASSERT_NE(close, nullptr);
    mart->Tap(close->gameObject());
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(OpenChecklist(), screen);
    EXPECT_TRUE(screen->ActiveSelf());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(manager->Rows()[i].Get(), rows[i]);
}

struct RowCase {
    const char* name;
    int kind;  // 0 selling tomato, 1 boosters, 2 car orders, 3 thief, 4 workers
    int target;
    const char* text;
};

class DailyRowTest : public DailyChecklistTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(DailyRowTest, EachGoalKindWritesItsTarget) {
    // Guards against a wrong goal text, the thief goal's plural for one, or a goods name not its enumerator.
    const RowCase& c = GetParam();
    DailyChecklistHolder* row = nullptr;
    switch (c.kind) {
        case 0: row = MakeRow<DailyChecklistSelling>(c.target); break;
        case 1: row = MakeRow<DailyChecklistBooster>(c.target); break;
        case 2: row = MakeRow<DailyChecklistCarOrder>(c.target); break;
        case 3: row = MakeRow<DailyChecklistCatchThief>(c.target); break;
        default: row = MakeRow<DailyChecklistUpgradeWorker>(c.target); break;
    }
    EXPECT_EQ(row->requiredAmount, c.target);
    EXPECT_EQ(Description(*row), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyRowTest,
                         ::testing::Values(RowCase{"SellTomato", 0, 3, "Sell 3 Tomato"},
                                           RowCase{"Boosters", 1, 2, "Activate 2 boosters"},
                                           RowCase{"CarOrders", 2, 5, "Complete 5 Car Orders"},
                                           RowCase{"OneThief", 3, 1, "Catch thief 1 time"},
                                           RowCase{"FourThieves", 3, 4, "Catch thief 4 times"},
                                           RowCase{"Workers", 4, 1, "Upgrade 1 workers"}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST_F(DailyChecklistTest, AScreenWithFewerTemplatesThanGoalsShowsThoseItHasAndSaysSo) {
    // Guards against drawing from an empty list once the templates run out.
    GameObject* templates = engine.CreateObject("Templates");
    templates->SetActive(false);
    std::vector<Handle<DailyChecklistHolder>> list;
    for (int i = 0; i < 3; ++i) {
        GameObject* t = engine.CreateObject("Row" + std::to_string(i), templates);
        list.emplace_back(t->AddComponent<DailyChecklistBooster>());
    }
    GameObject* screen = engine.CreateObject("Checklist");
    screen->SetActive(false);
    auto* manager = screen->AddComponent<DailyChecklistManager>();
    manager->easyList = list;
    Log::ClearKept();
    screen->SetActive(true);
    EXPECT_EQ(manager->Rows().size(), 3u);
    int errors = 0;
    for (const std::string& line : Log::KeptLines())
        if (line.find("fewer than 4") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
