#pragma once
// Assets by address, catalogued in content/assets.json: synthesized audio clips (AudioClip), mesh and
// sprite descriptors (drawn by the window, ignored headless), text assets (CSV files under content/) and
// menu templates. Loads complete on a later frame, at the engine's after-update point, in request order;
// what loaded stays cached for the engine's life. Static functions act on the running engine.
//
// assets.json, one section per kind, addresses unique across sections:
//   {"audio":   {"sfx/coin": {"waveform": "Square", "frequency": 880, "endFrequency": 1320, "length": 0.12}},
//    "meshes":  {"mesh/shelf": {"shape": "Box", "size": [2, 1, 0.5], "color": [0.6, 0.4, 0.2], "label": "Shelf"}},
//    "sprites": {"icon/tomato": {"color": [0.9, 0.1, 0.1], "size": [64, 64], "label": "Tomato", "icon": "T"}},
//    "texts":   {"table/Store1": "progression/Store1.csv"},
//    "menus":   {"menu/settings": "SettingMenu"}}        (a template name in content/templates/)

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class GameObject;
class Object;
class Transform;

enum class AssetKind { Audio, Mesh, Sprite, Text, Menu };
enum class AssetStatus { None, Succeeded, Failed };
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };
PLUMBURY_ENUM_NAMES(AssetKind, "Audio", "Mesh", "Sprite", "Text", "Menu");
PLUMBURY_ENUM_NAMES(AssetStatus, "None", "Succeeded", "Failed");
PLUMBURY_ENUM_NAMES(MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");

// A primitive the window draws for a model.
struct MeshAsset {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};  // metres
    Color color = Color::White();
    std::string label;  // drawn on the model when set
    void Fields(FieldVisitor& v) {
        v("shape", shape);
        v("size", size);
        v("color", color);
        v("label", label);
    }
};

// The outline an icon is drawn in, so that icons of one colour still tell apart at a glance.
enum class IconShape { Rounded, Circle, Square, Diamond, Hexagon, Drop, Star, Shield };
PLUMBURY_ENUM_NAMES(IconShape, "Rounded", "Circle", "Square", "Diamond", "Hexagon", "Drop", "Star", "Shield");

// A flat picture the window draws for an icon.
struct SpriteAsset {
    IconShape shape = IconShape::Rounded;
    Color color = Color::White();
    Vec2 size{64, 64};  // pixels
    std::string label;  // caption under the icon
    std::string icon;   // short text drawn in the middle (a letter or a symbol)
    void Fields(FieldVisitor& v) {
        v("shape", shape);
        v("color", color);
        v("size", size);
        v("label", label);
        v("icon", icon);
    }
};

struct TextAsset {
    std::string path;  // under content/
    std::string text;
};

// A menu made by copying a kept template root (Instantiate(*root, parent)).
struct MenuAsset {
    std::string templateName;
    Handle<GameObject> root;
};

// One loaded asset; the getter of its kind gives the data, the others give null.
struct Asset {
    std::string address;
    AssetKind kind = AssetKind::Text;
    std::variant<AudioClip, MeshAsset, SpriteAsset, TextAsset, MenuAsset> data;

    const AudioClip* Audio() const { return std::get_if<AudioClip>(&data); }
    const MeshAsset* Mesh() const { return std::get_if<MeshAsset>(&data); }
    const SpriteAsset* Sprite() const { return std::get_if<SpriteAsset>(&data); }
    const TextAsset* Text() const { return std::get_if<TextAsset>(&data); }
    const MenuAsset* Menu() const { return std::get_if<MenuAsset>(&data); }
};

// The outcome of a load: Succeeded with the asset, or Failed with the reason.
struct AssetLoad {
    std::string address;
    AssetStatus status = AssetStatus::None;
    std::shared_ptr<const Asset> asset;
    std::string error;
    bool Succeeded() const { return status == AssetStatus::Succeeded; }
};

class Assets {
public:
    using Callback = std::function<void(const AssetLoad&)>;
    using InstantiateCallback = std::function<void(GameObject* created, AssetStatus status)>;

    // Loading
    // Completes on a later frame, never inside this call. With an `owner`, the callback is skipped when the
    // owner is destroyed by then. A failure logs a warning naming the address and the status.
    static void LoadAsync(std::string_view address, Callback done, const Object* owner = nullptr);
    // At once, for text assets read at scene start (any kind works); cached like the others.
    static AssetLoad Load(std::string_view address);
    // Loads a menu asset, then copies its template under `parent` (the active scene's top when null) and
    // passes the copy. When `parent` is destroyed before the load completes, nothing is made or called.
    static void InstantiateAsync(std::string_view address, Transform* parent, InstantiateCallback done);

    // State
    // A LoadAsync of this address has not completed yet.
    static bool IsLoading(std::string_view address);
    static bool IsLoaded(std::string_view address);
    // The catalogue lists this address.
    static bool Exists(std::string_view address);
    static std::vector<std::string> Addresses(AssetKind kind);
    // Frames from a request to its completion [>= 1; default 1].
    static void SetLoadFrames(int frames);
};
