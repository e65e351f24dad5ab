// The first mart played by the scripted player for 90 game seconds in a real window (on a virtual display
// when there is none), then a screenshot. Where the camera puts the floor, the stations, the open mat's
// price and the HUD's cash counter, the picture must show them: colours of their models at their projected
// places, and the counter's digits as the font draws the wallet's amount. The window's wall clock is made
// up, so the run is the same every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <stb/stb_image.h>

#include "app/Options.h"
#include "app/autoplay/Autoplayer.h"
#include "app/window/SceneDrawer.h"
#include "app/window/WindowRun.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/SettingMenuController.h"
#include "game/mart/GameManager.h"
#include "game/mart/StartOrder.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CashierController.h"
#include "game/stations/CounterController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/MatActivateController.h"
#include "game/stations/MatActivateUI.h"
#include "game/stations/ShelfController.h"
#include "platform/core/Engine.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "platform/visuals/Camera.h"
#include "platform/visuals/MeshRenderer.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/window/VirtualDisplay.h"

namespace {
namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Color At(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

// A colour is the model's colour under some light: each channel the same share of the model's, within a
// little rounding.
bool LitShadeOf(Color seen, Color model) {
    const float k = (seen.r + seen.g + seen.b) / std::max(1e-3f, model.r + model.g + model.b);
    if (k < 0.45f || k > 1.1f) return false;
    return std::fabs(seen.r - model.r * k) < 0.05f && std::fabs(seen.g - model.g * k) < 0.05f &&
           std::fabs(seen.b - model.b * k) < 0.05f;
}

bool Near(Color a, Color b, float within) {
    return std::fabs(a.r - b.r) < within && std::fabs(a.g - b.g) < within && std::fabs(a.b - b.b) < within;
}

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Ready()) GTEST_SKIP() << "no display could be started (Xvfb is not installed?)";
        // SDL's own renderer: the same pixels on every machine, whatever GL driver it has (or none).
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        dir = fs::temp_directory_path() / ("plumbury-window-play-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        GameManager::instance.Reset();
        // A failed run keeps its screenshot to look at.
        ::unsetenv("SDL_RENDER_DRIVER");
        if (HasFailure()) std::printf("screenshot kept in %s\n", dir.string().c_str());
        else if (!dir.empty()) fs::remove_all(dir);
    }

    // Store1 from a fresh start, played for `seconds` in a window of the given size; `each` (when given)
    // runs before every frame instead of the scripted player.
    void Play(double seconds, std::function<void()> each = {}) {
        ApplyStartOrder(engine);
        Prefs::Instance().SetInt("LastSceneIndex_V15", Scenes::IndexOf("Store1"));
        Scenes::LoadScene(0);
        DisplayLibrariesScope scope;
        Options options;
        options.seconds = seconds;
        options.screenshotFile = (dir / "shot.png").string();
        WindowRun window(options);
        Autoplayer player(1);
        window.beforeFrame = [&] {
            if (each) each();
            else player.BeforeFrame(engine);
        };
        // A display that shows a frame every four steps: frames take as long as they are allowed to and a
        // little more, so each runs four steps and is drawn once.
        double now = 0;
        window.wallClock = [&] { return now; };
        window.wait = [&](double s) { now += std::max(s, 4.0 / 60.0); };
        ran = window.Run(engine, stop);
        width = window.DrawWidth();
        height = window.DrawHeight();
        int comp = 0;
        unsigned char* data = stbi_load(options.screenshotFile.c_str(), &shot.w, &shot.h, &comp, 4);
        ASSERT_NE(data, nullptr) << "no screenshot";
        shot.rgba.assign(data, data + static_cast<size_t>(shot.w) * static_cast<size_t>(shot.h) * 4);
        stbi_image_free(data);
    }

    // The screen boxes (window pixels, top-left origin) of the HUD's visible graphics on screen canvases.
    std::vector<SDL_Rect> HudBoxes() {
        std::vector<SDL_Rect> boxes;
        for (const UiDrawItem& item : UiEvents::Current().DrawList().items) {
            if (!item.graphic || !item.canvas || !item.canvas->IsScreenSpace()) continue;
            if (item.graphic->DrawColor().a < 0.05f) continue;
            UiRect r = item.graphic->rectTransform().ScreenRect();
            boxes.push_back({static_cast<int>(r.min.x) - 2, static_cast<int>(height - r.max.y) - 2,
                             static_cast<int>(r.Width()) + 4, static_cast<int>(r.Height()) + 4});
        }
        return boxes;
    }

