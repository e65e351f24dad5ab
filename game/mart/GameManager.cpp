/*
 * Sets up a running mart and serves the rest of the game from it, mostly through static calls that
 * go by way of the shared instance. Awake publishes that instance and takes the scene's identity
 * and file names from the mart table, so Awake must come before the save getters, the cash boost
 * and the pools are used. Requests for effects, billboards and boxes check the template first,
 * then look for a sub-pool, and make one on first use. World canvases and price labels are reused
 * once inactive, except those recorded as held while the world UI is hidden.
 */
#include "game/mart/GameManager.h"

#include <algorithm>

#include "game/hud/CanvasManager.h"
#include "game/goods/MyObjectManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MartTable.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/mart/TimeManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Log.h"
#include "platform/visuals/Particles.h"
#include "platform/storage/Prefs.h"
#include "platform/scenes/Scenes.h"
#include "platform/core/Text.h"

// Makes the component type known to the engine, which creates it from scene data.
PLUMBURY_REGISTER_COMPONENT(GameManager)

namespace {
// Entry `index` of an editor list, or T{} with a warning naming the list.
template <class T>
T Entry(const std::vector<T>& list, int index, const char* listName) {
    // The sign is tested before the cast, because a negative int turned into size_t would become a
    // huge number instead of staying negative.
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    Log::Warning(Format("GameManager: {0} has no entry {1}", listName, index));
    return T{};
}

// Seconds since the Unix epoch to 1601-01-01, the start of file-time ticks.
constexpr int64_t kFileTimeEpochMillis = 11644473600000LL;
}  // namespace

// Pairs each stored name with its member. State built while running, such as mapInstance,
// poolingList and the file names, is not listed. Renaming a string here breaks the link to data
// saved under the old name.
void GameManager::Fields(FieldVisitor& v) {
    v("mapPosition", mapPosition);
    v("mapEarningPercentage", mapEarningPercentage);
    v("map3DPrefab", map3DPrefab);
    v("cashIconList", cashIconList);
    v("matInputCapacityForDebug", matInputCapacityForDebug);
    v("particleList", particleList);
    v("cwCommUIList", cwCommUIList);
    v("NextMartVariantUI", NextMartVariantUI);
    v("gotoNextMartVariantUI", gotoNextMartVariantUI);
    v("poolingPrefab", poolingPrefab);
    v("canvasWorldPrefab", canvasWorldPrefab);
    v("factoryUIPrefab", factoryUIPrefab);
    v("matActivateUIPrefab", matActivateUIPrefab);
    v("maxCanvasPrefab", maxCanvasPrefab);
    v("matUICanvasHolderTransform", matUICanvasHolderTransform);
    v("maxCanvasHolderTransform", maxCanvasHolderTransform);
    v("RVCanvasHolderTransform", RVCanvasHolderTransform);
    v("boxPrefab", boxPrefab);
    v("boxValPrefab", boxValPrefab);
    v("tutorialArrowPrefab", tutorialArrowPrefab);
    v("globalPosForArrowUI", globalPosForArrowUI);
    v("globalPosForMatActivateUI", globalPosForMatActivateUI);
    v("itemPool", itemPool);
}

// BoostCash schedules NormalCash by this text, so the string here and the ones given to Invoke and
// CancelInvoke have to stay the same.
void GameManager::RegisterMethods(MethodTable& t) { t.Bind("NormalCash", &GameManager::NormalCash); }

// ---------------------------------------------------------------- Creation and start

void GameManager::Awake() {
    Time::SetTargetFrameRate(60);
    // Published early, since the static functions and the managers that register themselves all go
    // through this handle.
    instance = Handle<GameManager>(this);
    poolingList.clear();

    // The object's own scene comes first; the active scene is only the fallback, as the two can
    // differ while several scenes are loaded.
    Scene* scene = gameObject().GetScene();
    sceneName = scene ? scene->Name() : Scenes::ActiveSceneName();
    sceneIndex = scene ? scene->BuildIndex() : Scenes::ActiveSceneIndex();

    // Switches on the holder's parent, not the holder itself, so a parent left off in the editor
    // does not keep the labels under it invisible.
    if (GameObject* holder = matUICanvasHolderTransform.Get())
        if (GameObject* parent = holder->Parent()) parent->SetActive(true);

    // Without a table row the four names stay empty, and the static file getters then return empty
    // text just as they do without a manager.
    if (const MartEntry* mart = MartTable::Of(sceneIndex)) {
        _saveFileName = mart->files.station;
        _saveMatFileName = mart->files.mat;
        _saveProgressFileName = mart->files.progress;
        _saveMatCarFileName = mart->files.car;
    }
}

