/*
 * Turns the catalogue's JSON text into plain rows, collecting readable faults instead of stopping
 * at the first bad row. Parse first checks the outer shape, then reads the goods rows, then the
 * optional mart lists, using small helpers for kinds, addresses and prices. Only a text without a
 * usable goods list makes it return false; a faulty row costs just that row. Callers therefore
 * have to look at the errors as well as the result.
 */
#include "game/goods/GoodsCatalogueFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"
#include "platform/core/JsonText.h"

using nlohmann::json;

bool GoodsCatalogueFile::PriceToCents(double price, int& cents) {
    // NaN and infinity are refused before any arithmetic. The upper limit keeps the result within
    // an int: 20,000,000 gives 2,000,000,000 hundredths, below 2,147,483,647. On failure cents is
    // left untouched. For example 1.5 gives 150, while 1.255 lands about half a hundredth from a
    // whole number and is refused.
    if (!std::isfinite(price) || price < 0 || price > 20000000.0) return false;
    const double hundredths = price * 100.0;
    const double whole = std::round(hundredths);
    // A decimal with two places lands within rounding noise of a whole number of hundredths.
    if (std::fabs(hundredths - whole) > 1e-6) return false;
    cents = static_cast<int>(whole);
    return true;
}

namespace {
// NumberOfTypes is the enum's count, not a good, so it is refused even if its name parses. On
// false, kind may already have been changed, and callers drop the row.
bool ReadKind(const json& v, MyObjectType& kind) {
    if (!v.is_string()) return false;
    const std::string name = v.get<std::string>();
    return EnumParse(name, kind) && kind != MyObjectType::NumberOfTypes;
}

// The key is optional: when it is missing this succeeds and out keeps its value. False always
// comes with fault filled in.
bool ReadAddress(const json& row, const char* key, AssetAddress& out, std::string& fault) {
    auto it = row.find(key);
    if (it == row.end()) return true;
    if (!it->is_string()) {
        fault = Format("\"{0}\" must be an asset address", key);
        return false;
    }
    out.address = it->get<std::string>();
    return true;
}
}  // namespace

bool GoodsCatalogueFile::Parse(std::string_view text, GoodsCatalogueData& out, std::vector<std::string>& errors) {
    out = {};
    // Sized before anything can fail, so the lists can be indexed by scene even after a false
    // return.
    out.marts.assign(kScenes, {});
    json doc;
    std::string error;
    if (!JsonText::Parse(text, doc, error)) {
        errors.push_back("not valid JSON: " + error);
        return false;
    }
    if (!doc.is_object() || !doc.contains("goods") || !doc["goods"].is_array()) {
        errors.push_back("no \"goods\" list");
        return false;
    }

    const json& goods = doc["goods"];
    for (size_t i = 0; i < goods.size(); ++i) {
        const json& row = goods[i];
        GoodsRow g;
        std::string fault;
        // The first fault found ends the chain, so a row reports at most one. Each test asks
        // contains before indexing, because indexing a const object with a missing key is
        // undefined in this library.
        if (!row.is_object() || !row.contains("kind") || !ReadKind(row["kind"], g.kind)) {
            fault = "no known \"kind\"";
        } else if (row.contains("price") && (!row["price"].is_number() || !PriceToCents(row["price"].get<double>(), g.priceCents))) {
            fault = "\"price\" must be a number of at least 0 with at most two decimal places";
        } else if (row.contains("quota") && (!row["quota"].is_number_integer() || row["quota"].get<long long>() < 0 ||
                                             row["quota"].get<long long>() > 1000000)) {
            fault = "\"quota\" must be a whole number of at least 0";
        } else if (ReadAddress(row, "mesh", g.mesh, fault) && ReadAddress(row, "icon", g.icon, fault)) {
            // Reached only when the whole row has passed; a row without a quota keeps the default
            // of 5.
            if (row.contains("quota")) g.demandQuota = static_cast<int>(row["quota"].get<long long>());
        }
        if (!fault.empty()) {
            errors.push_back(Format("goods row {0}: {1}", static_cast<int>(i), fault));
            continue;
        }
        // Kinds are not compared between rows, so a kind listed twice gives two rows.
        out.goods.push_back(g);
    }

    if (auto marts = doc.find("marts"); marts != doc.end()) {
        if (!marts->is_object()) {
            // The goods already read stay usable, so this is a reported fault and not a failure.
            errors.push_back("\"marts\" must map scene names to goods lists");
            return true;
        }
        for (auto it = marts->begin(); it != marts->end(); ++it) {
            MySceneType scene{};
            if (!EnumParse(it.key(), scene)) {
                errors.push_back("marts: unknown scene \"" + it.key() + "\"");
                continue;
            }
            if (!it->is_array()) {
                errors.push_back("marts: the list of " + it.key() + " must be a list");
                continue;
            }
            // The scene's enum value is the index, so kScenes has to stay one past the largest
            // scene value.
            std::vector<MartGoodsRow>& list = out.marts[static_cast<size_t>(scene)];
            for (size_t i = 0; i < it->size(); ++i) {
                const json& e = (*it)[i];
                MartGoodsRow m;
                std::string fault;
                // An entry is either a bare name or an object with a kind. An object without one
                // is passed on whole and refused by ReadKind, since it is not a string.
                const json& kindValue = e.is_object() && e.contains("kind") ? e["kind"] : e;
                if (!ReadKind(kindValue, m.kind)) fault = "no known kind";
                else if (e.is_object()) ReadAddress(e, "icon", m.icon, fault);
                if (!fault.empty()) {
                    errors.push_back(Format("marts: {0} entry {1}: {2}", it.key(), static_cast<int>(i), fault));
                    continue;
                }
                list.push_back(m);
            }
        }
    }
    return true;
}
