#include "game/mart/GameManager.h"

#include <algorithm>

#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/PlayerStats.h"
#include "game/mart/SoundManager.h"
#include "game/mart/TimeManager.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Log.h"
#include "platform/visuals/Particles.h"
#include "platform/storage/Prefs.h"
#include "platform/scenes/Scenes.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(GameManager)

namespace {
Component* ComponentOf(ObjectId id) { return dynamic_cast<Component*>(Object::Find(id)); }

// Entry `index` of an editor list, or T{} with a warning naming the list.
template <class T>
T Entry(const std::vector<T>& list, int index, const char* listName) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    Log::Warning(Format("GameManager: {0} has no entry {1}", listName, index));
    return T{};
}

// Seconds since the Unix epoch to 1601-01-01, the start of file-time ticks.
constexpr int64_t kFileTimeEpochMillis = 11644473600000LL;
}  // namespace

void GameManager::Fields(FieldVisitor& v) {
    v("mapPosition", mapPosition);
    v("mapEarningPercentage", mapEarningPercentage);
    v("map3DPrefab", map3DPrefab);
    v("martNameList", martNameList);
    v("martIconList", martIconList);
    v("martColorList", martColorList);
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
    v("itemPool", itemPool);
}

void GameManager::RegisterMethods(MethodTable& t) { t.Bind("NormalCash", &GameManager::NormalCash); }

// ---------------------------------------------------------------- Creation and start

void GameManager::Awake() {
    Time::SetTargetFrameRate(60);
    instance = Handle<GameManager>(this);
    poolingList.clear();

    Scene* scene = gameObject().GetScene();
    sceneName = scene ? scene->Name() : Scenes::ActiveSceneName();
    sceneIndex = scene ? scene->BuildIndex() : Scenes::ActiveSceneIndex();

    if (GameObject* holder = matUICanvasHolderTransform.Get())
        if (GameObject* parent = holder->Parent()) parent->SetActive(true);

    const char* typeName = EnumName(static_cast<MySceneType>(sceneIndex));
    _saveFileName = Format("{0}.es3", *typeName ? std::string(typeName) : sceneName);
    _saveMatFileName = Format("Mat{0}.es3", sceneIndex);
    _saveMatCarFileName = Format("Car{0}.es3", sceneName);

    // The analytics wrappers read the player of whichever mart runs at the moment they send.
    PlayerStats::SetSource([]() -> const PlayerStats* {
        GameManager* gm = instance.Get();
        return gm ? LinkOf<PlayerStats>(gm->playerHumanInstance) : nullptr;
    });
}

void GameManager::Start() {
    MartPlayerLink* player = Player();
    if (player && player->GetMart1Completion() > 0 && GameSingleton::ShouldShowLoginPopUp()) {
        if (MartHudLink* hud = Hud()) hud->ShowCarousel();
        GameSingleton::HasShownLoginPopUp();
    }

    CheckManageMenuIncome();

    if (Component* hub = ComponentOf(canvasManagerInstance.Id())) hub->gameObject().SetActive(true);

    if (sceneIndex >= 1 && !IsSeasonalMart(sceneIndex)) Prefs::Instance().SetInt("LastSceneIndex_V15", sceneIndex);

    if (auto* catalogue = Engine::Current().FindFirstObjectOfType<GoodsCatalogueLink>(true)) {
        catalogue->NewSceneStartListeningToSaveAgain();
        catalogue->SetCurrentScene(sceneIndex);
    }

    GameSingleton::SubmitDAUStore(EnumName(static_cast<MySceneType>(sceneIndex)));
}

bool GameManager::IsSeasonalMart(int buildIndex) {
    switch (static_cast<MySceneType>(buildIndex)) {
        case MySceneType::ValScene:
        case MySceneType::EasScene:
        case MySceneType::HalScene:
        case MySceneType::ChristmasScene:
        case MySceneType::CNYScene:
        case MySceneType::AnnivScene:
            return true;
        default:
            return false;
    }
}

