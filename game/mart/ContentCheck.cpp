/*
 * Collects faults about the content files as strings in one report per scene, then turns the
 * reports into text and an exit code. Run calls CheckAll, which reads build.json and sends each
 * well-formed entry to CheckMart or CheckSceneFile. Faults that need more than one scene come
 * afterwards: shared pile names, the mart table and the files no scene names. A scene's position
 * in the build list ties the sources together, as it is the build index that also picks the row in
 * the mart table and the goods list in the catalogue.
 */
#include "game/mart/ContentCheck.h"

#include "game/stations/MatActivateController.h"

#include <algorithm>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/mart/MartDescription.h"
#include "game/mart/MartTable.h"
#include "game/goods/GoodsCatalogueFile.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/MatNextStore.h"
#include "game/mart/ProgressionData.h"
#include "game/mart/SceneTypes.h"
#include "platform/scenes/Assets.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/core/Text.h"

namespace {
// Takes the roots in order and stops at the first hit, so a second T further on is not seen. Null
// when no root holds one.
template <class T>
T* FindInScene(const Scene& scene) {
    for (const auto& root : scene.Roots())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

// CheckAll asks this twice over: to pick the check a scene gets, and to decide whether a report
// without failures is listed.
bool IsMart(const std::string& sceneName) {
    MySceneType type;
    if (!EnumParse(sceneName, type)) return true;  // a scene the enumeration does not know is checked too
    return type != MySceneType::LoadingScene && type != MySceneType::CityMap;
}
}  // namespace

// Compares in both directions. The first loop asks for a row at each build index and matches its
// scene name; the second finds rows the first cannot reach. With 5 scenes the first loop asks for
// 0 to 4, so a row with index 5 shows up only in the second.
std::vector<std::string> ContentCheck::CheckMartTable(const std::vector<std::string>& buildList) {
    std::vector<std::string> failures;
    std::string text, error;
    if (!ContentDir::ReadText(MartTable::kFileName, text, error)) {
        failures.push_back(error);
        return failures;
    }
    MartTable table;
    // Parse writes its faults straight into the list returned here. After a failed parse the rows
    // are not compared, since missing ones would only repeat the same trouble.
    if (!MartTable::Parse(text, table, failures)) return failures;

    for (size_t i = 0; i < buildList.size(); ++i) {
        const int index = static_cast<int>(i);
        const MartEntry* row = table.FindByBuildIndex(index);
        if (!row)
            failures.push_back(Format("no row for {0}, build index {1}", buildList[i], index));
        else if (buildList[i] != EnumName(row->scene))
            failures.push_back(Format("the row of build index {0} is {1}, but the build list has {2} there", index,
                                      EnumName(row->scene), buildList[i]));
    }
    for (const MartEntry& row : table.Entries())
        if (static_cast<size_t>(row.buildIndex) >= buildList.size())
            failures.push_back(Format("the row of {0} has build index {1}, past the build list's end", EnumName(row.scene),
                                      row.buildIndex));

    // Icons resolve against the content's own asset catalogue.
    Engine engine;
    // Read through the engine declared above, so that has to exist first. A row without an icon is
    // accepted; only an address that is set and not in this list is a fault.
    const std::vector<std::string> sprites = Assets::Addresses(AssetKind::Sprite);
    for (const MartEntry& row : table.Entries())
        if (!row.icon.Empty() && std::find(sprites.begin(), sprites.end(), row.icon.address) == sprites.end())
            failures.push_back(Format("the icon {0} of {1} is not a sprite of assets.json", row.icon.address,
                                      EnumName(row.scene)));
    return failures;
}

// Gathers faults in order from parsing, from the description's own Check and from building its
// progression table, whose result is dropped because only the faults it appends count here. The
// comparison with the catalogue comes last.
std::vector<std::string> ContentCheck::CheckDescription(const std::string& file, std::string_view text,
                                                        const std::vector<MyObjectType>* martGoods) {
    std::vector<std::string> faults;
    const MartDescription mart = MartDescription::Parse(text, file, faults);
    for (std::string& f : mart.Check()) faults.push_back(std::move(f));
    (void)mart.ProgressionTable(faults);
    // Null means that no goods list is known, so nothing is compared. An empty list is different:
    // every good named would then be reported.
    if (!martGoods) return faults;
    auto listed = [&](MyObjectType t) { return std::find(martGoods->begin(), martGoods->end(), t) != martGoods->end(); };
    auto report = [&](int line, MyObjectType t) {
        const std::string f = Format("{0}, line {1}: {2} is not on the goods list of {3} in the catalogue", file, line,
                                     EnumName(t), mart.scene);
        // A good repeated on one line gives the same text and is reported once. On two lines the
        // texts differ by the line number, so both stay.
        if (std::find(faults.begin(), faults.end(), f) == faults.end()) faults.push_back(f);
    };
    for (MyObjectType t : mart.goods)
        if (!listed(t)) report(mart.goodsLine, t);
    // Each demand carries its own line, so the fault points at the demand and not at the goods
    // line.
    for (const MartDescription::Demand& d : mart.demands)
        for (MyObjectType t : d.goods)
            if (!listed(t)) report(d.line, t);
    return faults;
}

// Loads the scene, counts its starting cash, builds the chain and then tests the first price and
// the place of the van. Three cases return early with what the report holds by then: a scene that
// does not load, one without ProgressionData, and a chain without root steps.
ContentCheck::MartReport ContentCheck::CheckMart(const std::string& sceneName, int buildIndex,
                                                 std::string_view sceneText, const std::vector<std::string>& vanNames) {
    MartReport report;
    report.scene = sceneName;
    // An engine of its own: its templates and assets, and no scene ever runs, so no component is created
    // or started and nothing is saved.
    Engine engine;
    std::vector<std::string> loadErrors;
    std::unique_ptr<Scene> scene = SceneLoader::LoadSceneText(sceneName, buildIndex, sceneText, Scenes::Templates(), &loadErrors);
    if (!scene) {
        std::string why;
        // All load errors are joined with "; " into a single failure.
        for (const std::string& e : loadErrors) why += (why.empty() ? "" : "; ") + e;
        report.failures.push_back("the scene does not load: " + why);
        return report;
    }
    auto* builder = FindInScene<ProgressionData>(*scene);
    if (!builder) {
        // Returns before the piles are read, so a skipped mart adds no names to the comparison of
        // pile names in CheckAll.
        report.skipped = true;
        return report;
    }
    // The manager on the builder's own object is preferred over the first one found in the scene.
    // Without either, the starting cash stays 0 and a first price of 1 or more fails.
    if (auto* progress = builder->GetComponent<ProgressManager>() ? builder->GetComponent<ProgressManager>()
                                                                    : FindInScene<ProgressManager>(*scene)) {
        // Handles that resolve to nothing are passed over: three piles and one empty handle make a
        // starting cash of 3.
        for (const auto& h : progress->initialCashList)
            if (GameObject* pile = h.Get()) {
                ++report.startingCash;
                report.initialCashNames.push_back(pile->Name());
            }
    }

    // Has to run before the errors, warnings and items are read, as they are its results. The
    // assignments below replace the lists, which loses nothing because no failure is recorded on
    // the way here.
    builder->CreateProgressData();
    report.failures = builder->BuildErrors();
    report.warnings = builder->BuildWarnings();
    if (builder->TableHasPrePaidMark()) report.failures.push_back("a '*' in the table starts mats paid in full");

    const std::vector<ProgressionDataItem*> items = builder->AllItems();
    report.steps = static_cast<int>(items.size());
    const std::vector<ProgressionDataItem*> root = builder->RootItems();
    // The front and back of this list are used below, so an empty one must stop here. The general
    // message is added only when the build errors have not already given a reason.
    if (root.empty()) {
        if (report.failures.empty()) report.failures.push_back("the chain has no step");
        return report;
    }
    // A first step without a mat leaves the price at 0 and skips both tests. With a starting cash
    // of 5, a price of 0 fails the first test, 5 passes and 6 fails the second.
    if (MatActivateController* first = root.front()->Mat()) {
        report.firstPrice = first->GetPrice();
        if (report.firstPrice < 1)
            report.failures.push_back(Format("the first price is {0}: the first mat would hide itself at once",
                                             report.firstPrice));
        else if (report.firstPrice > report.startingCash)
            report.failures.push_back(Format("the first price {0} is above the starting cash {1}", report.firstPrice,
                                             report.startingCash));
    }
    // A station is a van by its component or by a name the caller passed, which CheckAll takes
    // from the mart's description.
    auto isVan = [&](const ProgressionDataItem* item) {
        return item->gameObject().GetComponent<MatNextStore>() ||
               std::find(vanNames.begin(), vanNames.end(), item->gameObject().Name()) != vanNames.end();
    };
    // The first test looks at all items, the second only at the last root step. A van in the
    // middle of the chain therefore gets the second message, which names the step found at the
    // end.
    if (std::none_of(items.begin(), items.end(), isVan))
        report.failures.push_back("no van to the next mart in the chain");
    else if (!isVan(root.back()))
        report.failures.push_back("the van is not the last step of the chain: " + root.back()->gameObject().Name() +
                                  " comes after it");
    return report;
}

// Applies none of the mart rules: the scene has to load, and each goods catalogue it names has to
// parse without errors. A scene that names no catalogue needs only to load.
ContentCheck::MartReport ContentCheck::CheckSceneFile(const std::string& sceneName, int buildIndex,
                                                      std::string_view sceneText) {
    MartReport report;
    report.scene = sceneName;
    Engine engine;
    std::vector<std::string> loadErrors;
    std::unique_ptr<Scene> scene = SceneLoader::LoadSceneText(sceneName, buildIndex, sceneText, Scenes::Templates(), &loadErrors);
    if (!scene) {
        for (const std::string& e : loadErrors) report.failures.push_back("the scene does not load: " + e);
        return report;
    }
    // The goods catalogue of the loading scene, read as the game reads it.
    for (const auto& root : scene->Roots())
        for (MyObjectManager* goods : root->GetComponentsInChildren<MyObjectManager>(true)) {
            if (goods->catalogueFile.Empty()) continue;
            const AssetLoad load = Assets::Load(goods->catalogueFile.address);
            // A failed load, a missing asset and an asset without text all end as null and share
            // the failure below.
            const TextAsset* text = load.Succeeded() && load.asset ? load.asset->Text() : nullptr;
            if (!text) {
                report.failures.push_back("the goods catalogue \"" + goods->catalogueFile.address + "\" cannot be read: " + load.error);
                continue;
            }
            GoodsCatalogueData data;
            std::vector<std::string> errors;
            // The parsed data is dropped; the errors alone decide whether the report fails.
            GoodsCatalogueFile::Parse(text->text, data, errors);
            for (const std::string& e : errors) report.failures.push_back("goods catalogue " + text->path + ": " + e);
        }
    return report;
}

ContentCheck::MartReport ContentCheck::CheckContentFiles() {
    MartReport report;
    report.scene = "content files";
    Engine engine;  // the template store and the asset cache live on an engine
    // Every template the scenes may instantiate, parsed whole.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ContentDir::Get() / "templates", ec), end; !ec && it != end; it.increment(ec)) {
        // Templates are asked for by file name without the extension, so templates/shelf.json is
        // looked up as "shelf". Files of other types are passed over.
        if (it->path().extension() != ".json") continue;
        std::string error;
        if (!Scenes::Templates().Node(it->path().stem().string(), error)) report.failures.push_back(error);
    }
    // Every text asset the catalogue of assets lists (the progression tables among them) is readable.
    for (const std::string& address : Assets::Addresses(AssetKind::Text)) {
        const AssetLoad load = Assets::Load(address);
        if (!load.Succeeded()) report.failures.push_back("text asset \"" + address + "\": " + load.error);
    }
    return report;
}

