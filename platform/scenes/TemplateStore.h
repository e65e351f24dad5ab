#pragma once
// Templates (content/templates/<name>.json, one node each): node trees that scene files expand in place,
// and roots built once and kept outside every scene for the game to Instantiate ("tpl:name" references,
// menus by address). A kept root belongs to no running scene, so its components never awake or update.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class GameObject;
class SceneLoader;

class TemplateStore {
public:
    TemplateStore();
    ~TemplateStore();
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    // Sources
    // Serves template `name` from `text` instead of content/ (tests, tools). Affects later parses and
    // builds; a root built already stays as it is.
    void AddText(std::string name, std::string text);
    // The parsed node of template `name`; null with `error` set for an unsafe name (see
    // ContentDir::IsSafeName), a missing file, or text that is not one JSON object.
    std::shared_ptr<const nlohmann::json> Node(std::string_view name, std::string& error);

    // Kept roots
    // The root of template `name`, built on first use and owned here; null with `error` set when it does
    // not build (the build's own errors are logged once, later calls repeat only the summary).
    GameObject* Root(std::string_view name, std::string& error);
    bool IsBuilt(std::string_view name) const;
    size_t BuiltCount() const;

private:
    struct Entry;
    Entry& EntryOf(std::string_view name);

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};
