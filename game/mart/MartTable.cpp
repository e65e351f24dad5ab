/*
 * Turns marts.json into a checked table of scene rows and answers which row belongs to a scene.
 * Parse first reads the rows one by one through ReadRow and keeps those without a fault, then
 * compares the kept rows with one another. Instance holds one parsed table in a process-wide cache
 * and reads the file again when the content folder differs from the cached one. Of looks a build
 * index up in that table and logs a missing row once.
 */
#include "game/mart/MartTable.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/mart/SaveFiles.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/scenes/ContentDir.h"

using nlohmann::json;

namespace {
// A save file sits directly in the data folder: a bare name, never a path.
bool IsPlainFileName(const std::string& name) {
    // "Store1.es3" passes, "saves/Store1.es3" does not. The two dot names hold no separator, so
    // the loop alone would let them through.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool ReadScene(const json& row, const char* key, MySceneType& out) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() && EnumParse(it->get<std::string>(), out);
}

bool ReadInt(const json& row, const char* key, int& out, int low, int high) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer()) return false;
    // Compared at 64 bits before narrowing: 4294967297 cast straight to int would become 1 and
    // pass a range of 1 to 14.
    const long long v = it->get<long long>();
    if (v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadText(const json& row, const char* key, std::string& out) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// With three numbers alpha stays 1, so [0.36, 0.72, 0.36] gives an opaque colour. out is written
// only after every number has passed.
bool ReadColor(const json& v, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        const double x = v[i].get<double>();
        if (!std::isfinite(x) || x < 0 || x > 1) return false;
        c[i] = static_cast<float>(x);
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// The row's own fields; the first fault found, or empty.
std::string ReadRow(const json& row, MartEntry& e) {
    // The checks stop at the first fault, so later ones can rely on the fields before them. A row
    // returned with a fault may be half filled; Parse drops it.
    if (!row.is_object()) return "a row must be an object";
    if (!ReadScene(row, "scene", e.scene)) return "\"scene\" must name a scene of the enumeration";
    // The scene is already read, so the message can give the expected index. Store1 with
    // buildIndex 2 fails here although 2 is in range.
    if (!ReadInt(row, "buildIndex", e.buildIndex, 0, 1000) || e.buildIndex != static_cast<int>(e.scene))
        return Format("\"buildIndex\" must be {0}, the build index of {1}", static_cast<int>(e.scene), EnumName(e.scene));
    std::string kind;
    if (!ReadText(row, "kind", kind) || !EnumParse(kind, e.kind))
        return "\"kind\" must be Loading, Regular, Seasonal or Map";
    const bool mart = e.kind == MartKind::Regular || e.kind == MartKind::Seasonal;
    if (e.kind == MartKind::Regular) {
        if (!ReadInt(row, "number", e.number, 1, 14)) return "a regular mart needs a \"number\" from 1 to 14";
    } else if (row.contains("number") && !(ReadInt(row, "number", e.number, 0, 0))) {
        return "only a regular mart has a \"number\"";
    }
    if (row.contains("name") && !ReadText(row, "name", e.name)) return "\"name\" must be text";
    if (mart && e.name.empty()) return "a mart needs a \"name\"";
    if (row.contains("color") && !ReadColor(row["color"], e.color))
        return "\"color\" must be 3 or 4 numbers from 0 to 1";
    if (mart && !row.contains("color")) return "a mart needs a \"color\"";
    if (row.contains("icon") && !ReadText(row, "icon", e.icon.address)) return "\"icon\" must be an asset address";
    if (mart && e.icon.Empty()) return "a mart needs an \"icon\"";
    if (!ReadScene(row, "next", e.next)) return "\"next\" must name a scene of the enumeration";
    if (row.contains("defaultTotal") && !ReadInt(row, "defaultTotal", e.defaultTotal, 0, 1000000))
        return "\"defaultTotal\" must be a whole number from 0 to 1000000";
    // Only a completion field: a typo must not point a mart's progress at the wallet.
    if (row.contains("record") && (!ReadText(row, "record", e.record) || !e.record.ends_with("Completion") ||
                                   e.record == "Completion"))
        return "\"record\" must name a completion field of the player's record (\"...Completion\")";
    // The total stays 0 when its key is absent, so a record without any defaultTotal ends here
    // too.
    if (!e.record.empty() && e.defaultTotal < 1) return "a mart with a record needs a \"defaultTotal\" of at least 1";
    auto files = row.find("files");
    if (files == row.end() || !files->is_object()) return "\"files\" must give the station, mat, progress and car files";
    for (auto [key, out] : {std::pair{"station", &e.files.station}, std::pair{"mat", &e.files.mat},
                            std::pair{"progress", &e.files.progress}, std::pair{"car", &e.files.car}}) {
        if (!ReadText(*files, key, *out) || !IsPlainFileName(*out))
            return Format("\"files\": \"{0}\" must be a file name without a folder", key);
    }
    return {};
}

struct TableCache {
    bool loaded = false;
    std::filesystem::path dir;
    MartTable table;
    std::set<int> reportedMissing;
};

TableCache& Cache() {
    static TableCache cache;
    return cache;
}
}  // namespace

bool MartTable::Parse(std::string_view text, MartTable& out, std::vector<std::string>& errors) {
    out = {};
    json doc;
    if (std::string error; !JsonText::Parse(text, doc, error)) {
        errors.push_back("not valid JSON: " + error);
        return false;
    }
    if (!doc.is_object() || !doc.contains("marts") || !doc["marts"].is_array()) {
        errors.push_back("no \"marts\" list");
        return false;
    }

    const json& rows = doc["marts"];
    for (size_t i = 0; i < rows.size(); ++i) {
        MartEntry e;
        std::string fault = ReadRow(rows[i], e);
        // out holds only kept rows: the first good row of a scene wins, and a faulty one does not
        // block a good one after it.
        if (fault.empty() && out.Find(e.scene)) fault = "a second row for the scene";
        if (!fault.empty()) {
            const std::string scene = rows[i].is_object() ? rows[i].value("scene", std::string()) : std::string();
            errors.push_back(Format("row {0}{1}: {2}", static_cast<int>(i), scene.empty() ? "" : " (" + scene + ")", fault));
            continue;
        }
        out.entries_.push_back(std::move(e));
    }

    // Across rows: a number, a record field and a save file belong to one scene only.
    std::map<int, std::string> numbers;
    std::map<std::string, std::string> records;
    // Seeded with the two shared files, so a mart that names one of them collides as if another
    // row owned it.
    std::map<std::string, std::string> files{{SaveFiles::kPlayer, "every mart"}, {SaveFiles::kLegacy, "every mart"}};
    for (const MartEntry& e : out.entries_) {
        const std::string scene = EnumName(e.scene);
        auto fault = [&](const std::string& what) { errors.push_back("row of " + scene + ": " + what); };
        // emplace keeps the first owner and returns false for a second, so the map still names the
        // earlier scene for the message. With two rows numbered 3, the later one is reported. Rows
        // at fault in this pass stay in entries_.
        if (e.number > 0 && !numbers.emplace(e.number, scene).second)
            fault(Format("number {0} is also {1}'s", e.number, numbers[e.number]));
        if (!e.record.empty() && !records.emplace(e.record, scene).second)
            fault("record " + e.record + " is also " + records[e.record] + "'s");
        // One map takes all four names of a row, so a row that uses the same name for its mat and
        // car files collides with itself.
        for (const std::string* file : {&e.files.station, &e.files.mat, &e.files.progress, &e.files.car})
            if (!files.emplace(*file, scene).second) fault("save file " + *file + " is also " + files[*file] + "'s");
        // Looked up once all rows are in, so next may point further down the file. A row dropped
        // above counts as absent, so one bad row can also bring errors for the rows leading to it.
        const MartEntry* next = out.Find(e.next);
        if (!next || next->kind != MartKind::Regular)
            fault(std::string("the next mart ") + EnumName(e.next) + " has no row of a regular mart");
    }
    return true;
}

// The pointer goes into entries_ and lasts only until this table is parsed or assigned again.
const MartEntry* MartTable::Find(MySceneType scene) const {
    for (const MartEntry& e : entries_)
        if (e.scene == scene) return &e;
    return nullptr;
}

const MartEntry* MartTable::FindByBuildIndex(int buildIndex) const {
    for (const MartEntry& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

const MartTable& MartTable::Instance() {
    TableCache& cache = Cache();
    if (cache.loaded && cache.dir == ContentDir::Get()) return cache.table;
    // Set before reading, so a file that cannot be read is logged once and not tried again on each
    // call for the same folder.
    cache.loaded = true;
    cache.dir = ContentDir::Get();
    cache.reportedMissing.clear();
    const std::string where = std::string("content/") + kFileName;
    std::string text, error;
    std::vector<std::string> errors;
    if (!ContentDir::ReadText(kFileName, text, error)) {
        cache.table = {};
        Log::Error(where + ": " + error);
        return cache.table;
    }
    Parse(text, cache.table, errors);
    // A table that cannot be used is a content fault: a headless run must not pass on it.
    for (const std::string& e : errors) {
        ContentDir::ReportFault(where + ": " + e);
        Log::Error(where + ": " + e);
    }
    return cache.table;
}

const MartEntry* MartTable::Of(int buildIndex) {
    const MartEntry* e = Instance().FindByBuildIndex(buildIndex);
    // insert returns true in second only for a new index, which keeps repeated lookups from
    // filling the log.
    if (!e && Cache().reportedMissing.insert(buildIndex).second)
        Log::Error(Format("content/{0} has no row for build index {1} ({2})", kFileName, buildIndex,
                          EnumName(static_cast<MySceneType>(buildIndex))));
    return e;
}
