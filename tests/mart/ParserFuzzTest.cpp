// A parser that throws, recurses without bound or reads out of range on some byte pattern would crash every
// start on that file. Each reader of a file from the device is fed a fixed number of seeded mutations of a
// real file; none may crash (or, under the sanitizers, misbehave), and what one accepts must encode and read
// back.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/goods/GoodsCatalogueFile.h"
#include "game/mart/TextArray.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

namespace {

// Builds a valid text for each reader, by encoding live records, reading a content file or
// spelling out a small table, then feeds mutated copies of it to that reader in a loop. Each test
// gives its Mutator a different number, so its sequence does not depend on which other tests ran.
// Refused input ends the iteration, in the scene and goods tests after a check that an error was
// reported. The save and preference tests encode what was accepted and parse it again.
constexpr int kIterations = 1500;  // per parser; a fixed count keeps the run repeatable and short

// Byte-level mutations of `seed`, plus the tokens that broke the parsers before (a number out of range,
// deep nesting, stray quotes).
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // Starts from the intact seed on every call, so damage does not pile up, while the generator
    // moves on and makes each call different. Iteration i can therefore be repeated only by
    // running the loop from 0. Below(6) gives 0 to 5, hence one to six edits.
    std::string Mutate(const std::string& seed) {
        std::string s = seed;
        const int edits = 1 + static_cast<int>(Below(6));
        for (int i = 0; i < edits; ++i) Edit(s);
        return s;
    }

private:
    // The standard fixes the output of mt19937 but not that of its distributions, so a plain
    // remainder keeps the edits the same on every platform. The zero test avoids a division by
    // zero.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

    void Edit(std::string& s) {
        // The null byte is built by count because a plain literal would end at it.
        static const std::vector<std::string> tokens = {"1e999", "-1e999", "99999999999999999999999", "[", "{", "]", "}",
                                                        "\"", "\\", "\\u0000", "\\ud800", "null", ",", ":", "\n", "#",
                                                        std::string(200, '['), std::string(1, '\0'), "\xff\xfe"};
        // The + 1 lets the position equal the length, so an insert can append; erase and resize
        // accept that position too.
        const size_t at = Below(s.size() + 1);
        switch (Below(6)) {
            case 0:
                if (!s.empty()) s[Below(s.size())] = static_cast<char>(random_() & 0xff);
                break;
            case 1: s.insert(at, 1, static_cast<char>(random_() & 0xff)); break;
            case 2: s.erase(at, Below(16)); break;
            case 3: s.insert(at, tokens[Below(tokens.size())]); break;
            case 4: s.resize(at); break;
            default:
                if (!s.empty()) {
                    const size_t from = Below(s.size());
                    // substr makes a copy first, so the insert does not read from the string it is
                    // moving. Both substr and erase clip a length that runs past the end.
                    s.insert(at, s.substr(from, Below(64)));
                }
                break;
        }
    }

    std::mt19937 random_;
};

class ParserFuzzTest : public testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        Log::SetQuiet(false);
        Log::ClearKept();
    }

    // A failed read is reported but does not stop the caller, which goes on with whatever text
    // came back; Edit copes with an empty one.
    static std::string ContentText(std::string_view name) {
        std::string text, error;
        EXPECT_TRUE(ContentDir::ReadText(name, text, error)) << error;
        return text;
    }
};

TEST_F(ParserFuzzTest, SaveFiles) {
    nlohmann::json records = {{"ProgressManager", {{"currentLevel", 3}, {"shelfAmountList", {1, 2, 3}}}},
                              {"MyObjectManager", {{"objectTypeSoldList", std::vector<int>(120, 4)}}},
                              {"MatCar", {{"_objectReqDict", {{"Wheat", 3}}}, {"flag", true}, {"name", "x"}}}};
    const std::string seed = SaveStore::Encode(records);
    Mutator mutator(1);
    SaveStore store;
    for (int i = 0; i < kIterations; ++i) {
        const std::string text = mutator.Mutate(seed);
        nlohmann::json parsed;
        if (!SaveStore::Parse(text, parsed)) continue;
        nlohmann::json again;
        // Only acceptance of the second parse is checked, not that both values are equal.
        ASSERT_TRUE(SaveStore::Parse(SaveStore::Encode(parsed), again)) << i;
        ASSERT_TRUE(store.CacheFromText("Player.es3", text)) << i;
        // A key may hold something other than a list of numbers, so the result is dropped; the
        // load only has to return.
        for (const std::string& key : store.Keys("Player.es3")) {
            std::vector<int> list;
            (void)store.LoadValue("Player.es3", key, list);
        }
    }
}

TEST_F(ParserFuzzTest, Preferences) {
    Prefs source;
    source.SetInt("LastSceneIndex_V15", 3);
    source.SetFloat("Volume", 0.5f);
    source.SetString("Mart1IdleIncomeNew", "03 02 2024 10:15:00");
    source.SetFlag("HasResetEas23", true);
    const std::string seed = source.Encode();
    Mutator mutator(2);
    for (int i = 0; i < kIterations; ++i) {
        Prefs prefs;
        if (!prefs.LoadFromText(mutator.Mutate(seed))) continue;
        Prefs again;
        ASSERT_TRUE(again.LoadFromText(prefs.Encode())) << i;
        EXPECT_EQ(again.Count(), prefs.Count());
    }
}

TEST_F(ParserFuzzTest, SceneFiles) {
    const std::string seed = ContentText("scenes/Store1.json");
    Engine engine;
    Mutator mutator(3);
    for (int i = 0; i < kIterations; ++i) {
        std::vector<std::string> errors;
        std::unique_ptr<Scene> scene =
            SceneLoader::LoadSceneText("Store1", 1, mutator.Mutate(seed), Scenes::Templates(), &errors);
        if (!scene) {
            EXPECT_FALSE(errors.empty()) << i;
        }
    }
}

TEST_F(ParserFuzzTest, GoodsCatalogue) {
    const std::string seed = ContentText("goods/catalogue.json");
    Mutator mutator(4);
    for (int i = 0; i < kIterations; ++i) {
        // Fresh for each input, so an error from an earlier one cannot satisfy the check below.
        GoodsCatalogueData data;
        std::vector<std::string> errors;
        if (!GoodsCatalogueFile::Parse(mutator.Mutate(seed), data, errors)) {
            EXPECT_FALSE(errors.empty()) << i;
        }
    }
}

TEST_F(ParserFuzzTest, ProgressionTables) {
    const std::string seed =
        "name,cost,fork\n# the first mart\nShelf_Wheat,5,\n\"Desk,cust\",20,\nFactory_Bread,45,Fork_1\n"
        "Fork_1,,\nWorker_1,120,\nVan,999999,\n";
    Mutator mutator(5);
    for (int i = 0; i < kIterations; ++i) {
        // The constructor has no way to refuse a text, so every mutation is walked cell by cell,
        // using each row's own width.
        TextArray table(mutator.Mutate(seed));
        for (int y = 0; y < table.GetHeight(); ++y)
            for (int x = 0; x < table.GetRowWidth(y); ++x) {
                int price = 0;
                (void)TextArray::TryParseInt(table.Get(x, y), price);
            }
        // Column and row are both one past the end here, which must read as empty.
        EXPECT_EQ(table.Get(table.GetWidth(), table.GetHeight()), "");
    }
}

}  // namespace