MartHudLink* GameManager::Hud() const {
    auto* hud = LinkOf<MartHudLink>(canvasManagerInstance);
    if (!hud && canvasManagerInstance.Id().index != 0)
        Log::Warning("GameManager: the registered HUD hub does not take the manager's calls");
    return hud;
}

MartPlayerLink* GameManager::Player() const {
    auto* player = LinkOf<MartPlayerLink>(playerHumanInstance);
    if (!player && playerHumanInstance.Id().index != 0)
        Log::Warning("GameManager: the registered player does not take the manager's calls");
    return player;
}

// ---------------------------------------------------------------- Saving

std::string GameManager::GetSaveKeyName(std::string_view objectName) {
    GameManager* gm = instance.Get();
    if (!gm || gm->sceneIndex < 2) return std::string(objectName);
    return Format("{0}_{1}", objectName, gm->sceneName);
}

std::string GameManager::GetFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveFileName : std::string();
}

std::string GameManager::GetMatFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveMatFileName : std::string();
}

std::string GameManager::GetCarFileSaveName() {
    GameManager* gm = instance.Get();
    return gm ? gm->_saveMatCarFileName : std::string();
}

// ---------------------------------------------------------------- Cash booster

void GameManager::BoostCash(float duration) {
    GameManager* gm = instance.Get();
    if (!gm) return;
    const double now = Engine::Current().Time();
    // A second boost started while one runs must not be cut short by the first one's end.
    gm->cashBoostEnd_ = std::max(gm->cashBoostEnd_, now + std::max(duration, 0.0f));
    const auto remaining = static_cast<float>(gm->cashBoostEnd_ - now);
    gm->cashBoosted = true;
    gm->CancelInvoke("NormalCash");
    gm->Invoke("NormalCash", remaining);
    if (auto* boosts = LinkOf<MartBoostLink>(gm->progressManagerInstance)) boosts->ActivateCashierBoostParticle(remaining);
}

void GameManager::NormalCash() {
    cashBoosted = false;
    cashBoostEnd_ = 0;
}

float GameManager::CashBoostRemaining() {
    GameManager* gm = instance.Get();
    if (!gm || !gm->cashBoosted) return 0;
    return static_cast<float>(std::max(0.0, gm->cashBoostEnd_ - Engine::Current().Time()));
}

bool GameManager::IsCashBoosted() {
    GameManager* gm = instance.Get();
    return gm && gm->cashBoosted;
}

// ---------------------------------------------------------------- Pause

void GameManager::PauseGame() {
    if (GameManager* gm = instance.Get())
        if (MartHudLink* hud = gm->Hud()) hud->ShowPauseButton();
    SoundManager::PauseMusic();
    SoundManager::MuteSfxForAds();
    Time::SetTimeScale(0);
}

void GameManager::PauseGameWithMusic() {
    if (GameManager* gm = instance.Get())
        if (MartHudLink* hud = gm->Hud()) hud->ShowPauseButton();
    Time::SetTimeScale(0);
}

void GameManager::ResumeGame() {
    if (GameManager* gm = instance.Get())
        if (MartHudLink* hud = gm->Hud()) hud->HidePauseButton();
    SoundManager::ResumeMusic();
    SoundManager::UnmuteSfxForAds();
    Time::SetTimeScale(1);
}

void GameManager::LoadScene(int index) { Scenes::LoadScene(index); }

void GameManager::RestartGameOnly(int index) {
    GameSingleton::VibrateLight();
    Scenes::LoadScene(index);
    Time::SetTimeScale(1);
}

// ---------------------------------------------------------------- World-space UI

void GameManager::SetWorldCanvasHoldersActive(bool active) {
    worldCanvasHidden_ = !active;
    for (auto* holder : {&matUICanvasHolderTransform, &maxCanvasHolderTransform, &RVCanvasHolderTransform})
        if (GameObject* o = holder->Get()) o->SetActive(active);
    for (auto& h : canvasWorldList)
        if (GameObject* o = h.Get()) o->SetActive(active);
}

