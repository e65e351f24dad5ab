#pragma once
// A stand-in scene the size of a full mart, for the benchmarks and the allocation test: goods two levels
// deep under stations with repeating timers, walking agents with trigger spheres, screen canvases of buttons and labels, tweens on
// goods and buttons, and a camera that follows a walking player. Every count scales with one factor, so the
// same scene measures N and 10N. It uses engine parts only, no game rules.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/visuals/Camera.h"
#include "platform/visuals/MeshRenderer.h"

namespace fullmart {

struct Size {
    int stations = 30;
    int goods = 500;
    int agents = 50;
    int canvases = 5;
    int elementsPerCanvas = 40;
    int tweens = 250;

    static Size Scaled(int factor) {
        Size s;
        s.stations *= factor;
        s.goods *= factor;
        s.agents *= factor;
        s.canvases *= factor;
        s.tweens *= factor;
        return s;
    }
};

// Hears when the main camera sees it, as goods do.
class GoodsLook : public Component {
    PLUMBURY_COMPONENT(GoodsLook, Component)
public:
    bool seen = false;
    static inline int64_t changes = 0;

protected:
    void OnBecameVisible() override { seen = true; ++changes; }
    void OnBecameInvisible() override { seen = false; ++changes; }
};

// Counts trigger contacts, as mats and carriers do.
class MatSense : public Component {
    PLUMBURY_COMPONENT(MatSense, Component)
public:
    static inline int64_t contacts = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
    void OnTriggerExit(Collider&) override { ++contacts; }
};

// A station's repeating timer, as mats and machines keep with delayed calls by name.
class StationTimer : public Component {
    PLUMBURY_COMPONENT(StationTimer, Component)
public:
    static inline int64_t ticks = 0;
    void Tick() { ++ticks; }
    static void RegisterMethods(MethodTable& t) { t.Bind("Tick", &StationTimer::Tick); }

protected:
    void Start() override { InvokeRepeating("Tick", 0.5f, 0.5f); }
};

// Walks from one station to another through the crowd, as customers and workers do.
class MartWalker : public Component {
    PLUMBURY_COMPONENT(MartWalker, Component)
public:
    NavMeshAgent* agent = nullptr;
    float halfFloor = 30;
    // How far a trip may go along each axis from where it starts, as shoppers go shelf to shelf; so that a
    // larger floor gives more trips, not longer ones.
    float tripRange = 28;
    static inline int64_t trips = 0;

protected:
    void Update() override {
        if (!agent || agent->pathPending() || agent->hasPath()) return;
        Vec3 p = transform().Position();
        float lo = -halfFloor + 2, hi = halfFloor - 2;
        Vec3 target{Random::Range(std::max(lo, p.x - tripRange), std::min(hi, p.x + tripRange)), 0,
                    Random::Range(std::max(lo, p.z - tripRange), std::min(hi, p.z + tripRange))};
        if (agent->SetDestination(target)) ++trips;
    }
};

// Walks a loop that starts where it stands: the player (so the camera moves every frame) and carriers.
class LoopWalker : public Component {
    PLUMBURY_COMPONENT(LoopWalker, Component)
public:
    float radius = 12;

protected:
    void Start() override { centre_ = transform().Position() - Vec3{radius, 0, 0}; }
    void Update() override {
        angle_ += 0.4f * Time::DeltaTime();
        transform().SetPosition(centre_ + Vec3{radius * std::cos(angle_), 0, radius * std::sin(angle_)});
    }

private:
    float angle_ = 0;
    Vec3 centre_{};
};

// Keeps the camera above and behind its target, looking down at it.
class FollowCamera : public Component {
    PLUMBURY_COMPONENT(FollowCamera, Component)
public:
    Transform* target = nullptr;

protected:
    void LateUpdate() override {
        if (!target) return;
        Vec3 p = target->Position();
        transform().SetPosition(p + Vec3{0, 14, -10});
        transform().LookAt(p);
    }
};

// The whole scene inside its own engine.
struct Mart {
    explicit Mart(Size size, uint64_t seed = 7) : size(size), engine(EngineOptions{seed, 1.0 / 60.0}) {
        Tween::SetCapacity(size.tweens, 0);
        float scale = std::max({1.0f, static_cast<float>(size.goods) / 500, static_cast<float>(size.agents) / 50,
                                static_cast<float>(size.stations) / 30});
        halfFloor = 30.0f * std::sqrt(scale);
        GameObject* floor = engine.CreateObject("Floor");
        floor->AddComponent<NavMeshSurface>()->size = {2 * halfFloor, 0, 2 * halfFloor};

        BuildStations();
        BuildAgents();
        BuildPlayerAndCamera();
        BuildCanvases();
        StartTweens();
    }