void GameManager::Start() {
    // Only read when there; the calls that cannot do without the player report its absence.
    PlayerHumanController* player = playerHumanInstance.Get();
    // The order of the tests matters: the pop-up rule is consulted only for a player who has made
    // some progress in the first mart.
    if (player && player->GetMart1Completion() > 0 && GameSingleton::ShouldShowLoginPopUp()) {
        if (CanvasManager* hud = Hud()) hud->ShowCarousel();
        GameSingleton::HasShownLoginPopUp();
    }

    CheckManageMenuIncome();

    if (CanvasManager* hub = Hud()) hub->gameObject().SetActive(true);

    // Index 0 and the seasonal marts leave the stored value alone, so the last regular mart
    // remains the one remembered.
    if (sceneIndex >= 1 && !IsSeasonalMart(sceneIndex)) Prefs::Instance().SetInt("LastSceneIndex_V15", sceneIndex);

    // The catalogue lives in the loading scene; a mart opened on its own (tests, tools) runs without it.
    if (auto* catalogue = Engine::Current().FindFirstObjectOfType<MyObjectManager>(true)) {
        catalogue->NewSceneStartListeningToSaveAgain();
        catalogue->SetCurrentScene(sceneIndex);
    }

    // The cast relies on build indices and MySceneType values being equal; reordering the scenes
    // in the build would report the wrong mart name.
    GameSingleton::SubmitDAUStore(EnumName(static_cast<MySceneType>(sceneIndex)));
}

// An index without a table row counts as not seasonal.
bool GameManager::IsSeasonalMart(int buildIndex) {
    const MartEntry* mart = MartTable::Of(buildIndex);
    return mart && mart->kind == MartKind::Seasonal;
}

CanvasManager* GameManager::Hud() const { return canvasManagerInstance.Get(); }

// For callers that cannot go on without the player: it reports the gap and still returns null, so
// each caller must test the result. Start reads the handle directly to stay silent.
PlayerHumanController* GameManager::Player() const {
    PlayerHumanController* player = playerHumanInstance.Get();
    if (!player) ReportMissingReference("playerHumanInstance");
    return player;
}

// ---------------------------------------------------------------- Saving

std::string GameManager::GetSaveKeyName(std::string_view objectName) {
    GameManager* gm = instance.Get();
    // Indices 0 and 1 share plain names, later marts get a suffix. With the name "Shelf", index 1
    // gives "Shelf", while index 2 in a scene called "MartB" gives "Shelf_MartB". Changing the
    // limit or the format would leave existing saved values under keys nobody reads.
    if (!gm || gm->sceneIndex < 2) return std::string(objectName);
    return Format("{0}_{1}", objectName, gm->sceneName);
}

std::string GameManager::GetFileSaveName() {
    // Empty text means there is no manager or the scene has no table row; callers cannot tell the
    // two apart.
    GameManager* gm = instance.Get();
    return gm ? gm->_saveFileName : std::string();
}

std::string GameManager::GetMatFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveMatFileName : std::string();
}

std::string GameManager::GetProgressFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveProgressFileName : std::string();
}

std::string GameManager::GetCarFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveMatCarFileName : std::string();
}

// ---------------------------------------------------------------- Cash booster