std::vector<ContentCheck::MartReport> ContentCheck::CheckAll() {
    std::vector<MartReport> reports;
    // Cleared first, so the faults read near the end come from this run alone.
    ContentDir::ClearFaults();
    std::string error;
    nlohmann::json build;
    if (!ContentDir::ReadJson("build.json", build, error)) {
        MartReport r;
        r.scene = "build.json";
        r.failures.push_back(error);
        reports.push_back(r);
        return reports;
    }
    // The order of the tests matters: contains comes before the lookup, because [] on a non-const
    // object would insert a missing key. Without a usable list no scene can be checked, so this
    // one report is the whole result.
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
        MartReport r;
        r.scene = "build.json";
        r.failures.push_back("build.json: not a build list");
        reports.push_back(r);
        return reports;
    }

    // An entry that is no object or has no name still takes a slot. Dropping entry 1 would move
    // the scene of build index 2 to position 1, and CheckMartTable would compare it with the wrong
    // row.
    std::vector<std::string> buildList;
    for (const auto& entry : build["scenes"])
        buildList.push_back(entry.is_object() ? entry.value("name", std::string()) : std::string());

    // The catalogue's goods lists, for the marts written as descriptions.
    GoodsCatalogueData catalogue;
    // Stays false when the catalogue is absent, unreadable or does not parse. The descriptions are
    // then checked without goods lists, and the errors collected here are not reported from this
    // place.
    bool catalogueRead = false;
    std::vector<MyObjectType> martGoodsList;
    {
        std::string text, readError;
        std::vector<std::string> errors;
        if (std::filesystem::is_regular_file(ContentDir::Get() / "goods/catalogue.json") &&
            ContentDir::ReadText("goods/catalogue.json", text, readError))
            catalogueRead = GoodsCatalogueFile::Parse(text, catalogue, errors);
    }

    int index = 0;
    for (const auto& entry : build["scenes"]) {
        // Counted before any continue, so a malformed entry uses up its index and later scenes
        // keep theirs.
        const int buildIndex = index++;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            MartReport r;
            r.scene = Format("build.json scenes[{0}]", buildIndex);
            r.failures.push_back("build.json: an entry needs a text \"name\" and a text \"file\"");
            reports.push_back(r);
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        const std::string file = entry["file"].get<std::string>();
        std::string sceneText, readError;
        if (!ContentDir::ReadText(file, sceneText, readError)) {
            MartReport r;
            r.scene = name;
            r.failures.push_back("the scene file cannot be read: " + readError);
            reports.push_back(r);
            continue;
        }
        // The mart as its designer wrote it, when it is written as a description.
        std::vector<std::string> descriptionFaults, vanNames;
        const std::string descriptionFile = "marts/" + name + ".mart";
        // A description is optional: a mart without the file goes on to CheckMart with no van
        // names and no fault.
        if (IsMart(name) && std::filesystem::is_regular_file(ContentDir::Get() / descriptionFile)) {
            std::string text, readError;
            if (!ContentDir::ReadText(descriptionFile, text, readError)) {
                descriptionFaults.push_back(readError);
            } else {
                const std::vector<MyObjectType>* martGoods = nullptr;
                // The catalogue's lists are indexed by build index. A mart beyond the last list
                // keeps the null pointer, which turns the goods comparison off.
                if (catalogueRead && static_cast<size_t>(buildIndex) < catalogue.marts.size()) {
                    // The list is reused from mart to mart, so the goods of the one before must go
                    // first.
                    martGoodsList.clear();
                    for (const MartGoodsRow& row : catalogue.marts[static_cast<size_t>(buildIndex)]) martGoodsList.push_back(row.kind);
                    martGoods = &martGoodsList;
                }
                descriptionFaults = CheckDescription(name + ".mart", text, martGoods);
                // This second parse is only for the stations. CheckDescription has already
                // reported the faults of the same text, so these are thrown away.
                std::vector<std::string> ignored;
                for (const MartDescription::Station& s : MartDescription::Parse(text, name + ".mart", ignored).stations)
                    if (s.kind == "van") vanNames.push_back(s.name);
            }
        }
        MartReport r = IsMart(name) ? CheckMart(name, buildIndex, sceneText, vanNames) : CheckSceneFile(name, buildIndex, sceneText);
        if (!r.failures.empty())
            for (std::string& f : r.failures) f = file + ": " + f;
        // Inserted after the prefixing above, because these faults concern the description and
        // must not be given the scene file's name. They stand ahead of the scene's own failures.
        r.failures.insert(r.failures.begin(), descriptionFaults.begin(), descriptionFaults.end());
        // Describe prints no failures for a skipped report, so the mark is removed to let the
        // description's faults show.
        if (!descriptionFaults.empty()) r.skipped = false;
        // A scene that is no mart appears only when it failed. The report is moved away here, so
        // it must not be used after this line.
        if (IsMart(name) || !r.Ok()) reports.push_back(std::move(r));
    }
    // Held back and not added yet, since leftover read faults join it below and it is listed only
    // if it failed.
    MartReport files = CheckContentFiles();

    // Pile flags are preferences named by the pile alone, shared by every mart.
    std::map<std::string, std::vector<size_t>> piles;
    // Stores positions in the reports, one for each pile. A mart with two piles of the same name
    // enters its position twice and is caught as well.
    for (size_t i = 0; i < reports.size(); ++i)
        for (const std::string& pile : reports[i].initialCashNames) piles[pile].push_back(i);
    // A pile found in reports 0 and 2 has the list {0, 2}, and both reports get a failure naming
    // both scenes. A single entry is no clash.
    for (const auto& [pile, marts] : piles) {
        if (marts.size() < 2) continue;
        std::string names;
        for (size_t i : marts) names += (names.empty() ? "" : ", ") + reports[i].scene;
        for (size_t i : marts)
            reports[i].failures.push_back("the initial cash pile " + pile + " has the name of a pile in " + names);
    }

    if (std::vector<std::string> table = CheckMartTable(buildList); !table.empty()) {
        MartReport r;
        r.scene = MartTable::kFileName;
        r.failures = std::move(table);
        reports.push_back(r);
    }
    // Whatever else was read along the way and could not be used.
    for (const std::string& fault : ContentDir::Faults())
        if (std::find(files.failures.begin(), files.failures.end(), fault) == files.failures.end())
            files.failures.push_back(fault);
    if (!files.Ok()) reports.push_back(std::move(files));
    return reports;
}

