/*
 * Caches two things per template name: the parsed JSON node, and the root object built from it.
 * Root gets the node through Node, then runs a whole SceneLoader build in one call and keeps the
 * result. The loader is given this same store, so builds can nest, and an entry records the loader
 * at work on it. Failures are kept as text and returned again without another attempt until
 * AddText replaces the source.
 */
#include "platform/scenes/TemplateStore.h"

#include <nlohmann/json.hpp>

#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/core/JsonText.h"

using nlohmann::json;

// An entry with neither node nor nodeError has not been parsed yet; one with neither root,
// building nor rootError has not been built.
struct TemplateStore::Entry {
    bool hasText = false;  // served from memory
    std::string text;
    std::shared_ptr<const json> node;
    std::string nodeError;  // set once parsing failed
    std::unique_ptr<GameObject> root;
    SceneLoader* building = nullptr;  // the loader of a root under construction
    std::string rootError;            // set once building failed
};

TemplateStore::TemplateStore() = default;
TemplateStore::~TemplateStore() = default;

// Adds an empty entry for a new name, so an entry existing does not mean that the template exists.
TemplateStore::Entry& TemplateStore::EntryOf(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), std::make_unique<Entry>()).first;
    return *it->second;
}

// Dropping the node and both errors lets a template that failed before be tried again with the new
// text. The root is left alone because callers may hold pointers to it.
void TemplateStore::AddText(std::string name, std::string text) {
    Entry& e = EntryOf(name);
    e.hasText = true;
    e.text = std::move(text);
    e.node.reset();
    e.nodeError.clear();
    e.rootError.clear();
}

std::shared_ptr<const json> TemplateStore::Node(std::string_view name, std::string& error) {
    // Tested before EntryOf, so a refused name leaves no entry behind.
    if (!ContentDir::IsSafeName(name)) {
        error = "refused template name \"" + std::string(name) + "\" (must stay inside content/templates/)";
        return nullptr;
    }
    Entry& e = EntryOf(name);
    if (e.node) return e.node;
    if (!e.nodeError.empty()) {
        error = e.nodeError;
        return nullptr;
    }
    std::string text;
    std::string readError;
    if (e.hasText) {
        text = e.text;
    } else if (!ContentDir::ReadText("templates/" + std::string(name) + ".json", text, readError)) {
        e.nodeError = "template \"" + std::string(name) + "\": " + readError;
        error = e.nodeError;
        return nullptr;
    }
    json doc;
    std::string parseError;
    const std::string label = "template \"" + std::string(name) + "\"" +
                              (e.hasText ? std::string() : " (templates/" + std::string(name) + ".json)");
    if (!JsonText::Parse(text, doc, parseError)) e.nodeError = label + ": not valid JSON: " + parseError;
    else if (!doc.is_object()) e.nodeError = label + ": the file must hold one node (a JSON object)";
    if (!e.nodeError.empty()) {
        // Text served from memory has no content file to report against.
        if (!e.hasText) ContentDir::ReportFault(e.nodeError);
        error = e.nodeError;
        return nullptr;
    }
    e.node = std::make_shared<const json>(std::move(doc));
    return e.node;
}

GameObject* TemplateStore::Root(std::string_view name, std::string& error) {
    std::shared_ptr<const json> node = Node(name, error);
    if (!node) return nullptr;
    Entry& e = EntryOf(name);
    if (e.root) return e.root.get();
    if (e.building) {
        // A reference back to a template under construction: its root exists once the tree is built.
        if (GameObject* r = e.building->TemplateRootInProgress()) return r;
        error = "template \"" + std::string(name) + "\" refers to itself before its root is built";
        return nullptr;
    }
    if (!e.rootError.empty()) {
        error = e.rootError;
        return nullptr;
    }
    std::unique_ptr<SceneLoader> loader = SceneLoader::ForTemplate(std::string(name), *this);
    // Set before the build starts. If template A refers to B and B back to A, the inner call for A
    // finds this loader and returns its root in progress instead of starting A again without end.
    e.building = loader.get();
    bool ok = loader->Start(node) && loader->Finish() && loader->Ok();
    // Entries are nodes of a map, so `e` is still valid after nested builds added entries.
    e.building = nullptr;
    if (ok) e.root = loader->TakeTemplateRoot();
    if (!e.root) {
        e.rootError = "template \"" + std::string(name) + "\" did not build (" +
                      std::to_string(loader->Errors().size()) + " errors, logged)";
        error = e.rootError;
        return nullptr;
    }
    return e.root.get();
}

// Looks up with find rather than EntryOf, so asking about a name adds no entry.
bool TemplateStore::IsBuilt(std::string_view name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second->root != nullptr;
}

size_t TemplateStore::BuiltCount() const {
    size_t n = 0;
    for (auto& [name, e] : entries_)
        if (e->root) ++n;
    return n;
}