void GameManager::BoostCash(float duration) {
    GameManager* gm = instance.Get();
    if (!gm) return;
    // Engine time rather than clock time, so the boost stands still while the game is paused.
    // Example: a 30 s boost at time 100 ends at 130; a 10 s boost at 110 would end at 120, so the
    // end stays 130 and 20 s remain. A negative duration counts as 0 and cannot shorten a running
    // boost.
    const double now = Engine::Current().Time();
    // A second boost started while one runs must not be cut short by the first one's end.
    gm->cashBoostEnd_ = std::max(gm->cashBoostEnd_, now + std::max(duration, 0.0f));
    const auto remaining = static_cast<float>(gm->cashBoostEnd_ - now);
    gm->cashBoosted = true;
    // The earlier scheduled call has to go first, or it would fire at the old end and switch off a
    // boost that was just extended.
    gm->CancelInvoke("NormalCash");
    gm->Invoke("NormalCash", remaining);
    if (ProgressManager* pm = gm->progressManagerInstance.Get()) pm->ActivateCashierBoostParticle(remaining);
    else gm->ReportMissingReference("progressManagerInstance");
}

// Called by the timer BoostCash sets. Clearing the end time along with the flag lets the next
// boost count from its own start.
void GameManager::NormalCash() {
    cashBoosted = false;
    cashBoostEnd_ = 0;
}

float GameManager::CashBoostRemaining() {
    GameManager* gm = instance.Get();
    if (!gm || !gm->cashBoosted) return 0;
    // The end may already have passed while the timer call is still to come in the same frame, so
    // the difference is clamped and never goes below 0.
    return static_cast<float>(std::max(0.0, gm->cashBoostEnd_ - Engine::Current().Time()));
}

bool GameManager::IsCashBoosted() {
    GameManager* gm = instance.Get();
    return gm && gm->cashBoosted;
}

// ---------------------------------------------------------------- Pause

void GameManager::PauseGame() {
    // Only the button needs a manager; sound and time scale are changed even when there is none.
    if (GameManager* gm = instance.Get())
        if (CanvasManager* hud = gm->Hud()) hud->ShowPauseButton();
    SoundManager::PauseMusic();
    SoundManager::MuteSfxForAds();
    Time::SetTimeScale(0);
}

// Leaves music and effects running and stops only scaled time. ResumeGame ends this kind of pause
// too.
void GameManager::PauseGameWithMusic() {
    if (GameManager* gm = instance.Get())
        if (CanvasManager* hud = gm->Hud()) hud->ShowPauseButton();
    Time::SetTimeScale(0);
}

// Sets the scale to exactly 1 and keeps no count of pauses, so one call ends them all, however
// many were started.
void GameManager::ResumeGame() {
    if (GameManager* gm = instance.Get())
        if (CanvasManager* hud = gm->Hud()) hud->HidePauseButton();
    SoundManager::ResumeMusic();
    SoundManager::UnmuteSfxForAds();
    Time::SetTimeScale(1);
}

void GameManager::LoadScene(int index) { Scenes::LoadScene(index); }

void GameManager::RestartGameOnly(int index) {
    GameSingleton::VibrateLight();
    Scenes::LoadScene(index);
    // Undoes the 0 that a pause may have left behind, which would freeze the newly loaded mart.
    // LoadScene does not touch the scale.
    Time::SetTimeScale(1);
}

// ---------------------------------------------------------------- World-space UI

void GameManager::SetWorldCanvasHoldersActive(bool active) {
    // TurnOffWorldCanvas reads this flag before calling here to learn whether it is the first
    // hide. Setting it any earlier would make that call skip its recording.
    worldCanvasHidden_ = !active;
    for (auto* holder : {&matUICanvasHolderTransform, &maxCanvasHolderTransform, &RVCanvasHolderTransform})
        if (GameObject* o = holder->Get()) o->SetActive(active);
    // The price labels are not handled here: they have their own shown state to restore, which the
    // two TurnOff and TurnOn templates take care of.
    for (auto& h : canvasWorldList)
        if (GameObject* o = h.Get()) o->SetActive(active);
}

// Points a fresh copy's canvas at the UI camera. The search includes inactive children, since a
// template may be stored switched off. Without a camera rig the gap is reported and the canvas
// gets an empty camera handle.
void GameManager::FaceUiCamera(GameObject& obj) const {
    CameraController* rig = cameraInstance.Get();
    if (!rig) ReportMissingReference("cameraInstance");
    Camera* uiCam = rig ? rig->UiCamera() : nullptr;
    if (auto* canvas = obj.GetComponentInChildren<Canvas>(true)) canvas->worldCamera = Handle<Camera>(uiCam);
}

