#pragma once
// The scene enumeration. A value is the scene's build index, and its name is the scene's name in the build
// list, in save file names ("Store1.es3") and in analytics.

#include "platform/core/Fields.h"

enum class MySceneType {
    LoadingScene,
    Store1,
    Store2,
    Store3,
    ValScene,
    EasScene,
    Store4,
    Store5,
    Store6,
    Store7,
    Store8,
    Store9,
    Store10,
    HalScene,
    Store11,
    ChristmasScene,
    Store12,
    CNYScene,
    Store13,
    AnnivScene,
    Store14,
    CityMap,
};
PLUMBURY_ENUM_NAMES(MySceneType, "LoadingScene", "Store1", "Store2", "Store3", "ValScene", "EasScene", "Store4",
                    "Store5", "Store6", "Store7", "Store8", "Store9", "Store10", "HalScene", "Store11",
                    "ChristmasScene", "Store12", "CNYScene", "Store13", "AnnivScene", "Store14", "CityMap");
