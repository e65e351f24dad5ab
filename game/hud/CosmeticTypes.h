/*
 * Defines the hats, the skins, the ways an item is obtained and the choice between the two
 * catalogues. Each enumeration is followed by a table of its names in the same order, so a new
 * value has to go into both.
 */
#pragma once
// The hat and skin catalogues' enumerations. Preferences store HatName and SkinName values as integers,
// so the order never changes.

#include "platform/core/Fields.h"

// HatEmpty is 0 and HatUncleSam is 30, so a new hat goes at the end as 31. Put in before
// HatBeanie, it would take over the stored value 2 and shift all later hats by one.
enum class HatName {
    HatEmpty, HatClerk, HatBeanie, HatRibbon, HatCapReverse, HatFedoraBrown, HatBeanieWinter, HatChef,
    HatStrawHat, HatHeadphones, HatTophatBlack, HatFlower, HatRabbit, HatArtistBeret, HatClownWig, HatCowboyHat,
    HatFaceMaskWhite, HatFootballHelmet, HatGlassesBlack, HatSunglassesOrange, HatHeadbandBlack, HatKnightHelmet,
    HatNightCap, HatWitch, HatSanta, HatElf, HatCNY, HatHeart, HatAnniv, HatEasterBasket, HatUncleSam,
};
PLUMBURY_ENUM_NAMES(HatName, "HatEmpty", "HatClerk", "HatBeanie", "HatRibbon", "HatCapReverse", "HatFedoraBrown",
                    "HatBeanieWinter", "HatChef", "HatStrawHat", "HatHeadphones", "HatTophatBlack", "HatFlower",
                    "HatRabbit", "HatArtistBeret", "HatClownWig", "HatCowboyHat", "HatFaceMaskWhite",
                    "HatFootballHelmet", "HatGlassesBlack", "HatSunglassesOrange", "HatHeadbandBlack",
                    "HatKnightHelmet", "HatNightCap", "HatWitch", "HatSanta", "HatElf", "HatCNY", "HatHeart",
                    "HatAnniv", "HatEasterBasket", "HatUncleSam");

// Unlike the hats, there is no empty entry: 0 is already a real skin, SkinBlue.
enum class SkinName {
    SkinBlue, SkinCambridge, SkinGray, SkinJasmine, SkinOlive, SkinPurple, SkinSalmon, SkinSand, SkinTurqoise,
    SkinXanthouse,
};
PLUMBURY_ENUM_NAMES(SkinName, "SkinBlue", "SkinCambridge", "SkinGray", "SkinJasmine", "SkinOlive", "SkinPurple",
                    "SkinSalmon", "SkinSand", "SkinTurqoise", "SkinXanthouse");

// How an item is had. OwnedFromStart (4) counts as owned like IsUnlocked.
enum class HatCostType { IsUnlocked, Cash, Ads, Special, OwnedFromStart };
PLUMBURY_ENUM_NAMES(HatCostType, "IsUnlocked", "Cash", "Ads", "Special", "OwnedFromStart");
// Keeps the same values in the same order as HatCostType, since the grid cells hold a skin's cost
// type as a HatCostType. Change both together.
enum class SkinCostType { IsUnlocked, Cash, Ads, Special, OwnedFromStart };
PLUMBURY_ENUM_NAMES(SkinCostType, "IsUnlocked", "Cash", "Ads", "Special", "OwnedFromStart");

// Tells a cell which catalogue its index belongs to, as the same index names a different item in
// each.
enum class AdsType { HatAds, SkinAds };
PLUMBURY_ENUM_NAMES(AdsType, "HatAds", "SkinAds");