// Has to run before anything is deactivated, because being active is the only sign that an object
// is in use. It starts from an empty list, so nothing from an earlier hide lingers.
void GameManager::HoldShownWorldUi() {
    heldWhileHidden_.clear();
    for (const auto* list : {&canvasWorldList, &canvasWorldMatActivateList})
        for (const auto& h : *list)
            if (GameObject* o = h.Get(); o && o->ActiveSelf()) heldWhileHidden_.push_back(o->Id());
}

bool GameManager::IsHeldWhileHidden(const GameObject& obj) const {
    return std::find(heldWhileHidden_.begin(), heldWhileHidden_.end(), obj.Id()) != heldWhileHidden_.end();
}

GameObject* GameManager::GetCanvasWorldMatActivateUIObject() {
    // Inactive normally means free. While the world UI is hidden every label is inactive, so the
    // held list is what keeps a label that still has an owner from being given to a second one.
    for (auto& h : canvasWorldMatActivateList)
        if (GameObject* o = h.Get(); o && !o->ActiveSelf() && !IsHeldWhileHidden(*o)) return o;
    GameObject* original = matActivateUIPrefab.Get();
    if (!original) {
        Log::Error("GameManager: no price label template");
        return nullptr;
    }
    GameObject* label = Instantiate(*original);
    FaceUiCamera(*label);
    // Added to the list at once, so it can be found again after its user deactivates it and is
    // included in the next hide.
    canvasWorldMatActivateList.emplace_back(label);
    return label;
}

// Follows the same reuse rule as the price labels: the first inactive canvas that is not held,
// otherwise a new copy. A caller must activate the result before asking again, or the same canvas
// is returned twice.
Transform* GameManager::GetCanvasWorld() {
    for (auto& h : canvasWorldList)
        if (GameObject* o = h.Get(); o && !o->ActiveSelf() && !IsHeldWhileHidden(*o)) return &o->transform;
    GameObject* original = canvasWorldPrefab.Get();
    if (!original) {
        Log::Error("GameManager: no world canvas template");
        return nullptr;
    }
    GameObject* canvas = Instantiate(*original);
    FaceUiCamera(*canvas);
    canvasWorldList.emplace_back(canvas);
    return &canvas->transform;
}

// ---------------------------------------------------------------- Pools

PoolingController* GameManager::MakeSubPool(std::string_view name) {
    GameObject* obj = nullptr;
    PoolingController* pool = nullptr;
    // With a template, the sub-pool is a copy of it below this manager; without one it is a bare
    // object in the same place.
    if (PoolingController* original = poolingPrefab.Get()) {
        obj = Instantiate(original->gameObject(), &transform());
        pool = obj->GetComponent<PoolingController>();
    } else {
        obj = Engine::Current().CreateObject(std::string(name), &gameObject());
    }
    // Covers the bare object, which has no pooling component yet, so the result is never null.
    if (!pool) pool = obj->AddComponent<PoolingController>();
    // A copy made from the template needs the name of its kind; the bare object already carries
    // it.
    obj->SetName(std::string(name));
    return pool;
}

// Finds or makes the sub-pool of this billboard kind. The template is checked first, so a kind
// that has none leaves no empty sub-pool behind. The enum value is the list index, and a negative
// one would turn into a huge size_t and fail the same range test.
GameObject* GameManager::GetPooledCommUIObject(CommUItype type) {
    const auto index = static_cast<size_t>(type);
    const GameObject* original = index < cwCommUIList.size() ? cwCommUIList[index].Get() : nullptr;
    if (!original) {
        Log::Error(Format("GameManager: no billboard template for {0}", EnumName(type)));
        return nullptr;
    }
    for (auto& h : poolingList)
        if (PoolingController* pool = h.Get(); pool && pool->commUIType == type)
            return pool->GetPooledCommUIObject(*original, type);
    PoolingController* pool = MakeSubPool(EnumName(type));
    poolingList.emplace_back(pool);
    return pool->GetPooledCommUIObject(*original, type);
}

// Returns quietly when there is no manager or effect; a missing template has been logged by then.
void GameManager::PlayPooledParticleAt(Particletype type, Vec3 position) {
    GameManager* gm = instance.Get();
    ParticleSystem* ps = gm ? gm->GetPooledParticleSystem(type) : nullptr;
    if (!ps) return;
    ps->transform().SetPosition(position);
    // A reused effect may still have particles from its last place. Clearing them after the move
    // and before Play makes it start from nothing.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
}