    void BuildStations() {
        // Stations on a grid; each holds stacks, each stack holds goods (two levels below the station).
        int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(size.stations)))));
        float spacing = (2 * halfFloor - 8) / static_cast<float>(perRow);
        int goodsLeft = size.goods;
        for (int s = 0; s < size.stations; ++s) {
            GameObject* station = engine.CreateObject("Station" + std::to_string(s));
            station->SetLayer(10);
            station->transform.SetPosition({-halfFloor + 4 + spacing * (static_cast<float>(s % perRow) + 0.5f), 0,
                                            -halfFloor + 4 + spacing * (static_cast<float>(s / perRow) + 0.5f)});
            auto* mat = station->AddComponent<BoxCollider>();
            mat->isTrigger = true;
            mat->size = {2.5f, 1, 2.5f};
            station->AddComponent<MatSense>();
            station->AddComponent<MeshRenderer>();
            station->AddComponent<StationTimer>();
            stations.push_back(station);
            int here = goodsLeft / (size.stations - s);
            goodsLeft -= here;
            for (int k = 0; k < 2; ++k) {
                GameObject* stack = engine.CreateObject("Stack", station);
                stack->transform.SetLocalPosition({k == 0 ? -0.6f : 0.6f, 1, 0});
                int inStack = k == 0 ? here / 2 : here - here / 2;
                for (int g = 0; g < inStack; ++g) {
                    GameObject* good = engine.CreateObject("Good", stack);
                    good->transform.SetLocalPosition({0, 0.25f * static_cast<float>(g), 0});
                    good->transform.SetLocalScale({0.4f, 0.2f, 0.4f});
                    good->AddComponent<MeshRenderer>();
                    good->AddComponent<GoodsLook>();
                    goods.push_back(good);
                }
            }
        }
    }

    void BuildAgents() {
        for (int i = 0; i < size.agents; ++i) {
            GameObject* o = engine.CreateObject("Walker" + std::to_string(i));
            o->SetLayer(i % 5 == 0 ? 8 : 12);
            // Spread over the whole floor, so that the crowd is as dense at every size from the first frame.
            int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(size.agents)))));
            float spacing = (2 * halfFloor - 4) / static_cast<float>(perRow);
            o->transform.SetPosition({-halfFloor + 2 + spacing * (static_cast<float>(i % perRow) + 0.5f), 0,
                                      -halfFloor + 2 + spacing * (static_cast<float>(i / perRow) + 0.5f)});
            auto* sense = o->AddComponent<SphereCollider>();
            sense->isTrigger = true;
            sense->radius = 0.6f;
            o->AddComponent<Rigidbody>()->isKinematic = true;
            o->AddComponent<MeshRenderer>();
            auto* w = o->AddComponent<MartWalker>();
            w->halfFloor = halfFloor;
            w->agent = o->AddComponent<NavMeshAgent>();
            walkers.push_back(o);
        }
    }

    void BuildPlayerAndCamera() {
        player = engine.CreateObject("Player");
        player->SetLayer(8);
        player->transform.SetPosition({halfFloor * 0.4f, 0, 0});
        player->AddComponent<LoopWalker>()->radius = halfFloor * 0.4f;
        player->AddComponent<MeshRenderer>();
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->farClip = 60;
        cam->AddComponent<FollowCamera>()->target = &player->transform;
    }

    void BuildCanvases() {
        for (int c = 0; c < size.canvases; ++c) {
            GameObject* root = engine.CreateObject("Canvas" + std::to_string(c));
            root->AddComponent<Canvas>()->sortingOrder = c;
            // Panels of buttons with a label each, as HUD bars and menus are.
            GameObject* panel = nullptr;
            for (int e = 0; e < size.elementsPerCanvas; ++e) {
                if (e % 8 == 0) {
                    panel = engine.CreateObject("Panel", root);
                    auto* rt = panel->AddComponent<RectTransform>();
                    rt->SetAnchors({0, 0}, {1, 0});
                    rt->SetSizeDelta({0, 180});
                    rt->SetAnchoredPosition({0, 100 + 200 * static_cast<float>(e / 8)});
                    panel->AddComponent<Image>();
                    continue;
                }
                GameObject* button = engine.CreateObject("Button", panel);
                auto* rt = button->AddComponent<RectTransform>();
                rt->SetAnchors({0, 0.5f}, {0, 0.5f});
                rt->SetSizeDelta({120, 120});
                rt->SetAnchoredPosition({80 + 140 * static_cast<float>(e % 8), 0});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                buttons.push_back(button);
            }
        }
    }

    void StartTweens() {
        // Goods bob on their stacks and buttons pulse, forever.
        int onButtons = std::min(static_cast<int>(buttons.size()), size.tweens / 5);
        for (int i = 0; i < size.tweens - onButtons && i < static_cast<int>(goods.size()); ++i) {
            Transform& t = goods[static_cast<size_t>(i)]->transform;
            Tween::LocalMove(t, t.LocalPosition() + Vec3{0, 0.1f, 0}, 0.8 + 0.01 * (i % 40))
                ->SetEase(Ease::InOutQuad)
                ->SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < onButtons; ++i)
            Tween::Scale(buttons[static_cast<size_t>(i)]->transform, 1.1f, 0.5)->SetLoops(-1, LoopType::Yoyo);
    }

    // Steps past the start-up frames (mesh build, first paths, first contacts).
    void WarmUp(int frames = 120) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }

    Size size;
    Engine engine;
    float halfFloor = 30;
    std::vector<GameObject*> stations, goods, walkers, buttons;
    GameObject* player = nullptr;
    Camera* camera = nullptr;
};

}  // namespace fullmart
