#pragma once
// Enumerations that several layers share: goods kinds, pooled effect and billboard kinds, reward kinds, label
// states, and worker, upgrade and factory kinds. Values count from 0 in the order written; saves and scene
// files store the names.

#include "platform/core/Fields.h"

// Every good in the world, cash notes (Coin) and coupons included. Lists indexed by goods kind have
// NumberOfTypes entries; NumberOfTypes itself is never a good.
enum class MyObjectType {
    Wheat, Tomato, FlourBag, TomatoSauce, JuiceBox, Noodle, Bread, Pizza, Cookie, Coffee,
    Egg, Coin, Milk, Carrot, Corn, Broccoli, Cucumber, Fish, Sushi, Banana,
    CoffeeBag, CoffeeCup, AppleGreen, AppleRed, Orange, Lemon, FlowerRose, FlowerTulip, FlowerDaisy, FlowerBouquet,
    OrangeJuice, EggEaster01, EggEaster02, EggEaster03, Egg_Golden, Aubergine, FlowerJasmine, Honey, Perfume, Grape,
    GrapeJam, WineRed, WineWhite, Potato, PotatoFries, Lettuce, Salad, Burger, Cacao, Chocolate,
    ChocPudding, Blueberry, Cheese, BlueberryJam, BlueberryYoghurt, TeaBag, SweetTea, Sugarcane, Sugar, Cola,
    Meat, Avocado, RiceGrass, Rice, Nigiri, Sake, Nacho, Guacamole, Burrito, Strawberry,
    Pancakes, StrawberrySundae, StrawberryShortcake, BananaSplit, JellyBeans, Butter, Popcorn, WaterBottle, Ketchup, Sausage,
    SausageRoll, FlowerMustard, Mustard, Hotdog, Pumpkin, JackOLantern, CandyCorn, CottonCandy, CandiedApple, GlazedBacon,
    ApplePie, CornDog, CandyCane, Gingerbread, Eggnog, ChristmasPudding, Seaweed, Clam, ClamChowder, Prawn,
    FriedPrawn, Crab, CrabCake, SugarBrown, NianGao, FaGao, FlourBag_Rice, Zucchini, Olive, OliveOil,
    Ratatouille, Donut, IceCream, BirthdayCake, Mushroom, Bean, SteakAndEggs, CannedBeans, Stew, Coupon,
    NumberOfTypes,
};
PLUMBURY_ENUM_NAMES(MyObjectType,
    "Wheat", "Tomato", "FlourBag", "TomatoSauce", "JuiceBox", "Noodle", "Bread", "Pizza", "Cookie", "Coffee",
    "Egg", "Coin", "Milk", "Carrot", "Corn", "Broccoli", "Cucumber", "Fish", "Sushi", "Banana",
    "CoffeeBag", "CoffeeCup", "AppleGreen", "AppleRed", "Orange", "Lemon", "FlowerRose", "FlowerTulip", "FlowerDaisy", "FlowerBouquet",
    "OrangeJuice", "EggEaster01", "EggEaster02", "EggEaster03", "Egg_Golden", "Aubergine", "FlowerJasmine", "Honey", "Perfume", "Grape",
    "GrapeJam", "WineRed", "WineWhite", "Potato", "PotatoFries", "Lettuce", "Salad", "Burger", "Cacao", "Chocolate",
    "ChocPudding", "Blueberry", "Cheese", "BlueberryJam", "BlueberryYoghurt", "TeaBag", "SweetTea", "Sugarcane", "Sugar", "Cola",
    "Meat", "Avocado", "RiceGrass", "Rice", "Nigiri", "Sake", "Nacho", "Guacamole", "Burrito", "Strawberry",
    "Pancakes", "StrawberrySundae", "StrawberryShortcake", "BananaSplit", "JellyBeans", "Butter", "Popcorn", "WaterBottle", "Ketchup", "Sausage",
    "SausageRoll", "FlowerMustard", "Mustard", "Hotdog", "Pumpkin", "JackOLantern", "CandyCorn", "CottonCandy", "CandiedApple", "GlazedBacon",
    "ApplePie", "CornDog", "CandyCane", "Gingerbread", "Eggnog", "ChristmasPudding", "Seaweed", "Clam", "ClamChowder", "Prawn",
    "FriedPrawn", "Crab", "CrabCake", "SugarBrown", "NianGao", "FaGao", "FlourBag_Rice", "Zucchini", "Olive", "OliveOil",
    "Ratatouille", "Donut", "IceCream", "BirthdayCake", "Mushroom", "Bean", "SteakAndEggs", "CannedBeans", "Stew", "Coupon",
    "NumberOfTypes");

// Pooled effect kinds; GameManager's particle list is indexed by them. None is a kind of its own.
enum class Particletype { Small, Big, Thief, Huge, None, Confetti };
PLUMBURY_ENUM_NAMES(Particletype, "Small", "Big", "Thief", "Huge", "None", "Confetti");

// Pooled world billboard kinds; NumberOfCommUI marks a sub-pool that serves no billboard.
enum class CommUItype { SkillUpgradeUI, AdsUI, UnlockWorkerUI, NumberOfCommUI };
PLUMBURY_ENUM_NAMES(CommUItype, "SkillUpgradeUI", "AdsUI", "UnlockWorkerUI", "NumberOfCommUI");

// Reward kinds of rewarded videos and daily-spin boosters; WelcomeBack is not a booster.
enum class MatRVType { WelcomeBack, PlayerBooster, WorkerBooster, MachineBooster, CustomerBooster, ExtraCash, RevenueBooster };
PLUMBURY_ENUM_NAMES(MatRVType, "WelcomeBack", "PlayerBooster", "WorkerBooster", "MachineBooster", "CustomerBooster",
                    "ExtraCash", "RevenueBooster");

// What an unlock mat's price label shows; Completed hides the label once it has appeared.
enum class ProgressType { NormalMatActivate, Completed, Refund };
PLUMBURY_ENUM_NAMES(ProgressType, "NormalMatActivate", "Completed", "Refund");

// Carriers: the player and the hired kinds.
enum class WorkerType { MainPlayer, Shelf, Chef, Farmer, Cashier };
PLUMBURY_ENUM_NAMES(WorkerType, "MainPlayer", "Shelf", "Chef", "Farmer", "Cashier");

enum class UpgradeType { SpeedUpgrade, CarryUpgrade };
PLUMBURY_ENUM_NAMES(UpgradeType, "SpeedUpgrade", "CarryUpgrade");

enum class FactoryType { Plant, Machine, Animal };
PLUMBURY_ENUM_NAMES(FactoryType, "Plant", "Machine", "Animal");


// A rolling-offer step is claimed for free or with one video (or coupon); the value indexes its buttons.
enum class ROType { Free, Ads };
PLUMBURY_ENUM_NAMES(ROType, "Free", "Ads");

// What a rolling-offer step grants. Booster amounts are minutes; ExtraCashFormula is a percentage of the
// extra-cash amount. GoldBar is a currency the game does not have: such an entry grants nothing.
enum class RORewardType {
    ExtraCashFormula,
    FixedCash,
    Coupon,
    Booster_Player,
    Booster_Worker,
    Booster_Machine,
    Booster_Revenue,
    Booster_Customer,
    GoldBar
};
PLUMBURY_ENUM_NAMES(RORewardType, "ExtraCashFormula", "FixedCash", "Coupon", "Booster_Player", "Booster_Worker",
                    "Booster_Machine", "Booster_Revenue", "Booster_Customer", "GoldBar");