ParticleSystem* GameManager::GetPooledParticleSystem(Particletype type) {
    const auto index = static_cast<size_t>(type);
    const ParticleSystem* original = index < particleList.size() ? particleList[index].Get() : nullptr;
    if (!original) {
        Log::Error(Format("GameManager: no effect template for {0}", EnumName(type)));
        return nullptr;
    }
    // Billboard and effect sub-pools share this list, so ServesParticles filters out billboard
    // pools before the kinds are compared.
    for (auto& h : poolingList) {
        PoolingController* pool = h.Get();
        if (pool && pool->ServesParticles() && pool->particlePooledType == type) {
            // Turns the sub-pool's object back on in case it was switched off, since an inactive
            // parent keeps its children from showing.
            pool->gameObject().SetActive(true);
            return pool->GetPooledParticleSystem(*original, type);
        }
    }
    PoolingController* pool = MakeSubPool(EnumName(type));
    poolingList.emplace_back(pool);
    return pool->GetPooledParticleSystem(*original, type);
}

// Goods come from the mart's own pool object, not from poolingList.
GameObject* GameManager::GetPooledObjectObject(MyObjectType type) {
    MyObjectPool* pool = itemPool.Get();
    if (!pool) {
        Log::Error("GameManager: no goods pool");
        return nullptr;
    }
    return pool->GetObject(type);
}

GameObject* GameManager::GetPooledBoxObject() {
    const GameObject* original = (sceneIndex == static_cast<int>(MySceneType::ValScene) ? boxValPrefab : boxPrefab).Get();
    if (!original) {
        Log::Error("GameManager: no packing box template");
        return nullptr;
    }
    // Kept in its own handle rather than in poolingList, so searches by kind never meet it. All
    // boxes of the scene share this one pool, which works because the template is chosen by scene
    // and stays the same.
    if (!boxPool_) boxPool_ = Handle<PoolingController>(MakeSubPool("BoxPool"));
    return boxPool_->GetPooledBoxObject(*original);
}

// ---------------------------------------------------------------- Names, icons and colours

int GameManager::CashIconIndex(int cashAmount) {
    // Entry 7 is skipped: the list's icon 7 is never shown.
    static constexpr struct { int upTo; int icon; } kTiers[] = {
        {100, 0}, {500, 1}, {1000, 2}, {5000, 3}, {10000, 4}, {20000, 5}, {50000, 6}, {100000, 8}, {200000, 9},
    };
    // Limits are inclusive and must stay in rising order, as the first match wins. 100 gives icon
    // 0 and 101 gives icon 1; 50000 gives 6 and 50001 gives 8; anything above 200000 falls through
    // to 10. Zero and negative amounts get icon 0.
    for (const auto& tier : kTiers)
        if (cashAmount <= tier.upTo) return tier.icon;
    return 10;
}

AssetAddress GameManager::GetCashIcon(int cashAmount) const {
    // Indices run up to 10, so a list shorter than 11 entries gives an empty icon and a warning
    // for the largest amounts.
    return Entry(cashIconList, CashIconIndex(cashAmount), "cashIconList");
}

std::string GameManager::GetMartName(MySceneType scene) const {
    const MartEntry* mart = MartTable::Of(scene);
    return mart ? mart->name : std::string();
}

AssetAddress GameManager::GetMartIconForScene(MySceneType scene) const {
    const MartEntry* mart = MartTable::Of(scene);
    return mart ? mart->icon : AssetAddress{};
}

AssetAddress GameManager::GetMartIcon() const { return GetMartIconForScene(static_cast<MySceneType>(sceneIndex)); }

// Two lookups: this scene's row names the next mart, whose own row holds the name. A gap in either
// gives empty text.
std::string GameManager::GetNextMartName() const {
    const MartEntry* mart = MartTable::Of(sceneIndex);
    return mart ? GetMartName(mart->next) : std::string();
}

