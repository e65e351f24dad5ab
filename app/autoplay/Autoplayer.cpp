#include "app/autoplay/Autoplayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "game/goods/MyObjectCash.h"
#include "game/goods/MyObjectController.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/FactoryUpgradeHolder.h"
#include "game/hud/UpgradeMenuController.h"
#include "game/hud/WorkerUpgradeHolder.h"
#include "game/hud/TaskBannerController.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/AdsButtonController.h"
#include "game/offers/MatAdvertisingExtraCash.h"
#include "game/offers/MatRVController.h"
#include "game/offers/MatRVMenuController.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/Joystick.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/ThiefCashAgentController.h"
#include "game/stations/CashierController.h"
#include "game/stations/CounterController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatCar.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatInputController.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/MatNextStore.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/MatTrashController.h"
#include "game/stations/ShelfController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/visuals/Camera.h"

namespace {
constexpr float kHalfTurn = std::numbers::pi_v<float>;
constexpr float kArriveRadius = 0.6f;     // close enough to a target's centre
constexpr double kTaskLimit = 45;         // seconds before a task that goes nowhere is given up
constexpr double kAvoidFor = 20;          // seconds a given-up target is left alone
constexpr double kPathEvery = 0.5;        // seconds between two path plans to the same target
constexpr double kStuckCheck = 1.5;       // seconds between two progress checks on the way
constexpr double kServeAtMost = 25;       // seconds at a desk before looking around again
constexpr double kAllPaidAfter = 5;       // seconds with no open mat after which the mart is done
constexpr float kKeepOff = 4.0f;          // how far from an unwanted output mat's centre to stay
constexpr double kLookEvery = 0.1;        // seconds between two looks around the mart
constexpr int kWorthAPileTrip = 5;        // notes on a desk worth a trip when other work waits
constexpr double kShopEvery = 30;         // seconds between two visits to the upgrade menu
constexpr double kShopLook = 0.4;         // seconds between two presses in the menu
constexpr double kShopGiveUp = 5;         // seconds to wait for the menu to appear
constexpr double kTapEvery = 30;          // seconds between two taps on offers

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float WrapAngle(float a) {
    while (a > kHalfTurn) a -= 2 * kHalfTurn;
    while (a < -kHalfTurn) a += 2 * kHalfTurn;
    return a;
}

bool Shown(const GameObject& obj) { return obj.ActiveInHierarchy(); }

template <class T>
bool Shown(const T* c) {
    return c && c->IsActiveAndEnabled() && c->gameObject().ActiveInHierarchy();
}
}  // namespace

// Everything the player can see this frame, gathered once.
struct Autoplayer::Sight {
    PlayerHumanController* player = nullptr;
    Vec3 at;
    int cash = 0;
    std::vector<int> carried;  // kinds on the stack, top first
    int carryLimit = 0;

    struct Spot {
        GameObject* obj = nullptr;
        Vec3 at;
        int kind = -1;
        int amount = 0;  // goods or notes there, or room left, or cash still asked
    };
    std::vector<Spot> desks;
    std::vector<Spot> desksWithQueue;
    std::vector<Spot> openMats;     // unlock mats still asking for cash
    std::vector<Spot> cashPiles;    // desk piles with notes
    std::vector<Spot> looseCash;
    std::vector<Spot> needs;        // shelves and machine inputs with room: kind, room
    std::vector<Spot> outputs;      // producers' output mats: kind, goods waiting
    std::vector<Spot> growing;      // producers' output mats, empty, of a kind someone needs
    std::vector<Spot> avoid;        // output mats holding goods
    std::vector<Spot> sinks;        // machine inputs with room whose product nobody wants now
    std::vector<Spot> trunk;        // the order car's trunk: kind, goods it still asks for
    std::vector<Spot> trash;        // trash bins' mats
    std::vector<Spot> offers;       // offer mats on the floor and the extra-cash mat
    GameObject* thief = nullptr;    // a thief in the mart, not yet caught or gone
    GameObject* van = nullptr;
    bool allPaid = false;  // no mat has asked for cash for a while

    int CarriedOf(int kind) const { return static_cast<int>(std::count(carried.begin(), carried.end(), kind)); }
    // Goods of a kind someone has room for, less what is already on the stack. The order car gets only
    // what the shelves and machines can spare: its share counts once they have no room for the kind.
    int Wanted(int kind) const {
        int room = 0;
        for (const Spot& n : needs)
            if (n.kind == kind) room += n.amount;
        if (room == 0) room = TrunkRoom(kind);
        return room - CarriedOf(kind);
    }
    int TrunkRoom(int kind) const {
        int room = 0;
        for (const Spot& t : trunk)
            if (t.kind == kind) room += t.amount;
        return room;
    }
};

