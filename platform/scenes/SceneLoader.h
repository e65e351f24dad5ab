#pragma once
// Builds GameObjects from a JSON scene or template file in two passes: the tree (objects, transforms,
// components), then every component's fields with references resolved by path. The work is cut into
// units (one object built, or one component's fields read) so a background load spreads over frames.
//
// A scene file is {"scene": "Store1", "roots": [node, ...]}; a template file (content/templates/) is one node.
// Node: {"name": "Shelf", "active": true, "layer": 13 or "Desk", "tag": "Shelf", "id": "shelf1",
//        "pos": [x, y, z], "rot": [x, y, z] Euler degrees, "scale": s or [x, y, z],
//        "components": [{"type": "ShelfController", "enabled": true, "fields": {...}}],
//        "children": [node, ...] (order kept; sibling names unique), "comment": "ignored"}
// Field values: JSON scalars, enum names, [x, y, z] vectors, [r, g, b] or [r, g, b, a] colours, lists,
// objects for nested records, asset addresses as plain strings. A reference is null or a text:
//   "@/A/B"              from the scope root: in a scene A is a root object; in a template, its root object
//   "@."  "@./X"  "@../Y"  from the component's own object ("." and ".." may repeat; never above a template root)
//   "@id:foo"            the node of the same scope that has "id": "foo"
//   "tpl:name"           the root of template `name`, kept outside every scene, for Instantiate
// with an optional "#Type" suffix that picks that component; without it, the first component that fits
// the field's type (or the object itself for a GameObject field).
// Template instance: a node with "template": "name" builds the template's tree in a scope of its own (its
// references resolve inside it); the node's own name/active/layer/tag/pos/rot/scale then replace the
// template root's, its "components" and "children" are added after the template's, and "set" overrides
// values last, keyed "Path/To/Child#Type.field" (a component field; "#Type.field" for the instance root;
// "field.sub" reaches into a nested record) or "Path/To/Child.active" (also .layer .tag .pos .rot .scale).
// Everything the instance node adds, "set" values included, resolves in the node's own (outer) scope.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameObject;
class Scene;
class TemplateStore;

class SceneLoader {
public:
    // A scene named `sceneName` at `buildIndex`; error lines name it.
    SceneLoader(std::string sceneName, int buildIndex, TemplateStore& templates);
    // A template: its one node becomes a root kept outside every scene.
    static std::unique_ptr<SceneLoader> ForTemplate(std::string templateName, TemplateStore& templates);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Steps (every error is logged and kept; nothing throws)
    // Parses a scene file. False for text that is not JSON or lacks a well-formed "roots" list.
    bool Parse(std::string_view text);
    // Starts from an already parsed document (a scene object, or the template's node); kept alive here.
    bool Start(std::shared_ptr<const nlohmann::json> document);
    // Does up to `budget` units of work [>= 1]; true once nothing is left (successfully or not).
    bool Advance(int budget);
    // Does all remaining work.
    bool Finish();
    bool Done() const;
    // Done without an error.
    bool Ok() const;
    // Share of the work done, 0 to 1 (the number of units is estimated when parsing).
    float Fraction() const;
    const std::vector<std::string>& Errors() const;

    // Results, after Ok()
    std::unique_ptr<Scene> TakeScene();
    std::unique_ptr<GameObject> TakeTemplateRoot();
    // The template root while it is being built, so a template may refer to itself ("tpl:" its own name).
    GameObject* TemplateRootInProgress() const;

    // Whole loads in one call, for tests and tools. Null on any error; `errors` (if given) gets them all.
    static std::unique_ptr<Scene> LoadSceneText(std::string sceneName, int buildIndex, std::string_view text,
                                                TemplateStore& templates, std::vector<std::string>* errors = nullptr);

    // Layer number of an alias ("Ground", "Desk", "MapMarker", ...); -1 when unknown.
    static int LayerByName(std::string_view alias);

private:
    struct Impl;
    SceneLoader(std::string label, TemplateStore& templates, bool templateMode, std::string name, int buildIndex);

    std::unique_ptr<Impl> impl_;
};