Color GameManager::GetNextMartColor() const {
    const MartEntry* mart = MartTable::Of(sceneIndex);
    // The default colour is returned when this scene or the next one has no row.
    const MartEntry* next = mart ? MartTable::Of(mart->next) : nullptr;
    return next ? next->color : Color{};
}

AssetAddress GameManager::GetNextMartIcon() const {
    const MartEntry* mart = MartTable::Of(sceneIndex);
    return mart ? GetMartIconForScene(mart->next) : AssetAddress{};
}

// ---------------------------------------------------------------- Map mode

void GameManager::GoIntoMapMode() {
    mapMode = true;
    GameObject* map = mapInstance.Get();
    // The map is made on the first visit and kept afterwards, so the joystick tutorial shows only
    // while no map exists yet.
    if (!map) {
        if (CanvasManager* hud = Hud()) hud->TurnOnJoystickTutorial();
        if (GameObject* original = map3DPrefab.Get()) {
            map = Instantiate(*original);
            mapInstance = Handle<GameObject>(map);
        } else {
            Log::Error("GameManager: no city map template");
        }
    }
    // The fallback when the map or its link component is missing; the player still enters map
    // mode, at the map's own place.
    Vec3 vanPosition = mapPosition;
    if (map) {
        map->SetActive(true);
        map->transform.SetPosition(mapPosition);
        if (auto* m = map->GetComponentInChildren<MartMapLink>(true))
            vanPosition = m->GetPositionForScene(static_cast<MySceneType>(sceneIndex));
    }
    if (PlayerHumanController* player = Player()) player->GoIntoMapMode(vanPosition);
}

// The map is hidden, not destroyed, so the next GoIntoMapMode reuses it.
void GameManager::GoIntoPlayMode() {
    mapMode = false;
    if (GameObject* map = mapInstance.Get()) map->SetActive(false);
    if (PlayerHumanController* player = Player()) player->GoIntoPlayMode();
}

// ---------------------------------------------------------------- Idle income and the background

void GameManager::CheckManageMenuIncome() {
    if (MyVantor::AB3DMapType == AB3DMap::Map3D || MyVantor::AB3DMapNewType == AB3DMapNew::Map3DNew) return;
    const Prefs& prefs = Prefs::Instance();
    for (int n = 1; n <= 9; ++n) {
        const std::string key = Format("Mart{0}IdleIncomeNew", n);
        // A mart without a stamp is passed over silently; only a stamp that exists but cannot be
        // read is logged.
        if (!prefs.HasKey(key)) continue;
        auto stamp = DateTime::Parse(prefs.GetString(key), kIdleStampPattern);
        if (!stamp) {
            Log::Warning("GameManager: unreadable idle stamp " + key);
            continue;
        }
        // The limit itself counts: a stamp of 08:00:00 opens the menu from 11:00:00 (10800 s), but
        // not at 10:59:59 (10799 s). The first mart that qualifies ends the search, so the menu
        // opens at most once.
        if (TimeManager::Now().SecondsSince(*stamp) >= kIdleIncomeSeconds) {
            if (CanvasManager* hud = Hud()) hud->ShowWelcomeBackManageMenu();
            return;
        }
    }
}

int64_t GameManager::FileTimeTicks(int64_t localMillisSince1970) {
    // The shift is added in milliseconds and the sum then scaled, as one millisecond holds 10000
    // ticks of 100 ns. Input 0 gives 116444736000000000.
    return (localMillisSince1970 + kFileTimeEpochMillis) * 10000;
}

void GameManager::UpdateIdleTimeStamp() {
    // Stored as text because a tick count of this size is far beyond a 32-bit int.
    Prefs::Instance().SetString("QuitTimeStamp", std::to_string(FileTimeTicks(TimeManager::DeviceNow().millis)));
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back from the background changes nothing here; only leaving writes the stamp.
    if (!paused) return;
    UpdateIdleTimeStamp();
    // Refreshing cancels every pending notification first, then schedules the two reminders.
    if (GameSingleton::ShouldSendNotification()) GameSingleton::ScheduleNotifications();
}

void GameManager::OnApplicationFocus(bool focused) {
    // Losing focus writes the stamp but leaves the reminders alone. If a pause follows, it simply
    // overwrites the stamp with a later time.
    if (!focused) UpdateIdleTimeStamp();
}