    // The screen boxes of every visible renderer but `except`.
    std::vector<SDL_Rect> ModelBoxes(const Camera& camera, const MeshRenderer* except) {
        std::vector<SDL_Rect> boxes;
        for (MeshRenderer* m : engine.FindObjectsOfType<MeshRenderer>(false)) {
            if (m == except || !m->IsVisibleTo(camera)) continue;
            Bounds b = m->WorldBounds();
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            bool any = false;
            for (int i = 0; i < 8; ++i) {
                Vec3 c = b.centre + Vec3{(i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                         (i & 4) ? b.extents.z : -b.extents.z};
                Vec2 p;
                if (!SceneDrawer::Project(camera, c, width, height, p)) continue;
                any = true;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            // A box reaching behind the camera covers what it likes: count it everywhere.
            if (!any) continue;
            boxes.push_back({static_cast<int>(x0) - 2, static_cast<int>(y0) - 2, static_cast<int>(x1 - x0) + 4,
                             static_cast<int>(y1 - y0) + 4});
        }
        return boxes;
    }

    static bool InAny(const std::vector<SDL_Rect>& boxes, int x, int y) {
        SDL_Point p{x, y};
        for (const SDL_Rect& r : boxes)
            if (SDL_PointInRect(&p, &r)) return true;
        return false;
    }

    // Of points spread over the top of `mesh`'s box, those the camera sees unhidden by the HUD: how many
    // and how many show the mesh's colour under some light.
    std::pair<int, int> TopSamples(const Camera& camera, const MeshRenderer& mesh, const std::vector<SDL_Rect>& covered) {
        const MeshAsset& asset = mesh.Mesh();
        const Color colour = asset.color * mesh.tint;
        const Vec3 h = asset.size * 0.5f;
        int seen = 0, match = 0;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                Vec3 local = mesh.centre + Vec3{-h.x + 2 * h.x * i / 8.0f, h.y, -h.z + 2 * h.z * j / 8.0f};
                Vec2 p;
                if (!SceneDrawer::Project(camera, mesh.transform().TransformPoint(local), width, height, p)) continue;
                int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                if (!shot.Inside(x, y) || InAny(covered, x, y)) continue;
                ++seen;
                match += LitShadeOf(shot.At(x, y), colour);
            }
        return {seen, match};
    }

    // The same along the outer edge of the top (the outer twentieth of each side).
    std::pair<int, int> RimSamples(const Camera& camera, const MeshRenderer& mesh, const std::vector<SDL_Rect>& covered) {
        const MeshAsset& asset = mesh.Mesh();
        const Color colour = asset.color * mesh.tint;
        const Vec3 h = asset.size * 0.5f;
        int seen = 0, match = 0;
        for (int side = 0; side < 4; ++side)
            for (int i = 1; i < 8; ++i) {
                const float along = -1 + 2 * i / 8.0f, edge = (side % 2) ? 0.96f : -0.96f;
                Vec3 local = mesh.centre + (side < 2 ? Vec3{h.x * edge, h.y, h.z * along} : Vec3{h.x * along, h.y, h.z * edge});
                Vec2 p;
                if (!SceneDrawer::Project(camera, mesh.transform().TransformPoint(local), width, height, p)) continue;
                int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
                if (!shot.Inside(x, y) || InAny(covered, x, y)) continue;
                ++seen;
                match += LitShadeOf(shot.At(x, y), colour);
            }
        return {seen, match};
    }

    // Pixels inside `label`'s box on screen that show the label's colour.
    int InkOf(Label& label) {
        UiRect r = label.rectTransform().ScreenRect();
        int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(width - 1, static_cast<int>(r.max.x));
        int y0 = std::max(0, static_cast<int>(height - r.max.y)), y1 = std::min(height - 1, static_cast<int>(height - r.min.y));
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ink += Near(shot.At(x, y), label.DrawColor(), 0.12f);
        return ink;
    }

    VirtualDisplay display;
    AppTestEnv env;
    Engine engine;
    volatile std::sig_atomic_t stop = 0;
    fs::path dir;
    double ran = 0;
    int width = 0, height = 0;
    Picture shot;
};

TEST_F(WindowPlay, NinetySecondsOfTheFirstMartShowTheFloorStationsAMatsPriceAndTheCash) {
    Play(90);
    ASSERT_NEAR(ran, 90.0, 1e-6);
    ASSERT_EQ(Scenes::ActiveSceneName(), "Store1");
    ASSERT_EQ(shot.w, width);
    ASSERT_EQ(shot.h, height);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(Camera::ScreenWidth(), width);
    const std::vector<SDL_Rect> hud = HudBoxes();

    // The floor: points of the ground that no model or HUD graphic covers show the ground's colour.
    GameObject* ground = engine.ActiveScene().Find("Ground/Mesh");
    ASSERT_NE(ground, nullptr);
    auto* floor = ground->GetComponent<MeshRenderer>();
    ASSERT_NE(floor, nullptr);
    std::vector<SDL_Rect> covered = ModelBoxes(*camera, floor);
    covered.insert(covered.end(), hud.begin(), hud.end());
    int floorSeen = 0, floorMatch = 0;
    const Vec3 centre = floor->transform().Position();
    for (int i = -30; i <= 30; ++i)
        for (int j = -30; j <= 30; ++j) {
            Vec3 at{centre.x + i, 0.0f, centre.z + j};
            Vec2 p;
            if (!SceneDrawer::Project(*camera, at, width, height, p)) continue;
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (!shot.Inside(x, y) || InAny(covered, x, y)) continue;
            ++floorSeen;
            floorMatch += LitShadeOf(shot.At(x, y), floor->Mesh().color * floor->tint);
        }
    EXPECT_GE(floorSeen, 20);
    EXPECT_GE(floorMatch, floorSeen * 9 / 10) << floorMatch << " of " << floorSeen << " floor points";

    // Stations: each kind the camera sees shows its model's colour over most of its top.
    std::map<std::string, int> kindsShown;
    auto station = [&](const char* kind, MasterController* s) {
        if (!s->gameObject().ActiveInHierarchy()) return;
        Transform* model = s->transform().Find("Model");
        if (!model) return;
        MeshRenderer* mesh = model->gameObject().GetComponent<MeshRenderer>();
        if (!mesh) {
            Transform* m = model->Find("Mesh");
            mesh = m ? m->gameObject().GetComponent<MeshRenderer>() : nullptr;
        }
        if (!mesh || !mesh->IsActiveAndEnabled() || !mesh->IsVisibleTo(*camera)) return;
        auto [seen, match] = TopSamples(*camera, *mesh, hud);
        if (seen >= 4 && match * 2 >= seen) ++kindsShown[kind];
    };
    for (auto* f : engine.FindObjectsOfType<FactoryController>(false))
        station(f->gameObject().Name().rfind("Pen", 0) == 0 ? "pen" : f->gameObject().Name().rfind("Plant", 0) == 0 ? "plot" : "machine", f);
    for (auto* s : engine.FindObjectsOfType<ShelfController>(false)) station("shelf", s);
    for (auto* c : engine.FindObjectsOfType<CashierController>(false)) station("desk", c);
    // The open unlock mat is a station too: the one the player is working toward. What is paid fills it, so
    // its colour is looked for along its rim.
    for (auto* mat : engine.FindObjectsOfType<MatActivateController>(false)) {
        if (!mat->gameObject().ActiveInHierarchy() || mat->IsMatCompleted()) continue;
        Transform* m = mat->transform().Find("Mesh");
        MeshRenderer* mesh = m ? m->gameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!mesh || !mesh->IsActiveAndEnabled() || !mesh->IsVisibleTo(*camera)) continue;
        auto [seen, match] = RimSamples(*camera, *mesh, hud);
        if (seen >= 4 && match * 2 >= seen) ++kindsShown["unlock mat"];
    }
    std::string kinds;
    for (auto& [k, n] : kindsShown) kinds += k + " ";
    EXPECT_GE(kindsShown.size(), 3u) << "shown: " << kinds;