Autoplayer::Autoplayer(uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
Autoplayer::~Autoplayer() = default;

uint64_t Autoplayer::NextRandom() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Autoplayer::RandomUnit() { return static_cast<float>(NextRandom() >> 40) / static_cast<float>(1ull << 24); }

const char* Autoplayer::GoalName(Goal goal) {
    switch (goal) {
        case Goal::None: return "none";
        case Goal::Serve: return "serve";
        case Goal::Deliver: return "deliver";
        case Goal::Pay: return "pay";
        case Goal::CollectPile: return "collect desk cash";
        case Goal::CollectLoose: return "collect cash";
        case Goal::PickUp: return "pick up";
        case Goal::Wait: return "wait";
        case Goal::Van: return "van";
        case Goal::Trash: return "throw away";
        case Goal::Offer: return "take offer";
        case Goal::Chase: return "chase thief";
    }
    return "?";
}

// ================================================================ Looking

PlayerHumanController* Autoplayer::Player() {
    GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* p = gm ? gm->playerHumanInstance.Get() : nullptr;
    return Shown(p) ? p : nullptr;
}

Joystick* Autoplayer::StickOnScreen() {
    CanvasManager* hud = PlayerHumanController::MartHud();
    if (!hud) return nullptr;
    for (Joystick* js : {hud->dynamicJoystick.Get(), hud->fixedJoystick.Get()})
        if (Shown(js)) return js;
    return nullptr;
}

int Autoplayer::CashOnHud(const PlayerHumanController& player) {
    // The counter on screen; it counts up to a new amount, as the player sees it.
    if (CanvasManager* hud = PlayerHumanController::MartHud())
        if (CounterController* counter = hud->counterInstance.Get())
            if (Label* label = counter->GetCashText()) {
                int value = 0;
                const std::string& t = label->text;
                auto res = std::from_chars(t.data(), t.data() + t.size(), value);
                if (res.ec == std::errc() && res.ptr != t.data()) return value;
            }
    return player.GetCashAmount();
}

bool Autoplayer::Arrived(const PlayerHumanController& player, Vec3 point) const {
    if (Flat(player.transform().Position(), point) <= kArriveRadius) return true;
    // Standing on the mat already (it lights up under the character) counts too.
    GameObject* target = task_.target.Get();
    if (!target) return false;
    for (const auto& h : player.matInputControllerList)
        if (MatController* m = h.Get(); m && &m->gameObject() == target) return true;
    for (const auto& h : player.matOutputControllerList)
        if (MatOutputController* m = h.Get(); m && &m->gameObject() == target) return true;
    if (auto* desk = target->GetComponent<CashierController>())
        if (desk->isCashierExisted && !desk->isCashierWorkerExisted) return true;
    return false;
}

// ================================================================ The frame

void Autoplayer::LookAtPlayer(const PlayerHumanController& player, Sight& sight) {
    sight.player = const_cast<PlayerHumanController*>(&player);
    sight.at = player.transform().Position();
    sight.cash = CashOnHud(player);
    sight.carried.clear();
    for (const auto& h : player.carryingObjectList)
        if (MyObjectController* good = h.Get()) sight.carried.push_back(static_cast<int>(good->GetObjectType()));
    sight.carryLimit = player.carryingLimit;
}

void Autoplayer::LookAround(Engine& engine, Sight& sight) {
    sight.desks.clear();
    sight.desksWithQueue.clear();
    sight.openMats.clear();
    sight.cashPiles.clear();
    sight.looseCash.clear();
    sight.needs.clear();
    sight.outputs.clear();
    sight.growing.clear();
    sight.avoid.clear();
    sight.sinks.clear();
    sight.van = nullptr;
    for (CashierController* desk : engine.FindObjectsOfType<CashierController>()) {
        if (!desk->isUnlocked || desk->isCashierWorkerExisted) continue;
        int waiting = 0;
        for (const auto& c : desk->customerAgentList) waiting += c.IsAlive();
        GameObject* spot = desk->cashierMat.Get() ? desk->cashierMat.Get() : &desk->gameObject();
        if (waiting > 0) sight.desksWithQueue.push_back({spot, spot->transform.Position(), -1, waiting});
        if (Shown(*spot)) sight.desks.push_back({spot, spot->transform.Position(), -1, waiting});
    }
    for (MatController* mat : engine.FindObjectsOfType<MatController>()) {
        if (!mat->IsRequestingCash || !Shown(mat)) continue;
        const int remaining = mat->RemainingAmountForCash();
        if (remaining > 0) sight.openMats.push_back({&mat->gameObject(), mat->transform().Position(), -1, remaining});
    }
    for (MatCashOutputController* pile : engine.FindObjectsOfType<MatCashOutputController>()) {
        if (!Shown(pile)) continue;
        const CashierController* desk = pile->cashierInstance.Get();
        const int notes = std::max(pile->GetOutputAmount(), desk ? desk->cashAmountOnDesk : 0);
        if (notes > 0) sight.cashPiles.push_back({&pile->gameObject(), pile->transform().Position(), -1, notes});
    }
    if (GameManager* gm = GameManager::instance.Get())
        if (ProgressManager* pm = gm->progressManagerInstance.Get())
            for (const auto& h : pm->initialCashList)
                if (GameObject* pile = h.Get(); pile && Shown(*pile))
                    sight.looseCash.push_back({pile, pile->transform.Position(), -1, 1});
    for (MyObjectCash* note : engine.FindObjectsOfType<MyObjectCash>())
        if (Shown(note) && note->gameObject().Layer() == MyObjectCash::kLooseGoodsLayer)
            sight.looseCash.push_back({&note->gameObject(), note->transform().Position(), -1, 1});

    for (ShelfController* shelf : engine.FindObjectsOfType<ShelfController>()) {
        MatShelfController* mat = shelf->matShelfInstance.Get();
        if (!shelf->isUnlocked || !Shown(mat)) continue;
        const int room = mat->objectTypeReq - mat->currentProgress;
        if (room > 0)
            sight.needs.push_back({&mat->gameObject(), mat->transform().Position(), static_cast<int>(mat->objectType), room});
    }
    // A machine's or pen's input is worth feeding only while what it makes is wanted on a shelf, directly or
    // through the next machine; goods fed to a stalled machine would only fill the stack.
    struct Input {
        MatInputController* mat;
        int kind, room, product, ready;
    };
    std::vector<Input> inputs;
    for (MatInputController* mat : engine.FindObjectsOfType<MatInputController>()) {
        const FactoryController* f = mat->factoryInstance.Get();
        if (!f || !f->isUnlocked || !Shown(mat)) continue;
        const MatOutputController* out = f->matOutputInstance.Get();
        inputs.push_back({mat, static_cast<int>(mat->objectType), mat->objectTypeReq - mat->currentProgress,
                          static_cast<int>(f->GetOutputObjectType()), out ? out->GetOutputAmount() : 0});
    }
    std::function<int(int, int)> demand = [&](int kind, int depth) {
        int wanted = 0;
        for (const Sight::Spot& n : sight.needs)
            if (n.kind == kind) wanted += n.amount;
        if (depth < 3)
            for (const Input& in : inputs)
                if (in.kind == kind && in.room > 0 && demand(in.product, depth + 1) > in.ready) wanted += in.room;
        return wanted;
    };
    std::vector<Sight::Spot> fed;
    for (const Input& in : inputs) {
        if (in.room <= 0) continue;
        const Sight::Spot spot{&in.mat->gameObject(), in.mat->transform().Position(), in.kind, in.room};
        if (demand(in.product, 1) > in.ready) fed.push_back(spot);
        else sight.sinks.push_back(spot);
    }
    sight.needs.insert(sight.needs.end(), fed.begin(), fed.end());
    for (MatOutputController* out : engine.FindObjectsOfType<MatOutputController>()) {
        if (out->isCashOnly || dynamic_cast<MatCashOutputController*>(out) || !Shown(out)) continue;
        // A plot's, pen's or machine's mat shows what grows there; a bare mat shows what lies on it.
        const FactoryController* f = out->GetComponentInParent<FactoryController>();
        if (f && !f->isUnlocked) continue;
        const int goods = out->GetOutputAmount();
        int kind = f ? static_cast<int>(f->GetOutputObjectType()) : -1;
        if (!f && goods > 0)
            if (MyObjectController* top = out->myObjectList.back().Get()) kind = static_cast<int>(top->GetObjectType());
        if (kind < 0) continue;
        if (goods > 0) sight.outputs.push_back({&out->gameObject(), out->transform().Position(), kind, goods});
        // Stepping on an output mat takes its goods: walk around the ones not wanted.
        if (goods > 0) sight.avoid.push_back({&out->gameObject(), out->transform().Position(), kind, goods});
        else if (f) sight.growing.push_back({&out->gameObject(), out->transform().Position(), kind, 0});
    }
    LookAtExtras(engine, sight);
    if (sight.openMats.empty()) {
        // The van shows up with the mart's last step.
        for (MatController* mat : engine.FindObjectsOfType<MatController>())
            if (Shown(mat) && std::strstr(mat->TypeName(), "NextStore")) sight.van = &mat->gameObject();
        if (GameManager* gm = GameManager::instance.Get(); gm && !sight.van)
            if (ProgressManager* pm = gm->progressManagerInstance.Get())
                for (const auto& child : pm->gameObject().Children()) {
                    GameObject& station = *child;
                    if (Shown(station) && station.Name().find("Van") != std::string::npos) sight.van = &station;
                }
    }
}

void Autoplayer::LookAtExtras(Engine& engine, Sight& sight) {
    sight.trunk.clear();
    sight.trash.clear();
    sight.offers.clear();
    sight.thief = nullptr;
    for (ThiefCashAgentController* thief : engine.FindObjectsOfType<ThiefCashAgentController>())
        if (Shown(thief) && thief->thiefState != ThiefState::GotCaught && thief->thiefState != ThiefState::SuccessfullyEscaped)
            sight.thief = &thief->gameObject();
    // The trunk's bubble shows what the order still asks for.
    for (MatCar* car : engine.FindObjectsOfType<MatCar>()) {
        if (!Shown(car)) continue;
        for (const auto& asked : car->_objectReqDict) {
            const int left = asked.count - MatCar::CountOf(car->_objectProgressDict, asked.type);
            if (left > 0 && car->CheckSlot(asked.type))
                sight.trunk.push_back({&car->gameObject(), car->transform().Position(), static_cast<int>(asked.type), left});
        }
    }
    for (MatTrashController* mat : engine.FindObjectsOfType<MatTrashController>())
        if (Shown(mat)) sight.trash.push_back({&mat->gameObject(), mat->transform().Position(), -1, 0});
    for (MatRVController* mat : engine.FindObjectsOfType<MatRVController>())
        if (Shown(mat) && mat->IsShown()) sight.offers.push_back({&mat->gameObject(), mat->transform().Position(), -1, 0});
    for (MatAdvertisingExtraCash* mat : engine.FindObjectsOfType<MatAdvertisingExtraCash>())
        if (Shown(mat)) sight.offers.push_back({&mat->gameObject(), mat->transform().Position(), -1, 0});
}

void Autoplayer::ReadBanner(double now) {
    CanvasManager* hud = PlayerHumanController::MartHud();
    GameObject* obj = hud ? hud->taskBannerInstance.Get() : nullptr;
    const TaskBannerController* banner = obj ? obj->GetComponent<TaskBannerController>() : nullptr;
    const GameObject* panel = banner ? banner->panelTransform.Get() : nullptr;
    const Label* label = banner ? banner->descriptionTMP.Get() : nullptr;
    // Only a banner grown onto the screen can be read.
    const bool shown = banner && Shown(*obj) && banner->isBannerActive && panel && Shown(*panel) &&
                       panel->transform.LocalScale().x > 0.5f && label;
    const std::string text = shown ? label->text : std::string();
    if (text == bannerText_) return;
    bannerText_ = text;
    if (!text.empty()) Log::Info(Format("autoplay {0:0.0}s: reads the task banner: {1}", now, text));
}

bool Autoplayer::TapOffers(Engine& engine, double now) {
    UiEvents& ui = UiEvents::Current();
    auto tap = [&](GameObject& widget) {
        auto* rect = widget.GetComponent<RectTransform>();
        if (!rect || !Shown(widget)) return false;
        const Vec2 at = rect->ScreenRect().Center();
        const UiRaycastHit hit = ui.Raycast(at);
        // Only a button on top of the screen takes the finger.
        if (!hit.Hit() || hit.object->GetComponentInParent<Button>(true) != widget.GetComponent<Button>()) return false;
        LiftFinger();
        ui.Tap(at);
        Log::Info(Format("autoplay {0:0.0}s: taps {1}", now, widget.Name()));
        return true;
    };
    // An offer menu opened by a mat on the floor: watch.
    for (MatRVMenuController* menu : engine.FindObjectsOfType<MatRVMenuController>()) {
        if (!Shown(menu)) continue;
        if (const CanvasGroup* group = menu->canvasGroup.Get(); group && (group->alpha < 0.9f || !group->interactable)) continue;
        for (Button* button : menu->GetComponentsInChildren<Button>())
            if (button->gameObject().Name().find("Watch") != std::string::npos && tap(button->gameObject())) return true;
    }
    if (now < nextTapAt_) return false;
    // A video already asked for plays first.
    if (MyAdsManager* ads = MyAdsManager::instance.Get(); ads && ads->HasPendingRequest()) return false;
    for (AdsButtonController* offer : engine.FindObjectsOfType<AdsButtonController>()) {
        if (!Shown(offer)) continue;
        if (const CanvasGroup* group = offer->myCanvasGroup.Get(); group && (group->alpha < 0.9f || !group->interactable)) continue;
        Button* button = offer->GetComponent<Button>() ? offer->GetComponent<Button>() : offer->GetComponentInChildren<Button>();
        if (button && tap(button->gameObject())) {
            nextTapAt_ = now + kTapEvery;
            return true;
        }
    }
    return false;
}

void Autoplayer::VanPoint(GameObject& van, Vec3& point) {
    // A van that drives to the next mart is taken by standing on its mat.
    const MatNextStore* store = van.GetComponent<MatNextStore>();
    takesTheVan_ = store && store->isUnlocked;
    if (!takesTheVan_) return;
    if (const GameObject* mat = store->matTransform.Get()) point = mat->transform.Position();
}

bool Autoplayer::Done() const {
    if (!stoppedAtVan_) return false;
    if (!takesTheVan_) return true;
    // Done once the next mart has started its HUD.
    GameManager* gm = GameManager::instance.Get();
    const CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    return gm && gm->sceneIndex != vanScene_ && hud && !hud->startJournal.empty();
}

bool Autoplayer::DismissScreen(Engine& engine) {
    // A screen over the play (a gift, a hint) is taken or closed with its own button, as a player would
    // before going on; only a button that is on top where it is drawn counts.
    UiEvents& ui = UiEvents::Current();
    for (Button* button : engine.FindObjectsOfType<Button>()) {
        const std::string& name = button->gameObject().Name();
        if (name != "ClaimButton" && name != "Ok" && name != "Close") continue;
        auto* rect = button->GetComponent<RectTransform>();
        if (!rect || !button->interactable) continue;
        const Vec2 at = rect->ScreenRect().Center();
        const UiRaycastHit hit = ui.Raycast(at);
        if (!hit.Hit() || hit.object->GetComponentInParent<Button>(true) != button) continue;
        // A button that stays after its tap is left alone for a while, so play goes on beside it.
        const double now = engine.Time();
        auto tapped = tappedAt_.find(button->gameObject().Id().index);
        if (tapped != tappedAt_.end() && now - tapped->second < kRetapAfter) continue;
        tappedAt_[button->gameObject().Id().index] = now;
        // With a second finger: the thumb on the stick stays where it is.
        ui.Tap(at, kScreenFinger);
        return true;
    }
    return false;
}

void Autoplayer::BeforeFrame(Engine& engine) {
    PlayerHumanController* player = Player();
    if (!player || !StickOnScreen()) {
        LiftFinger();
        havePosition_ = false;
        return;
    }
    const double now = engine.Time();
    if (ShopForUpgrades(*player, now)) return;
    DismissScreen(engine);
    ReadBanner(now);
    if (!stoppedAtVan_ && TapOffers(engine, now)) return;
    LearnControl(*player);

    // The character, its stack and the counter every frame; the rest of the mart ten times a second, and
    // afresh before every choice.
    if (!sight_) sight_ = std::make_unique<Sight>();
    Sight& sight = *sight_;
    LookAtPlayer(*player, sight);
    bool fresh = false;
    if (now >= nextLookAt_ || now < lookedAt_) {
        LookAround(engine, sight);
        lookedAt_ = now;
        nextLookAt_ = now + kLookEvery;
        fresh = true;
    }
    // A new mat takes a moment to grow in after the last one is paid: only a long quiet means none is left.
    if (!sight.openMats.empty()) lastOpenMatAt_ = now, sawAMat_ = true;
    sight.allPaid = sawAMat_ && sight.openMats.empty() && now - lastOpenMatAt_ > kAllPaidAfter;

    if (task_.goal == Goal::None || !StillWorthIt(sight, now)) {
        if (!fresh) LookAround(engine, sight);
        const Goal was = task_.goal;
        task_ = Choose(sight, now);
        if (task_.goal != was || task_.goal != Goal::Wait) {
            const GameObject* t = task_.target.Get();
            std::string stack;
            for (int kind : sight.carried) stack += std::string(stack.empty() ? "" : " ") + EnumName(static_cast<MyObjectType>(kind));
            Log::Info(Format("autoplay {0:0.0}s: {1} {2} (cash {3}, carrying [{4}])", now, GoalName(task_.goal),
                             t ? t->Name() : std::string(), sight.cash, stack));
        }
        path_.clear();
        pathAt_ = -1;
        checkAt_ = now + kStuckCheck;
        checkDistance_ = std::numeric_limits<float>::max();
    }
    GameObject* target = task_.target.Get();
    if (!target) {
        LiftFinger();
        return;
    }
    Vec3 point = target->transform.Position();
    if (task_.goal == Goal::Van) VanPoint(*target, point);
    if (task_.goal == Goal::Van && !takesTheVan_) {
        // The van stands on the floor as an obstacle: walk up beside it.
        if (NavigationWorld* nav = engine.FindSystem<NavigationWorld>()) {
            Vec3 beside;
            if (nav->ClosestPoint(point, beside, {8, 4, 8})) point = beside;
        }
    }
    if (task_.arrivedAt < 0 && (Arrived(*player, point) || (task_.goal == Goal::Van && Flat(sight.at, point) < 1.5f)))
        task_.arrivedAt = now;
    if (task_.arrivedAt >= 0) {
        // On the spot: stand still while the mat works, but step back onto it if pushed off.
        if (task_.goal != Goal::Van && Flat(sight.at, point) > kArriveRadius * 3 && !Arrived(*player, point))
            task_.arrivedAt = -1;
        LiftFinger();
        if (task_.goal == Goal::Van && !stoppedAtVan_) {
            stoppedAtVan_ = true;
            if (GameManager* gm = GameManager::instance.Get()) vanScene_ = gm->sceneIndex;
        }
        return;
    }
    Steer(engine, *player, point, now);
}

// ================================================================ Deciding

Autoplayer::Task Autoplayer::Choose(const Sight& s, double now) {
    Task t;
    t.startedAt = now;
    t.lastChangeAt = now;
    auto avoided = [&](const GameObject* obj) {
        auto it = avoidUntil_.find(obj->Id().index);
        return it != avoidUntil_.end() && it->second > now;
    };
    auto nearest = [&](const std::vector<Sight::Spot>& spots, auto&& wanted) -> const Sight::Spot* {
        const Sight::Spot* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (const Sight::Spot& spot : spots) {
            if (avoided(spot.obj) || !wanted(spot)) continue;
            const float d = Flat(s.at, spot.at);
            if (d < bestD) bestD = d, best = &spot;
        }
        return best;
    };
    auto any = [](const Sight::Spot&) { return true; };
    auto pick = [&](Goal goal, const Sight::Spot* spot) {
        t.goal = goal;
        t.target = Handle<GameObject>(spot->obj);
        t.kind = spot->kind;
        t.lastAmount = spot->amount;
        return t;
    };
    const int carried = static_cast<int>(s.carried.size());

    // Every step is paid and the van is there: the mart is done.
    if (s.allPaid && s.van) {
        t.goal = Goal::Van;
        t.target = Handle<GameObject>(s.van);
        return t;
    }
    // A thief is about: stay on its heels, so that the net is on it the moment it runs.
    if (s.thief && !avoided(s.thief)) {
        t.goal = Goal::Chase;
        t.target = Handle<GameObject>(s.thief);
        return t;
    }
    // Customers at the desk are paying now; everything else can wait a little.
    if (const Sight::Spot* desk = nearest(s.desksWithQueue, any)) return pick(Goal::Serve, desk);
    auto onStack = [&](const Sight::Spot& n) { return s.CarriedOf(n.kind) > 0; };
    if (carried > 0)
        if (const Sight::Spot* need = nearest(s.needs, onStack)) return pick(Goal::Deliver, need);
    if (carried > 0)
        if (const Sight::Spot* trunk = nearest(s.trunk, onStack)) return pick(Goal::Deliver, trunk);
    // A full stack of goods nobody wants blocks every pick-up: feed them to any machine that takes them, or
    // else throw them away.
    if (carried >= s.carryLimit - 2)
        if (const Sight::Spot* sink = nearest(s.sinks, onStack)) return pick(Goal::Deliver, sink);
    auto roomFor = [&](int kind) { return s.Wanted(kind) + s.CarriedOf(kind) > 0; };
    if (carried >= s.carryLimit && std::none_of(s.carried.begin(), s.carried.end(), roomFor))
        if (const Sight::Spot* bin = nearest(s.trash, any)) return pick(Goal::Trash, bin);
    // Free cash and boosts on the floor.
    if (const Sight::Spot* offer = nearest(s.offers, any)) return pick(Goal::Offer, offer);
    if (const Sight::Spot* mat = nearest(s.openMats, [&](const Sight::Spot& m) { return m.amount <= s.cash; }))
        return pick(Goal::Pay, mat);
    if (const Sight::Spot* note = nearest(s.looseCash, any)) return pick(Goal::CollectLoose, note);
    if (const Sight::Spot* pile = nearest(s.cashPiles, [](const Sight::Spot& p) { return p.amount >= kWorthAPileTrip; }))
        return pick(Goal::CollectPile, pile);

    auto wanted = [&](int kind) { return s.Wanted(kind); };
    if (carried < s.carryLimit) {
        if (const Sight::Spot* out = nearest(s.outputs, [&](const Sight::Spot& o) { return wanted(o.kind) > 0; }))
            return pick(Goal::PickUp, out);
    }
    if (const Sight::Spot* mat = nearest(s.openMats, [&](const Sight::Spot&) { return s.cash > 0; }))
        return pick(Goal::Pay, mat);
    if (const Sight::Spot* pile = nearest(s.cashPiles, any)) return pick(Goal::CollectPile, pile);
    if (carried < s.carryLimit) {
        if (const Sight::Spot* out = nearest(s.growing, [&](const Sight::Spot& o) { return wanted(o.kind) > 0; })) {
            pick(Goal::PickUp, out);
            return t;
        }
    }
    // Nothing to do: wait at a desk, where the next customer will pay.
    t.goal = Goal::Wait;
    if (const Sight::Spot* desk = nearest(s.desks, any)) t.target = Handle<GameObject>(desk->obj);
    return t;
}

bool Autoplayer::StillWorthIt(const Sight& s, double now) {
    GameObject* target = task_.target.Get();
    if (task_.goal == Goal::Wait) return now - task_.startedAt < 1.0 || (task_.arrivedAt < 0 && now - task_.startedAt < 10.0);
    if (task_.goal == Goal::Van) return target && Shown(*target);
    if (!target || !Shown(*target)) return false;
    auto giveUp = [&] {
        avoidUntil_[target->Id().index] = now + kAvoidFor;
        return false;
    };
    if (task_.arrivedAt < 0 && now - task_.startedAt > kTaskLimit) return giveUp();

    auto spotOf = [&](const std::vector<Sight::Spot>& spots) -> const Sight::Spot* {
        for (const Sight::Spot& spot : spots)
            if (spot.obj == target) return &spot;
        return nullptr;
    };
    // Tracks what the target shows; `quiet` seconds on the spot with no change ends the task.
    auto changing = [&](int amount, double quiet) {
        if (amount != task_.lastAmount) {
            task_.lastAmount = amount;
            task_.lastChangeAt = now;
        }
        if (task_.arrivedAt < 0) return true;
        return now - std::max(task_.lastChangeAt, task_.arrivedAt) < quiet;
    };
    const int carried = static_cast<int>(s.carried.size());

    switch (task_.goal) {
        case Goal::Serve: {
            const Sight::Spot* desk = spotOf(s.desksWithQueue);
            if (task_.arrivedAt >= 0 && now - task_.arrivedAt > kServeAtMost) return false;
            // Stay a moment after the last customer paid: the next one is often on the way.
            return changing(desk ? desk->amount : 0, 3.0) && (desk || now - task_.lastChangeAt < 3.0);
        }
        case Goal::Chase: return s.thief == target && (now - task_.startedAt < kTaskLimit || giveUp());
        case Goal::Trash: return carried > 0 && (task_.arrivedAt < 0 || now - task_.arrivedAt < 3.0);
        case Goal::Offer: {
            // Standing on it fills it up or opens its menu; the video then plays.
            if (!spotOf(s.offers)) return false;
            return task_.arrivedAt < 0 || now - task_.arrivedAt < 6.0 || giveUp();
        }
        case Goal::Deliver: {
            const Sight::Spot* need = spotOf(s.needs);
            if (!need) need = spotOf(s.sinks);
            if (!need)
                for (const Sight::Spot& t : s.trunk)
                    if (t.obj == target && t.kind == task_.kind) need = &t;
            if (!need || s.CarriedOf(task_.kind) == 0) return false;
            return changing(need->amount, 1.5);
        }
        case Goal::Pay: {
            const Sight::Spot* mat = spotOf(s.openMats);
            if (!mat || s.cash <= 0) return false;
            // Paying starts a second after stepping on; the drain then never stops while cash lasts.
            return changing(mat->amount, 2.5);
        }
        case Goal::CollectPile: {
            const Sight::Spot* pile = spotOf(s.cashPiles);
            return pile && changing(pile->amount, 1.5);
        }
        case Goal::CollectLoose: return task_.arrivedAt < 0 || now - task_.arrivedAt < 2.0 || giveUp();
        case Goal::PickUp: {
            if (carried >= s.carryLimit) return false;
            if (s.Wanted(task_.kind) <= 0) return false;
            const Sight::Spot* out = spotOf(s.outputs);
            // A plot still growing is worth a short wait with empty hands; with goods to take away, go.
            const double quiet = out ? 1.0 : (s.CarriedOf(task_.kind) > 0 ? 0.3 : 4.0);
            return changing(carried * 1000 + (out ? out->amount : 0), quiet);
        }
        default: return false;
    }
}

// ================================================================ The finger

void Autoplayer::LearnControl(const PlayerHumanController& player) {
    const Vec3 at = player.transform().Position();
    if (!haveControlAngle_) {
        // First guess from the screen: pushing up walks where the camera looks.
        if (Camera* cam = Camera::Main()) {
            const Vec3 f = cam->transform().Forward();
            if (std::hypot(f.x, f.z) > 1e-3f) controlAngle_ = std::atan2(f.z, f.x) - kHalfTurn / 2;
        }
        haveControlAngle_ = true;
    }
    // The character answers the stick a frame late at most: only a stick held steady says how it turns.
    const bool steady = lastInput_.Length() > 0.5f && heldInput_.Length() > 0.5f &&
                        lastInput_.x * heldInput_.x + lastInput_.y * heldInput_.y > 0.995f;
    if (havePosition_ && fingerDown_ && steady) {
        const float step = Flat(at, lastPosition_);
        bestStep_ = std::max(bestStep_ * 0.999f, step);
        // Only a free step says how the stick turns: one along a wall or a blocked one does not.
        if (step > 0.7f * bestStep_ && step > 1e-4f) {
            const float seen = std::atan2(at.z - lastPosition_.z, at.x - lastPosition_.x) - std::atan2(lastInput_.y, lastInput_.x);
            controlAngle_ = WrapAngle(controlAngle_ + 0.2f * WrapAngle(seen - controlAngle_));
        }
    }
    lastPosition_ = at;
    havePosition_ = true;
}

Vec3 Autoplayer::NextCorner(Engine& engine, Vec3 from, Vec3 to, double now) {
    NavigationWorld* nav = engine.FindSystem<NavigationWorld>();
    if (!nav) return to;
    if (pathAt_ < 0 || now - pathAt_ > kPathEvery || Flat(pathGoal_, to) > 0.1f) {
        path_.clear();
        if (!nav->CalculatePath(from, to, path_)) path_.clear();
        pathGoal_ = to;
        pathAt_ = now;
    }
    // The first corner is where the plan started; the next one not yet reached leads on.
    for (size_t i = 1; i < path_.size(); ++i)
        if (Flat(path_[i], from) > 0.3f || i + 1 == path_.size()) return Flat(path_[i], to) < 0.05f ? to : path_[i];
    return to;
}

void Autoplayer::Steer(Engine& engine, const PlayerHumanController& player, Vec3 towards, double now) {
    const Vec3 at = player.transform().Position();
    const float distance = Flat(at, towards);
    if (now >= checkAt_) {
        // Little headway since the last look: walk off to one side for a moment.
        if (distance > checkDistance_ - 0.5f && detourUntil_ < now) {
            const float a = RandomUnit() * 2 * kHalfTurn;
            detourDir_ = {std::cos(a), 0, std::sin(a)};
            detourUntil_ = now + 0.6;
            path_.clear();
            pathAt_ = -1;
        }
        checkDistance_ = distance;
        checkAt_ = now + kStuckCheck;
    }
    Vec3 dir;
    if (detourUntil_ > now) {
        dir = detourDir_;
    } else {
        const Vec3 corner = NextCorner(engine, at, towards, now);
        dir = Vec3{corner.x - at.x, 0, corner.z - at.z};
    }
    const float len = std::hypot(dir.x, dir.z);
    if (len < 1e-4f) {
        LiftFinger();
        return;
    }
    // Keep off output mats on the way (their goods would jump onto the stack), unless the goods are wanted.
    dir = dir / len;
    if (sight_)
        for (const Sight::Spot& mat : sight_->avoid) {
            if (mat.obj == task_.target.Get() || (task_.goal == Goal::PickUp && sight_->Wanted(mat.kind) > 0)) continue;
            Vec3 away{at.x - mat.at.x, 0, at.z - mat.at.z};
            const float d = std::hypot(away.x, away.z);
            if (d >= kKeepOff || d < 1e-3f || Flat(mat.at, towards) < kKeepOff) continue;
            const float push = 2.5f * (kKeepOff - d) / kKeepOff;
            dir = dir + Vec3{away.x / d * push, 0, away.z / d * push};
        }
    const float heading = std::atan2(dir.z, dir.x) - controlAngle_;
    PushStick({std::cos(heading), std::sin(heading)});
}

void Autoplayer::PushStick(Vec2 input) {
    Joystick* js = StickOnScreen();
    if (!js) return;
    UiEvents& ui = UiEvents::Current();
    RectTransform* ring = js->background.Get();
    // A screen that opened let go of the stick under the finger: lift it and press again, as a thumb would.
    if (fingerDown_ && !js->isPointerDown) {
        ui.PointerUp(fingerAt_);
        fingerDown_ = false;
    }
    if (!fingerDown_) {
        // A free spot on the joystick's area, low on the screen where a thumb rests.
        const float w = static_cast<float>(Camera::ScreenWidth()), h = static_cast<float>(Camera::ScreenHeight());
        Vec2 press{w * 0.5f, h * 0.3f};
        // A screen that opened over the stick (an offer, a menu) is closed first, as a player would.
        if (CloseScreenOver(press)) return;
        for (Vec2 p : {Vec2{w * 0.5f, h * 0.3f}, Vec2{w * 0.5f, h * 0.45f}, Vec2{w * 0.3f, h * 0.35f}, Vec2{w * 0.7f, h * 0.35f}}) {
            UiRaycastHit hit = ui.Raycast(p);
            if (hit.Hit() && hit.object->GetComponentInParent<Joystick>(true) == js) {
                press = p;
                break;
            }
        }
        ui.PointerDown(press);
        fingerDown_ = true;
        fingerAt_ = press;
    }
    // The ring sits under where the finger went down; a dynamic ring may have been dragged along since.
    Vec2 centre = fingerAt_;
    if (ring && ring->gameObject().ActiveInHierarchy()) {
        const UiRect r = ring->ScreenRect();
        centre = r.Center();
        if (r.Width() > 1) ringRadius_ = r.Width() * 0.5f;
    }
    const float radius = ringRadius_ > 1 ? ringRadius_ : 100.0f;
    const Vec2 to = centre + input.Normalized() * (radius * 0.98f);
    ui.PointerMove(to);
    fingerAt_ = to;
    heldInput_ = lastInput_;
    lastInput_ = input.Normalized();
}

bool Autoplayer::CloseScreenOver(Vec2 point) {
    UiEvents& ui = UiEvents::Current();
    const UiRaycastHit hit = ui.Raycast(point);
    if (!hit.Hit() || hit.object->GetComponentInParent<Joystick>(true)) return false;
    for (Transform* t = &hit.object->transform; t; t = t->Parent()) {
        Transform* close = t->Find("CloseButton");
        auto* rect = close ? close->gameObject().GetComponent<RectTransform>() : nullptr;
        if (!rect || !close->gameObject().ActiveInHierarchy()) continue;
        ui.Tap(rect->ScreenRect().Center());
        return true;
    }
    return false;
}

void Autoplayer::LiftFinger() {
    if (!fingerDown_) return;
    UiEvents::Current().PointerUp(fingerAt_);
    fingerDown_ = false;
    lastInput_ = {};
    heldInput_ = {};
}

// ================================================================ Upgrades

UpgradeMenuController* Autoplayer::OpenUpgradeMenu() {
    CanvasManager* hud = PlayerHumanController::MartHud();
    GameObject* obj = hud ? hud->upgradeMenuInstance.instance.Get() : nullptr;
    if (!obj || !Shown(*obj)) return nullptr;
    return obj->GetComponent<UpgradeMenuController>();
}

void Autoplayer::TapOn(const GameObject& widget) {
    if (auto* rect = widget.GetComponent<RectTransform>()) UiEvents::Current().Tap(rect->ScreenRect().Center());
}

GameObject* Autoplayer::CheapestUpgrade(UpgradeMenuController& menu, int& price, int& lowest) {
    GameObject* best = nullptr;
    price = std::numeric_limits<int>::max();
    lowest = std::numeric_limits<int>::max();
    auto consider = [&](Button* cash, const Label* tag) {
        if (!Shown(cash) || !tag) return;
        int value = 0;
        const std::string& t = tag->text;
        auto res = std::from_chars(t.data(), t.data() + t.size(), value);
        if (res.ec != std::errc() || res.ptr == t.data()) return;
        lowest = std::min(lowest, value);
        if (cash->IsInteractable() && value < price) {
            price = value;
            best = &cash->gameObject();
        }
    };
    for (WorkerUpgradeHolder* h : menu.GetComponentsInChildren<WorkerUpgradeHolder>(false))
        consider(h->upgradeButton.Get(), h->priceTMP.Get());
    for (FactoryUpgradeHolder* h : menu.GetComponentsInChildren<FactoryUpgradeHolder>(false))
        consider(h->upgradeButton.Get(), h->priceTMP.Get());
    return best;
}

bool Autoplayer::ShopForUpgrades(const PlayerHumanController& player, double now) {
    CanvasManager* hud = PlayerHumanController::MartHud();
    if (!hud) return false;
    UpgradeMenuController* menu = OpenUpgradeMenu();
    if (!shopping_) {
        // A menu open in front of the mart is shopped in and closed like one the player opened.
        if (!menu) {
            if (now < nextShopAt_ || CashOnHud(player) < std::max(shopLowest_, 1)) return false;
            MyMenuButton* button = hud->upgradeMenuButton.Get();
            if (!Shown(button)) return false;
            LiftFinger();
            TapOn(button->gameObject());
        }
        shopping_ = true;
        shopPage_ = 0;
        shopStartedAt_ = now;
        shopStepAt_ = now + kShopLook;
        shopLowest_ = std::numeric_limits<int>::max();
        return true;
    }
    LiftFinger();
    if (now < shopStepAt_) return true;
    shopStepAt_ = now + kShopLook;
    if (!menu) {
        // The menu never came, or was closed under the finger.
        if (now - shopStartedAt_ > kShopGiveUp || shopPage_ > 0) {
            shopping_ = false;
            nextShopAt_ = now + kShopEvery;
            if (shopLowest_ == std::numeric_limits<int>::max()) shopLowest_ = 0;
        }
        return shopping_;
    }
    // See-through while the camera shows the last upgrade.
    if (CanvasGroup* group = menu->myCanvasGroup.Get(); group && !group->blocksRaycasts) return true;

    int price = 0, lowest = 0;
    GameObject* cheapest = CheapestUpgrade(*menu, price, lowest);
    shopLowest_ = std::min(shopLowest_, lowest);
    if (cheapest && price <= CashOnHud(player)) {
        TapOn(*cheapest);
        return true;
    }
    // Nothing more here: the next page, or close.
    const Handle<GameObject>* tabs[] = {&menu->factoryTabObj, &menu->animalTabObj};
    while (++shopPage_ <= 2) {
        GameObject* tab = tabs[shopPage_ - 1]->Get();
        if (tab && Shown(*tab)) {
            TapOn(*tab);
            return true;
        }
    }
    if (GameObject* close = menu->closeButtonTransform.Get()) TapOn(*close);
    shopping_ = false;
    nextShopAt_ = now + kShopEvery;
    if (shopLowest_ == std::numeric_limits<int>::max()) shopLowest_ = 0;
    return true;
}
