#pragma once
// The base of the character tests: a fresh installation (data directory, preferences, stand-ins), the save
// store on it, an engine and the fixture mart.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/PublisherSdk.h"
#include "platform/storage/SaveStore.h"
#include "tests/people/CharacterMart.h"
#include "tests/mart/AppTestEnv.h"

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        mart = std::make_unique<CharacterMart>(engine, SceneName(), SceneIndex());
    }
    void TearDown() override {
        mart.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    virtual std::string SceneName() const { return "Store1"; }
    virtual int SceneIndex() const { return 1; }

    PlayerHumanController& P() { return *mart->player; }

    // The fields of every design event of that name sent so far, oldest first.
    static std::vector<std::vector<std::string>> DesignEvents(const std::string& name) {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : PublisherSdk::Instance().Records())
            if (r.value("event", "") == "design" && r.value("name", "") == name)
                out.push_back(r["fields"].get<std::vector<std::string>>());
        return out;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CharacterMart> mart;
};

// Counts a plain event and keeps the values of a score event, as a listener on the bus would.
class EventProbe : public Component {
    PLUMBURY_COMPONENT(EventProbe, Component)
public:
    int plain = 0;
    std::vector<int> scores;
    void OnPlain() { ++plain; }
    void OnScore(int value) { scores.push_back(value); }
};