void GameManager::FaceUiCamera(GameObject& obj) const {
    auto* rig = LinkOf<MartCameraLink>(cameraInstance);
    Camera* uiCam = rig ? rig->UiCamera() : nullptr;
    if (auto* canvas = obj.GetComponentInChildren<Canvas>(true)) canvas->worldCamera = Handle<Camera>(uiCam);
}

GameObject* GameManager::GetCanvasWorldMatActivateUIObject() {
    for (auto& h : canvasWorldMatActivateList)
        if (GameObject* o = h.Get(); o && !o->ActiveSelf()) return o;
    GameObject* original = matActivateUIPrefab.Get();
    if (!original) {
        Log::Error("GameManager: no price label template");
        return nullptr;
    }
    GameObject* label = Instantiate(*original);
    FaceUiCamera(*label);
    canvasWorldMatActivateList.emplace_back(label);
    return label;
}

Transform* GameManager::GetCanvasWorld() {
    for (auto& h : canvasWorldList)
        if (GameObject* o = h.Get(); o && !o->ActiveSelf()) return &o->transform;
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
    if (PoolingController* original = poolingPrefab.Get()) {
        obj = Instantiate(original->gameObject(), &transform());
        pool = obj->GetComponent<PoolingController>();
    } else {
        obj = Engine::Current().CreateObject(std::string(name), &gameObject());
    }
    if (!pool) pool = obj->AddComponent<PoolingController>();
    obj->SetName(std::string(name));
    return pool;
}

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

ParticleSystem* GameManager::GetPooledParticleSystem(Particletype type) {
    const auto index = static_cast<size_t>(type);
    const ParticleSystem* original = index < particleList.size() ? particleList[index].Get() : nullptr;
    if (!original) {
        Log::Error(Format("GameManager: no effect template for {0}", EnumName(type)));
        return nullptr;
    }
    for (auto& h : poolingList) {
        PoolingController* pool = h.Get();
        if (pool && pool->ServesParticles() && pool->particlePooledType == type) {
            pool->gameObject().SetActive(true);
            return pool->GetPooledParticleSystem(*original, type);
        }
    }
    PoolingController* pool = MakeSubPool(EnumName(type));
    poolingList.emplace_back(pool);
    return pool->GetPooledParticleSystem(*original, type);
}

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
    if (!boxPool_) boxPool_ = Handle<PoolingController>(MakeSubPool("BoxPool"));
    return boxPool_->GetPooledBoxObject(*original);
}

// ---------------------------------------------------------------- Names, icons and colours

int GameManager::CashIconIndex(int cashAmount) {
    // Entry 7 is skipped: the list's icon 7 is never shown.
    static constexpr struct { int upTo; int icon; } kTiers[] = {
        {100, 0}, {500, 1}, {1000, 2}, {5000, 3}, {10000, 4}, {20000, 5}, {50000, 6}, {100000, 8}, {200000, 9},
    };
    for (const auto& tier : kTiers)
        if (cashAmount <= tier.upTo) return tier.icon;
    return 10;
}

int GameManager::MartListIndex(MySceneType scene) {
    switch (scene) {
        case MySceneType::Store1: return 1;
        case MySceneType::Store2: return 2;
        case MySceneType::Store3: return 3;
        case MySceneType::Store4: return 5;
        case MySceneType::Store5: return 6;
        case MySceneType::Store6: return 7;
        case MySceneType::Store7: return 8;
        case MySceneType::Store8: return 9;
        case MySceneType::Store9: return 10;
        case MySceneType::Store10: return 11;
        case MySceneType::Store11: return 13;
        case MySceneType::Store12: return 15;
        case MySceneType::Store13: return 17;
        default: return 19;
    }
}

int GameManager::NextMartNameIndex(MySceneType scene) {
    switch (scene) {
        case MySceneType::Store1: return 2;
        case MySceneType::Store2: return 3;
        case MySceneType::Store3: return 5;
        case MySceneType::Store4: return 6;
        case MySceneType::Store5: return 7;
        case MySceneType::Store6: return 8;
        case MySceneType::Store7: return 9;
        case MySceneType::Store8: return 10;
        case MySceneType::Store9: return 11;
        case MySceneType::Store10: return 13;
        case MySceneType::Store11: return 15;
        case MySceneType::Store12: return 17;
        default: return 19;
    }
}