    // The open unlock mat's price: its label's box on screen holds pixels of the label's colour.
    bool priceSeen = false;
    for (auto* mat : engine.FindObjectsOfType<MatActivateController>(false)) {
        if (!mat->gameObject().ActiveInHierarchy() || mat->IsMatCompleted()) continue;
        MatActivateUI* ui = mat->matActivateUIInstance.Get();
        if (!ui) continue;
        for (Label* label : ui->gameObject().GetComponentsInChildren<Label>(false))
            if (!label->PlainText().empty() && InkOf(*label) >= 12) priceSeen = true;
    }
    EXPECT_TRUE(priceSeen) << "no open mat shows its price";

    // The cash counter: its text is the wallet's amount, and its box shows those digits as the font draws them.
    CanvasManager* hudManager = PlayerHumanController::MartHud();
    ASSERT_NE(hudManager, nullptr);
    Label* cash = hudManager->counterInstance.Get() ? hudManager->counterInstance.Get()->GetCashText() : nullptr;
    ASSERT_NE(cash, nullptr);
    PlayerHumanController* player = GameManager::instance.Get()->playerHumanInstance.Get();
    const std::string amount = std::to_string(player->Wallet().cashAmount);
    EXPECT_EQ(cash->PlainText(), amount);
    Canvas* canvas = cash->GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    const int pixels = static_cast<int>(std::lround(cash->fontSize * canvas->ScaleFactor()));
    UiRect r = cash->rectTransform().ScreenRect();
    const int bx = static_cast<int>(r.min.x), by = static_cast<int>(height - r.max.y);
    const int bw = static_cast<int>(r.Width()), bh = static_cast<int>(r.Height());
    // The counter's ink: pixels more than halfway from the box's background (most of its pixels) to the
    // text's colour, the same cut as the font's coverage at a half.
    auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    std::vector<float> lumas;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (shot.Inside(bx + x, by + y)) lumas.push_back(luma(shot.At(bx + x, by + y)));
    ASSERT_FALSE(lumas.empty());
    std::nth_element(lumas.begin(), lumas.begin() + static_cast<std::ptrdiff_t>(lumas.size() / 2), lumas.end());
    const float background = lumas[lumas.size() / 2];
    const float cut = (background + luma(cash->DrawColor())) / 2;
    std::vector<char> ink(static_cast<size_t>(bw * bh), 0);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (shot.Inside(bx + x, by + y)) ink[static_cast<size_t>(y * bw + x)] = luma(shot.At(bx + x, by + y)) > cut;
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    const bool bold = cash->fontStyle == Label::FontStyle::Bold || cash->fontStyle == Label::FontStyle::BoldItalic;
    TTF_Font* font = TTF_OpenFont(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                       : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", pixels);
    ASSERT_NE(font, nullptr);
    // How well a text drawn in the font lines up with the ink, at its best place in the box (0 to 1).
    auto fit = [&](const std::string& text) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return 0.0;
        SDL_Surface* a = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        std::vector<char> glyphs(static_cast<size_t>(a->w * a->h));
        const auto* px = static_cast<const unsigned char*>(a->pixels);
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) glyphs[static_cast<size_t>(y * a->w + x)] = px[y * a->pitch + x * 4 + 3] > 128;
        int inkTotal = 0;
        for (char c : ink) inkTotal += c;
        double best = 0;
        for (int oy = -a->h / 2; oy <= bh - a->h / 2; ++oy)
            for (int ox = -a->w / 2; ox <= bw - a->w / 2; ++ox) {
                // Matching pixels over all pixels that are either; ink outside the text's box counts too.
                int both = 0, glyphOnly = 0;
                for (int y = 0; y < a->h; ++y)
                    for (int x = 0; x < a->w; ++x) {
                        const int ix = ox + x, iy = oy + y;
                        const bool g = glyphs[static_cast<size_t>(y * a->w + x)];
                        const bool i = ix >= 0 && iy >= 0 && ix < bw && iy < bh && ink[static_cast<size_t>(iy * bw + ix)];
                        both += g && i;
                        glyphOnly += g && !i;
                    }
                const int either = both + glyphOnly + (inkTotal - both);
                if (either > 0) best = std::max(best, static_cast<double>(both) / either);
            }
        SDL_FreeSurface(a);
        return best;
    };
    const double right = fit(amount);
    EXPECT_GT(right, 0.8) << "the counter does not show " << amount;
    // A different amount does not fit as well: the digits are read, not just some white.
    EXPECT_LT(fit(amount == "8" ? "3" : "8"), right - 0.1);
    EXPECT_LT(fit(amount + "0"), right - 0.1);
    TTF_CloseFont(font);
}
TEST_F(WindowPlay, TheSettingsScreenOpenedFromTheHudIsDrawnOverTheMart) {
    // The screen is asked for by the HUD's own handler a second in; the last frame must show its texts where
    // its layout puts them (a menu that loads but is never drawn, or is drawn under the mart, fails).
    bool asked = false;
    Play(4, [&] {
        CanvasManager* hud = PlayerHumanController::MartHud();
        if (!asked && hud && engine.Time() >= 1) {
            hud->OnPressSettingMenuButton();
            asked = true;
        }
    });
    ASSERT_TRUE(asked);
    CanvasManager* hud = PlayerHumanController::MartHud();
    ASSERT_NE(hud, nullptr);
    GameObject* menu = hud->settingMenuInstance.instance.Get();
    ASSERT_NE(menu, nullptr) << "the settings screen did not open";
    ASSERT_TRUE(menu->ActiveInHierarchy());
    auto* settings = menu->GetComponent<SettingMenuController>();
    ASSERT_NE(settings, nullptr);
    int inked = 0, texts = 0;
    std::string missing;
    for (Label* label : menu->GetComponentsInChildren<Label>(false)) {
        if (label->PlainText().empty() || label->DrawColor().a < 0.5f) continue;
        ++texts;
        if (InkOf(*label) >= 12) ++inked;
        else missing += "'" + label->PlainText() + "' ";
    }
    EXPECT_GE(texts, 3);
    EXPECT_EQ(inked, texts) << "not drawn: " << missing;
    Label* version = settings->versionText.Get();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->PlainText().rfind("v", 0), 0u);
    EXPECT_GE(InkOf(*version), 12);
}
}  // namespace
