#pragma once
// The goods catalogue as content writes it (content/goods/catalogue.json): one row per kind with its
// price, demand quota, mesh and icon, and each mart's goods list. Reading checks names and numbers; how
// many kinds the rows cover is the catalogue's own check.
//
//   {"goods": [{"kind": "Wheat", "price": 1, "quota": 5, "mesh": "mesh/goods/Wheat", "icon": "icon/goods/Wheat"},
//              {"kind": "Bread", "price": 1.5, ...}, ...],
//    "marts": {"Store1": ["Wheat", "Tomato", {"kind": "Coin", "icon": "icon/goods/CoinGold"}], ...}}
//
// A price is a decimal with at most two places; a mart's entry gives a kind and, optionally, an icon other
// than the kind's own.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Fields.h"

struct GoodsRow {
    MyObjectType kind = MyObjectType::Wheat;
    int priceCents = 100;  // hundredths of a cash unit
    int demandQuota = 5;
    AssetAddress mesh;
    AssetAddress icon;
};

struct MartGoodsRow {
    MyObjectType kind = MyObjectType::Wheat;
    AssetAddress icon;
};

struct GoodsCatalogueData {
    std::vector<GoodsRow> goods;  // in file order
    // One list per build index (MySceneType value); a mart the file does not name has an empty list.
    std::vector<std::vector<MartGoodsRow>> marts;
};

class GoodsCatalogueFile {
public:
    static constexpr int kScenes = static_cast<int>(MySceneType::CityMap) + 1;

    // Reads `text` into `out`. Every fault is added to `errors` (naming the row); rows with faults are
    // left out. False when the text is not a catalogue at all.
    static bool Parse(std::string_view text, GoodsCatalogueData& out, std::vector<std::string>& errors);
    // A price written as a decimal in whole hundredths; false when it is negative, too large or has more
    // than two decimal places.
    static bool PriceToCents(double price, int& cents);
};