int GameManager::NextMartColorIndex(MySceneType scene) {
    switch (scene) {
        case MySceneType::Store13: return 18;
        default: {
            const int name = NextMartNameIndex(scene);
            return name == 19 ? 18 : name;
        }
    }
}

AssetAddress GameManager::GetCashIcon(int cashAmount) const {
    return Entry(cashIconList, CashIconIndex(cashAmount), "cashIconList");
}

std::string GameManager::GetMartName(MySceneType scene) const {
    return Entry(martNameList, MartListIndex(scene), "martNameList");
}

AssetAddress GameManager::GetMartIconForScene(MySceneType scene) const {
    return Entry(martIconList, MartListIndex(scene), "martIconList");
}

std::string GameManager::GetNextMartName() const {
    return Entry(martNameList, NextMartNameIndex(static_cast<MySceneType>(sceneIndex)), "martNameList");
}

Color GameManager::GetNextMartColor() const {
    return Entry(martColorList, NextMartColorIndex(static_cast<MySceneType>(sceneIndex)), "martColorList");
}

AssetAddress GameManager::GetMartIcon() const { return Entry(martIconList, sceneIndex, "martIconList"); }

AssetAddress GameManager::GetNextMartIcon() const { return Entry(martIconList, sceneIndex + 1, "martIconList"); }

// ---------------------------------------------------------------- Map mode

void GameManager::GoIntoMapMode() {
    mapMode = true;
    GameObject* map = mapInstance.Get();
    if (!map) {
        if (MartHudLink* hud = Hud()) hud->TurnOnJoystickTutorial();
        if (GameObject* original = map3DPrefab.Get()) {
            map = Instantiate(*original);
            mapInstance = Handle<GameObject>(map);
        } else {
            Log::Error("GameManager: no city map template");
        }
    }
    Vec3 vanPosition = mapPosition;
    if (map) {
        map->SetActive(true);
        map->transform.SetPosition(mapPosition);
        if (auto* m = map->GetComponentInChildren<MartMapLink>(true))
            vanPosition = m->GetPositionForScene(static_cast<MySceneType>(sceneIndex));
    }
    if (MartPlayerLink* player = Player()) player->GoIntoMapMode(vanPosition);
}

void GameManager::GoIntoPlayMode() {
    mapMode = false;
    if (GameObject* map = mapInstance.Get()) map->SetActive(false);
    if (MartPlayerLink* player = Player()) player->GoIntoPlayMode();
}

// ---------------------------------------------------------------- Idle income and the background

void GameManager::CheckManageMenuIncome() {
    if (MyVantor::AB3DMapType == AB3DMap::Map3D || MyVantor::AB3DMapNewType == AB3DMapNew::Map3DNew) return;
    const Prefs& prefs = Prefs::Instance();
    for (int n = 1; n <= 9; ++n) {
        const std::string key = Format("Mart{0}IdleIncomeNew", n);
        if (!prefs.HasKey(key)) continue;
        auto stamp = DateTime::Parse(prefs.GetString(key), kIdleStampPattern);
        if (!stamp) {
            Log::Warning("GameManager: unreadable idle stamp " + key);
            continue;
        }
        if (TimeManager::Now().SecondsSince(*stamp) >= kIdleIncomeSeconds) {
            if (MartHudLink* hud = Hud()) hud->ShowWelcomeBackManageMenu();
            return;
        }
    }
}

int64_t GameManager::FileTimeTicks(int64_t localMillisSince1970) {
    return (localMillisSince1970 + kFileTimeEpochMillis) * 10000;
}

void GameManager::UpdateIdleTimeStamp() {
    Prefs::Instance().SetString("QuitTimeStamp", std::to_string(FileTimeTicks(TimeManager::DeviceNow().millis)));
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    UpdateIdleTimeStamp();
    // Refreshing cancels every pending notification first, then schedules the two reminders.
    if (GameSingleton::ShouldSendNotification()) GameSingleton::ScheduleNotifications();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) UpdateIdleTimeStamp();
}