std::string ContentCheck::Describe(const std::vector<MartReport>& reports) {
    std::string out;
    int ok = 0, skipped = 0, failed = 0;
    for (const MartReport& r : reports) {
        // Tested before Ok, because a skipped mart has no failures and would otherwise be counted
        // as ok.
        if (r.skipped) {
            ++skipped;
            out += r.scene + ": no progression table (skipped)\n";
            continue;
        }
        if (r.Ok()) {
            ++ok;
            out += Format("{0}: ok, {1} stations, first price {2} of {3} starting cash\n", r.scene, r.steps,
                          r.firstPrice, r.startingCash);
        } else {
            ++failed;
            out += r.scene + ": FAILED\n";
        }
        for (const std::string& f : r.failures) out += "  " + f + "\n";
        for (const std::string& w : r.warnings) out += "  warning: " + w + "\n";
    }
    // The first number counts reports, including those for build.json, the mart table or the
    // content files when they failed. It equals the sum of the other three.
    out += Format("{0} marts: {1} ok, {2} skipped, {3} failed\n", static_cast<int>(reports.size()), ok, skipped, failed);
    return out;
}

// Skipped marts and warnings leave the code at 0, as does an empty list.
int ContentCheck::ExitCode(const std::vector<MartReport>& reports) {
    for (const MartReport& r : reports)
        if (!r.Ok()) return 1;
    return 0;
}

int ContentCheck::Run() {
    std::vector<MartReport> reports = CheckAll();
    std::fputs(Describe(reports).c_str(), stdout);
    // Pushes the text out before the exit code is handed back.
    std::fflush(stdout);
    return ExitCode(reports);
}
