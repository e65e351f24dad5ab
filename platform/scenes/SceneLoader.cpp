/*
 * Turns the JSON of a scene or a template into game objects, in steps small enough to spread over
 * frames. Start checks the top level, estimates the work and stacks the root nodes; Advance then
 * builds objects and components, and only afterwards reads component fields, because a reference
 * may name an object that comes later in the document. Between the two passes, pending holds each
 * component with pointers to its field JSON. Call Parse or Start once, then Advance until it
 * returns true (or Finish), then take the result, which is handed out only if no error was
 * recorded.
 */
#include "platform/scenes/SceneLoader.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <initializer_list>
#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldsJson.h"
#include "platform/core/Log.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/core/JsonText.h"

using nlohmann::json;

namespace {
// A broken file stops after this many error lines instead of flooding the log.
constexpr size_t kMaxErrors = 50;
constexpr int kMaxLayer = 31;
// Deeper template nesting than this is taken as a fault in content when estimating the work.
constexpr int kMaxNesting = 32;

struct LayerAlias {
    const char* name;
    int layer;
};
// Names are matched exactly, case included. The numbers have gaps: a layer without a name here can
// still be given in content as a plain number.
constexpr LayerAlias kLayers[] = {
    {"Ground", 0},  {"UI", 5},        {"Carrier", 8},    {"Loose", 9},  {"InMat", 10},
    {"OutMat", 11}, {"Customer", 12}, {"Desk", 13},      {"Thief", 15}, {"CashGround", 16},
    {"FillUp", 17}, {"RVMat", 19},    {"MapMarker", 20},
};

// substr clamps to the length of s, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Empty parts are dropped: "/A//B/" gives {"A", "B"} and "" gives an empty list. Callers rely on
// the empty list to mean "the starting object itself".
std::vector<std::string> Split(std::string_view path, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(sep, start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// Leaves out untouched on failure. Integers count as numbers, so [1, 0, 2.5] is accepted.
bool ReadVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Looks at direct children only and returns the first match. MakeObject reports duplicate sibling
// names, which keeps paths unambiguous in a load that succeeds.
GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (auto& c : parent.Children())
        if (c->Name() == name) return c.get();
    return nullptr;
}

// Climbs from the object to its root, then reverses, giving for example "Shop/Desk/Lamp". A null
// object gives an empty text.
std::string PathOf(const GameObject* o) {
    std::vector<std::string> names;
    for (; o; o = o->Parent()) names.push_back(o->Name());
    std::reverse(names.begin(), names.end());
    return Join(names, "/");
}

// Names end up in paths, where '/' separates steps and '#' starts a component type.
bool IsUsableName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('#') == std::string_view::npos;
}
}  // namespace

// The whole state of one load. Scopes and pending components are referred to by index, not by
// pointer, because both vectors grow while nodes are built and would move their elements.
struct SceneLoader::Impl {
    // Where a node's references resolve: the scene (root null: "@/A" names a scene root) or one template
    // instance (root: the instance's root object).
    struct Scope {
        // For an instance this is filled in only after its root object has been made, which is
        // early enough because references are read in the second pass.
        GameObject* root = nullptr;
        // One table per scope, so two instances of the same template can each hold the same id
        // without clashing.
        std::map<std::string, GameObject*, std::less<>> ids;
    };
    // One JSON object of field values for a component, read in the given scope.
    struct FieldLayer {
        // Not owned. It points into the document, a template's node or overrideFields, so those
        // must stay in place until the second pass is over.
        const json* fields;
        size_t scope;
    };
    struct Pending {
        Component* component;
        std::vector<FieldLayer> layers;  // template values first, outer overrides after
    };
    // A unit of the first pass: build one node, or apply an instance's "set" once its subtree exists.
    struct Item {
        bool applySet = false;
        const json* node = nullptr;
        GameObject* parent = nullptr;    // node: its parent (null for a root); set: the instance root
        size_t scope = 0;                // the node's scope
        // A copy, because the item runs after the expansion that created it has returned.
        std::vector<std::string> chain;  // templates being expanded, outermost first
        std::string where;               // display path while the object does not exist yet
    };
    // Moves forward only. Error can jump to Done from any phase when the limit is reached.
    enum class Phase { Idle, Building, Resolving, Done };

    class Resolver;

    Impl(std::string label, TemplateStore& templates, bool templateMode, std::string name, int buildIndex)
        : label(std::move(label)),
          templates(templates),
          templateMode(templateMode),
          name(std::move(name)),
          buildIndex(buildIndex) {}

    void Error(const std::string& where, const std::string& what);
    bool Start(std::shared_ptr<const json> doc);
    bool Advance(int budget);
    void BuildNode(Item& item);
    GameObject* Expand(const json& node, GameObject* parent, size_t scope, const std::vector<std::string>& chain,
                       const std::string* forcedName, const std::string& fallbackName, const std::string& where,
                       std::vector<Item>& later);
    GameObject* MakeObject(const std::string& objName, GameObject* parent, const std::string& where);
    void CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& where,
                   const std::string& what);
    bool ApplyProperty(const std::string& key, const json& value, GameObject& obj, const std::string& where);
    void AddComponents(const json& node, GameObject& obj, size_t scope);
    void ApplySet(const Item& item);
    void ResolveOne(Pending& p);
    void CountWork(const json& node, std::vector<std::string>& chain, size_t& objects, size_t& components);
    GameObject* FindBelow(GameObject& from, std::string_view path);
    GameObject* SceneRoot(std::string_view rootName) const;

    std::string label;  // Scene "Store1" / Template "shelf"
    TemplateStore& templates;
    bool templateMode;
    std::string name;
    int buildIndex;

    Phase phase = Phase::Idle;
    std::shared_ptr<const json> document;
    std::vector<std::shared_ptr<const json>> templateNodes;  // keeps expanded templates' nodes alive
    std::deque<json> overrideFields;                         // "set" values as field objects; stable addresses
    std::vector<Scope> scopes;
    // Taken from the back, so whoever adds several items must push them in reverse of the order
    // they should run.
    std::vector<Item> stack;
    std::vector<Pending> pending;
    // Leads from a component to its index in pending, so that ApplySet can add a field layer to a
    // component built earlier.
    std::unordered_map<const Component*, size_t> pendingOf;
    size_t resolved = 0;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<GameObject> templateRoot;
    std::vector<std::string> errors;
    size_t unitsTotal = 1;
    size_t unitsDone = 0;
};

// Turns reference texts of one field layer into object ids (see the header for the forms).
class SceneLoader::Impl::Resolver : public RefResolver {
public:
    // self is the object that carries the component being read, where "@./" and "@../" paths
    // start. The scope belongs to the field layer and may lie outside the instance that self is
    // part of.
    Resolver(Impl& impl, size_t scope, GameObject& self) : impl_(impl), scope_(scope), self_(self) {}

    // Splits the text into a target and an optional component type, finds the object, then lets
    // Pick choose the id. "@/Shop/Desk#Timer" becomes target "@/Shop/Desk" and type "Timer". On
    // failure error is set and out is left alone.
    bool Resolve(const json& v, const FieldRef& field, ObjectId& out, std::string& error) override {
        if (!v.is_string()) {
            error = "expected a reference (\"@/path\", \"@./path\", \"@id:name\", \"tpl:name\") or null";
            return false;
        }
        const std::string text = v.get<std::string>();
        std::string target = text;
        std::string type;
        if (size_t hash = text.rfind('#'); hash != std::string::npos) {
            target = text.substr(0, hash);
            type = text.substr(hash + 1);
            // "@/Shop#" is refused here; otherwise the empty type would be taken for "no type
            // given".
            if (type.empty()) return Fail(error, text, "empty \"#Type\"");
        }
        std::string why;
        GameObject* obj = nullptr;
        if (StartsWith(target, "tpl:")) {
            // The one form that ignores the scope: the object comes from the template store, not
            // from what is being loaded.
            obj = impl_.templates.Root(target.substr(4), why);
        } else if (StartsWith(target, "@id:")) {
            // Only the ids of this layer's own scope are searched. An id inside a template cannot
            // be named from the scene around it, nor the other way round.
            auto& ids = impl_.scopes[scope_].ids;
            auto it = ids.find(target.substr(4));
            if (it != ids.end())
                obj = it->second;
            else
                why = "no node with \"id\": \"" + target.substr(4) + "\" here";
        } else if (StartsWith(target, "@/")) {
            obj = Absolute(target.substr(2), why);
        } else if (target == "@." || target == "@.." || StartsWith(target, "@./") || StartsWith(target, "@../")) {
            // Dropping only the '@' leaves ".", "..", "./A" or "../A", which Relative walks step
            // by step.
            obj = Relative(target.substr(1), why);
        } else {
            why = "not a reference (use \"@/path\", \"@./path\", \"@../path\", \"@id:name\" or \"tpl:name\")";
        }
        if (!obj) return Fail(error, text, why);
        return Pick(*obj, type, field, text, out, error);
    }

private:
    static bool Fail(std::string& error, const std::string& text, const std::string& why) {
        error = "\"" + text + "\": " + why;
        return false;
    }

    // Inside a template the path starts below the instance root, so "@/" means the root itself and
    // "@/Lamp" its child. In a scene the first part picks a root object: "@/Shop/Desk" finds root
    // "Shop", then its child "Desk".
    GameObject* Absolute(std::string_view path, std::string& why) {
        std::vector<std::string> parts = Split(path, '/');
        GameObject* cur = impl_.scopes[scope_].root;
        size_t i = 0;
        if (!cur) {
            if (parts.empty()) {
                why = "names the scene, not an object";
                return nullptr;
            }
            cur = impl_.SceneRoot(parts[0]);
            if (!cur) {
                why = "no root object \"" + parts[0] + "\" in the scene";
                return nullptr;
            }
            // The first part was used up by choosing the root object.
            i = 1;
        }
        for (; i < parts.size(); ++i) {
            GameObject* next = ChildNamed(*cur, parts[i]);
            if (!next) {
                why = "no object \"" + parts[i] + "\" under \"" + PathOf(cur) + "\"";
                return nullptr;
            }
            cur = next;
        }
        return cur;
    }

    // Walks from the component's own object. For one at Shop/Desk, "@../Lamp" climbs to Shop and
    // then finds its child Lamp. From a root object in a scene, "@../Other" steps above the roots
    // and comes down into root "Other".
    GameObject* Relative(std::string_view path, std::string& why) {
        GameObject* scopeRoot = impl_.scopes[scope_].root;
        GameObject* cur = &self_;
        bool atSceneLevel = false;  // above the roots of a scene
        for (const std::string& part : Split(path, '/')) {
            if (part == ".") continue;
            if (part == "..") {
                // Compares with the scope root instead of testing for a missing parent, since an
                // instance root usually has a parent in the surrounding scene. A "set" value
                // carries the outer scope, so from the same object it may climb past the instance
                // root.
                if (atSceneLevel || (scopeRoot && cur == scopeRoot)) {
                    why = scopeRoot ? "climbs above the template root" : "climbs above the scene";
                    return nullptr;
                }
                if (cur->Parent())
                    cur = cur->Parent();
                else
                    atSceneLevel = true;
                continue;
            }
            // Above the roots there is no object to search, so the step down goes through the
            // scene's root list.
            GameObject* next = atSceneLevel ? impl_.SceneRoot(part) : ChildNamed(*cur, part);
            if (!next) {
                why = "no object \"" + part + "\" " +
                      (atSceneLevel ? std::string("at the scene's top") : "under \"" + PathOf(cur) + "\"");
                return nullptr;
            }
            atSceneLevel = false;
            cur = next;
        }
        // Reached when the path ends on the way up, as "@.." does from a scene's root object.
        if (atSceneLevel) {
            why = "names the scene, not an object";
            return nullptr;
        }
        return cur;
    }

    // A GameObject field takes the object's own id. Any other field takes a component: with
    // "#Type" the first one of exactly that type name, without it the first one the field accepts.
    static bool Pick(GameObject& obj, const std::string& type, const FieldRef& field, const std::string& text,
                     ObjectId& out, std::string& error) {
        std::string_view refType = field.refType ? field.refType : "GameObject";
        if (refType == "GameObject") {
            if (!type.empty()) return Fail(error, text, "a GameObject field takes no \"#Type\"");
            out = obj.Id();
            return true;
        }
        Component* found = nullptr;
        for (auto& c : obj.Components()) {
            // Without a type in the text, a field that has no refAccepts matches nothing and ends
            // in the "has no component" error below.
            bool match = type.empty() ? (field.refAccepts && field.refAccepts(c.get())) : type == c->TypeName();
            if (match) {
                found = c.get();
                break;
            }
        }
        if (!found)
            return Fail(
                error, text,
                "\"" + PathOf(&obj) + "\" has no " + (type.empty() ? std::string(refType) : type) + " component");
        // A match by type name says nothing about the field, so it still has to be accepted. When
        // the type was left out, this test has already passed.
        if (field.refAccepts && !field.refAccepts(found))
            return Fail(error, text, type + " does not fit a " + std::string(refType) + " field");
        out = found->Id();
        return true;
    }

    Impl& impl_;
    size_t scope_;
    GameObject& self_;
};

// Records and logs a line but does not interrupt the caller, which carries on with its node.
// Reaching the limit sets Done, and the loop in Advance stops before the next unit.
void SceneLoader::Impl::Error(const std::string& where, const std::string& what) {
    // Errors that the running unit still produces after the stop line are dropped, so the list
    // holds at most 51 lines: 50 errors and the stop line.
    if (phase == Phase::Done && errors.size() >= kMaxErrors) return;
    std::string line = label + (where.empty() ? "" : ", object \"" + where + "\"") + ": " + what;
    Log::Error(line);
    errors.push_back(std::move(line));
    if (errors.size() >= kMaxErrors) {
        std::string stop = label + ": too many errors, the rest of the file is not checked";
        Log::Error(stop);
        errors.push_back(std::move(stop));
        phase = Phase::Done;
    }
}

// Null also when there is no scene, as in a template load.
GameObject* SceneLoader::Impl::SceneRoot(std::string_view rootName) const {
    if (!scene) return nullptr;
    for (auto& r : scene->Roots())
        if (r->Name() == rootName) return r.get();
    return nullptr;
}

// obj must be a JSON object, because key() throws when iterating anything else; the callers check
// that first. Loading goes on after an unknown key, so one run can report several mistakes.
void SceneLoader::Impl::CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& where,
                                  const std::string& what) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) Error(where, "unknown key \"" + it.key() + "\" in " + what);
    }
}

// Estimates the units Advance will spend: one for each object and one for each component,
// following templates as the build would. chain is restored before returning, so the caller can
// reuse it for the next node.
void SceneLoader::Impl::CountWork(const json& node, std::vector<std::string>& chain, size_t& objects,
                                  size_t& components) {
    if (!node.is_object()) return;
    ++objects;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) components += it->size();
    if (auto it = node.find("template"); it != node.end() && it->is_string() && chain.size() < kMaxNesting) {
        std::string tname = it->get<std::string>();
        std::string ignored;  // faults are reported when the node is built
        // Skipping a template that is already being expanded ends the recursion on a cycle. Expand
        // reports the cycle when it gets there.
        if (std::find(chain.begin(), chain.end(), tname) == chain.end()) {
            if (auto tnode = templates.Node(tname, ignored)) {
                chain.push_back(tname);
                size_t before = objects;
                CountWork(*tnode, chain, objects, components);
                // An instance of a template with a root and two children counts 1 for itself and 3
                // for the template, less 1, giving the 3 objects really made. A template node that
                // is not an object added nothing, hence the test.
                if (objects > before) --objects;  // the template root is this node's object
                chain.pop_back();
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& child : *it) CountWork(child, chain, objects, components);
}

bool SceneLoader::Impl::Start(std::shared_ptr<const json> doc) {
    document = std::move(doc);
    size_t objects = 0, components = 0;
    std::vector<std::string> chain;
    // Scope 0 belongs to the document itself; each template instance adds its own scope after it.
    scopes.push_back({});
    if (templateMode) {
        if (!document->is_object()) {
            Error("", "a template file must hold one node (a JSON object)");
        } else {
            // The template's own name opens the chain, so a template that contains itself,
            // directly or through others, is caught as a cycle.
            chain.push_back(name);
            stack.push_back({false, document.get(), nullptr, 0, chain, name});
            CountWork(*document, chain, objects, components);
        }
    } else if (!document->is_object()) {
        Error("", "a scene file must be a JSON object with a \"roots\" list");
    } else {
        CheckKeys(*document, {"scene", "roots", "comment"}, "", "the scene file");
        // The "scene" key is optional, but when present it must match the name the load was
        // started with.
        if (auto it = document->find("scene"); it != document->end() && (!it->is_string() || *it != name))
            Error("", "the file says it is scene " + it->dump() + ", not \"" + name + "\"");
        auto roots = document->find("roots");
        if (roots == document->end()) {
            Error("", "missing the \"roots\" list");
        } else if (!roots->is_array()) {
            Error("", "\"roots\" must be a list of nodes");
        } else {
            scene = std::make_unique<Scene>(name, buildIndex);
            // Pushed last to first so that the first root in the file is popped and built first.
            for (size_t i = roots->size(); i-- > 0;) {
                const json& n = (*roots)[i];
                // The object does not exist yet, so messages use the name from the JSON, or the
                // position in the list if there is no usable name.
                std::string where = n.is_object() && n.contains("name") && n["name"].is_string()
                                        ? n["name"].get<std::string>()
                                        : "roots[" + std::to_string(i) + "]";
                stack.push_back({false, &n, nullptr, 0, {}, where});
            }
            for (auto& n : *roots) CountWork(n, chain, objects, components);
        }
    }
    // The extra unit stands for the parsing, already done here. With 10 objects and 15 components
    // the total is 26 and progress starts at 1/26.
    unitsTotal = 1 + objects + components;
    unitsDone = 1;
    // A fault at the top level ends the load before any object is built.
    if (!errors.empty()) {
        phase = Phase::Done;
        return false;
    }
    phase = Phase::Building;
    return true;
}

// Spends one unit of budget on each node built and each component resolved. Returns true once the
// load has ended, with or without errors, so check Ok afterwards. Before a document is started it
// returns false and does nothing.
bool SceneLoader::Impl::Advance(int budget) {
    if (phase == Phase::Idle) return false;
    // A zero or negative budget still does one unit, so repeated calls are sure to reach the end.
    budget = std::max(1, budget);
    while (budget > 0 && phase != Phase::Done) {
        if (phase == Phase::Building) {
            if (stack.empty()) {
                phase = Phase::Resolving;
                continue;
            }
            // Moved out before the pop because BuildNode pushes new items onto the same stack.
            Item item = std::move(stack.back());
            stack.pop_back();
            if (item.applySet) {
                ApplySet(item);
                // Applying a "set" costs no budget and is not counted as progress, which matches
                // CountWork leaving it out.
                continue;
            }
            BuildNode(item);
        } else {
            if (resolved == pending.size()) {
                phase = Phase::Done;
                continue;
            }
            ResolveOne(pending[resolved++]);
        }
        --budget;
        ++unitsDone;
    }
    return phase == Phase::Done;
}

// Reversing the list makes the build run depth first. For children A and B and a "set", the stack
// receives set, B, A; A is popped first and its own children land above B. The "set" therefore
// runs when the whole subtree exists.
void SceneLoader::Impl::BuildNode(Item& item) {
    std::vector<Item> later;  // in the order they must run
    Expand(*item.node, item.parent, item.scope, item.chain, nullptr, "", item.where, later);
    for (auto it = later.rbegin(); it != later.rend(); ++it) stack.push_back(std::move(*it));
}

// Makes the one object a node stands for, or reports an error and returns null. For an instance it
// calls itself on the template's node with the same parent and a new scope, then lays the
// instance's own properties, id, components and children over the object it gets back. Children
// are not built here but added to later.
GameObject* SceneLoader::Impl::Expand(const json& node, GameObject* parent, size_t scope,
                                      const std::vector<std::string>& chain, const std::string* forcedName,
                                      const std::string& fallbackName, const std::string& where,
                                      std::vector<Item>& later) {
    if (!node.is_object()) {
        Error(where, "a node must be a JSON object");
        return nullptr;
    }
    bool isInstance = node.contains("template");
    if (isInstance)
        CheckKeys(node,
                  {"name", "active", "layer", "tag", "id", "pos", "rot", "scale", "components", "children", "template",
                   "set", "comment"},
                  where, "a template instance");
    else
        CheckKeys(node,
                  {"name", "active", "layer", "tag", "id", "pos", "rot", "scale", "components", "children", "comment"},
                  where, "a node");
    std::string ownName;
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            ownName = it->get<std::string>();
        else
            Error(where, "\"name\" must be a text");
    }
    // The outermost name wins. An instance named "Left" passes that name down; an unnamed instance
    // of "shelf" keeps the name in the template's root node, or becomes "shelf" if that has none.
    const std::string* useName = forcedName ? forcedName : (!ownName.empty() ? &ownName : nullptr);

    GameObject* obj = nullptr;
    if (isInstance) {
        const json& t = node["template"];
        if (!t.is_string()) {
            Error(where, "\"template\" must be a template name");
            return nullptr;
        }
        std::string tname = t.get<std::string>();
        if (std::find(chain.begin(), chain.end(), tname) != chain.end()) {
            Error(where, "template cycle: " + Join(chain, " -> ") + " -> " + tname);
            return nullptr;
        }
        std::string err;
        std::shared_ptr<const json> tnode = templates.Node(tname, err);
        if (!tnode) {
            Error(where, err);
            return nullptr;
        }
        // Must be held before expanding, since the stacked items and field layers point straight
        // into this JSON.
        templateNodes.push_back(tnode);
        // Kept as an index because a nested instance may grow scopes during the call below.
        size_t inner = scopes.size();
        scopes.push_back({});
        // Extended in a copy, so the instance's own children, which use the outer chain, may hold
        // the same template again without counting as a cycle.
        std::vector<std::string> innerChain = chain;
        innerChain.push_back(tname);
        obj = Expand(*tnode, parent, inner, innerChain, useName, tname, where, later);
        if (!obj) return nullptr;
        scopes[inner].root = obj;
    } else {
        // The fallback is filled only when a template's root node is expanded for an instance.
        // Nodes taken from the stack get an empty one, so a plain node there must have a name.
        std::string objName = useName ? *useName : fallbackName;
        if (objName.empty()) {
            Error(where, "a node needs a \"name\"");
            return nullptr;
        }
        if (!IsUsableName(objName)) {
            Error(where, "the name \"" + objName + "\" may not contain '/' or '#'");
            return nullptr;
        }
        obj = MakeObject(objName, parent, where);
        if (!obj) return nullptr;
    }

    std::string here = PathOf(obj);
    // For an instance the template's values were applied in the inner call, so these replace them.
    // A "pos" here is the final local position, not an offset from the template's.
    for (const char* key : {"active", "layer", "tag", "pos", "rot", "scale"})
        if (auto it = node.find(key); it != node.end()) ApplyProperty(key, *it, *obj, here);
    if (auto it = node.find("id"); it != node.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            Error(here, "\"id\" must be a non-empty text");
        } else {
            // Registered in the scope around the node. A template root can thus have one id inside
            // the template and another given by the instance. On a duplicate the first holder
            // keeps the id.
            auto [pos, added] = scopes[scope].ids.emplace(it->get<std::string>(), obj);
            if (!added)
                Error(here,
                      "the id \"" + it->get<std::string>() + "\" is already used by \"" + PathOf(pos->second) + "\"");
        }
    }
    // Components listed on an instance are added to the template's own, and their references
    // resolve in the outer scope.
    AddComponents(node, *obj, scope);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Error(here, "\"children\" must be a list of nodes");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                std::string cname = c.is_object() && c.contains("name") && c["name"].is_string()
                                        ? c["name"].get<std::string>()
                                        : "children[" + std::to_string(i) + "]";
                // Children written on the instance node use the outer scope and chain and come
                // after the template's own children, which the inner call has already added to
                // later.
                later.push_back({false, &c, obj, scope, chain, here + "/" + cname});
            }
        }
    }
    // Must come last in later, so that overrides can reach the template's children as well as
    // those the instance adds.
    if (isInstance && node.contains("set")) later.push_back({true, &node, obj, scope, chain, here});
    return obj;
}

// An object without a parent becomes the template's root or a scene root, depending on the mode;
// the others are created through the engine, which must be running. A duplicate name is reported
// but the object is still made, so that its subtree gets checked too.
GameObject* SceneLoader::Impl::MakeObject(const std::string& objName, GameObject* parent, const std::string& where) {
    if (!parent) {
        if (templateMode) {
            templateRoot = std::make_unique<GameObject>(objName);
            // Set here because this is also the document's root when the template's top node is
            // itself an instance of another template.
            scopes[0].root = templateRoot.get();
            return templateRoot.get();
        }
        if (SceneRoot(objName)) Error(where, "another root object is already named \"" + objName + "\"");
        return scene->AddRoot(std::make_unique<GameObject>(objName));
    }
    if (ChildNamed(*parent, objName))
        Error(where, "another child of \"" + PathOf(parent) + "\" is already named \"" + objName + "\"");
    if (!Engine::HasCurrent()) {
        Error(where, "no engine is running to own the object");
        return nullptr;
    }
    // The parent is in no running scene, so the new object does not awake here.
    return Engine::Current().CreateObject(objName, parent);
}

// False means only that the key is no known property. A bad value is reported here and still
// returns true, so ApplySet does not add a second, misleading error.
bool SceneLoader::Impl::ApplyProperty(const std::string& key, const json& v, GameObject& obj,
                                      const std::string& where) {
    if (key == "active") {
        if (!v.is_boolean())
            Error(where, "\"active\" must be true or false");
        else
            obj.SetActive(v.get<bool>());
    } else if (key == "layer") {
        // Stays -1 for a value that is neither an integer nor a text, and LayerByName gives -1 for
        // an unknown name, so one range check covers these cases. "Desk" gives 13; 13.0 is refused
        // because it is not an integer.
        int layer = -1;
        if (v.is_number_integer())
            layer = v.get<int>();
        else if (v.is_string())
            layer = LayerByName(v.get<std::string>());
        if (layer < 0 || layer > kMaxLayer)
            Error(where,
                  "\"layer\" must be a number 0-" + std::to_string(kMaxLayer) + " or a layer name, not " + v.dump());
        else
            obj.SetLayer(layer);
    } else if (key == "tag") {
        if (!v.is_string())
            Error(where, "\"tag\" must be a text");
        else
            obj.SetTag(v.get<std::string>());
    } else if (key == "pos" || key == "rot") {
        Vec3 p;
        if (!ReadVec3(v, p))
            Error(where, "\"" + key + "\" must be [x, y, z]");
        else if (key == "pos")
            obj.transform.SetLocalPosition(p);
        else
            obj.transform.SetLocalEulerAngles(p);
    } else if (key == "scale") {
        Vec3 s;
        // A single number scales evenly: 2 becomes {2, 2, 2}.
        if (v.is_number())
            obj.transform.SetLocalScale({v.get<float>(), v.get<float>(), v.get<float>()});
        else if (ReadVec3(v, s))
            obj.transform.SetLocalScale(s);
        else
            Error(where, "\"scale\" must be a number or [x, y, z]");
    } else {
        return false;
    }
    return true;
}

// Creates and attaches the components but reads none of their fields yet; each is queued in
// pending for the second pass. A faulty entry is skipped and the rest of the list still handled.
void SceneLoader::Impl::AddComponents(const json& node, GameObject& obj, size_t scope) {
    auto list = node.find("components");
    if (list == node.end()) return;
    std::string here = PathOf(&obj);
    if (!list->is_array()) {
        Error(here, "\"components\" must be a list");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        std::string what = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Error(here, what + " must be an object {\"type\": ..., \"fields\": {...}}");
            continue;
        }
        CheckKeys(entry, {"type", "fields", "enabled", "comment"}, here, what);
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            Error(here, what + " needs a \"type\" text");
            continue;
        }
        std::unique_ptr<Component> c = ComponentTypes::Create(type->get<std::string>());
        if (!c) {
            Error(here, "unknown component type \"" + type->get<std::string>() + "\"");
            continue;
        }
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (en->is_boolean())
                c->SetEnabled(en->get<bool>());
            else
                Error(here, what + ": \"enabled\" must be true or false");
        }
        const json* fields = nullptr;
        if (auto f = entry.find("fields"); f != entry.end()) {
            if (f->is_object())
                fields = &*f;
            else
                Error(here, what + ": \"fields\" must be an object");
        }
        Component* raw = obj.AddComponent(std::move(c));
        // Has to come before the push_back, while size() is still the index the new entry will
        // get.
        pendingOf[raw] = pending.size();
        // Queued even without "fields", because a "set" of an enclosing instance may still add a
        // layer and finds the component through pendingOf.
        pending.push_back({raw, {}});
        if (fields) pending.back().layers.push_back({fields, scope});
    }
}

// An empty path returns the starting object, so in a "set" the keys "#Type.field" and ".pos"
// address the instance root.
GameObject* SceneLoader::Impl::FindBelow(GameObject& from, std::string_view path) {
    GameObject* cur = &from;
    for (const std::string& part : Split(path, '/')) {
        cur = ChildNamed(*cur, part);
        if (!cur) return nullptr;
    }
    return cur;
}

// Keys with '#' override a component field and are queued as one more layer for the second pass.
// Keys without it set an object property at once. A key that fails is reported and the others are
// still applied.
void SceneLoader::Impl::ApplySet(const Item& item) {
    GameObject& instance = *item.parent;
    const json& set = (*item.node)["set"];
    std::string here = PathOf(&instance);
    if (!set.is_object()) {
        Error(here, "\"set\" must be an object of \"Path#Type.field\": value");
        return;
    }
    for (auto it = set.begin(); it != set.end(); ++it) {
        const std::string& key = it.key();
        std::string what = "set \"" + key + "\"";
        size_t hash = key.find('#');
        if (hash != std::string::npos) {
            std::string path = key.substr(0, hash);
            std::string rest = key.substr(hash + 1);
            size_t dot = rest.find('.');
            // Refuses "Type" without a dot, ".field" without a type and "Type." without a field.
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
                Error(here, what + ": expected \"Path#Type.field\"");
                continue;
            }
            std::string type = rest.substr(0, dot);
            GameObject* target = FindBelow(instance, path);
            if (!target) {
                Error(here, what + ": no object \"" + path + "\" in the instance");
                continue;
            }
            Component* c = target->GetComponentByName(type);
            // The component must also be in pendingOf, since only components queued by this load
            // have a place to add the layer.
            auto p = c ? pendingOf.find(c) : pendingOf.end();
            if (p == pendingOf.end()) {
                Error(here, what + ": \"" + PathOf(target) + "\" has no " + type + " component");
                continue;
            }
            // "stats.speed" becomes {"stats": {"speed": value}}: nested records read only the keys present.
            std::vector<std::string> steps = Split(rest.substr(dot + 1), '.');
            // Copied because the document is const and the value is about to be wrapped.
            json value = it.value();
            // Wraps from the innermost step outwards: for "stats.speed" the value goes into
            // "speed" first and the result into "stats".
            for (auto s = steps.rbegin(); s != steps.rend(); ++s) value = json{{*s, std::move(value)}};
            overrideFields.push_back(std::move(value));
            // Uses the scope around the instance, so "@/..." in a "set" value starts from the
            // surrounding scene or template. An inner instance's "set" runs before that of the
            // instance enclosing it, so the outermost override is the last layer and wins.
            pending[p->second].layers.push_back({&overrideFields.back(), item.scope});
        } else {
            // The last dot separates the property, so object names may contain dots: "Box.v2.pos"
            // means property "pos" of object "Box.v2".
            size_t dot = key.rfind('.');
            std::string path = dot == std::string::npos ? "" : key.substr(0, dot);
            std::string prop = dot == std::string::npos ? "" : key.substr(dot + 1);
            GameObject* target = dot == std::string::npos ? nullptr : FindBelow(instance, path);
            if (dot == std::string::npos) {
                Error(here, what + ": expected \"Path#Type.field\" or \"Path.property\"");
            } else if (!target) {
                Error(here, what + ": no object \"" + path + "\" in the instance");
            } else if (prop == "name" || !ApplyProperty(prop, it.value(), *target, PathOf(target))) {
                Error(here, what + ": unknown property \"" + prop + "\" (active, layer, tag, pos, rot, scale)");
            }
        }
    }
}

// Runs the component's Fields once per layer, in order, each with its own scope. With a template
// speed of 2 and a "set" of 5, the first run reads 2 and the second replaces it with 5. A
// component without layers keeps the values it was created with.
void SceneLoader::Impl::ResolveOne(Pending& p) {
    GameObject& obj = p.component->gameObject();
    std::string type = p.component->TypeName();
    for (const FieldLayer& layer : p.layers) {
        Resolver resolver(*this, layer.scope, obj);
        JsonFieldReader reader(*layer.fields, &resolver);
        p.component->Fields(reader);
        for (const std::string& e : reader.Errors()) Error(PathOf(&obj), type + "." + e);
        // This is also where a misspelt field in a "set" shows up, as ApplySet checks only the
        // object and the component type.
        for (const std::string& k : reader.UnusedKeys()) Error(PathOf(&obj), type + "." + k + ": no such field");
    }
}

// ---------------------------------------------------------------- SceneLoader

SceneLoader::SceneLoader(std::string label, TemplateStore& templates, bool templateMode, std::string name,
                         int buildIndex)
    : impl_(std::make_unique<Impl>(std::move(label), templates, templateMode, std::move(name), buildIndex)) {}

SceneLoader::SceneLoader(std::string sceneName, int buildIndex, TemplateStore& templates)
    : SceneLoader("Scene \"" + sceneName + "\"", templates, false, sceneName, buildIndex) {}

// The build index is used only when a Scene is created, so -1 is not read in template mode.
std::unique_ptr<SceneLoader> SceneLoader::ForTemplate(std::string templateName, TemplateStore& templates) {
    std::string label = "Template \"" + templateName + "\"";
    return std::unique_ptr<SceneLoader>(
        new SceneLoader(std::move(label), templates, true, std::move(templateName), -1));
}

// Defined here because the unique_ptr can delete Impl only where that type is complete.
SceneLoader::~SceneLoader() = default;

// Works once, on a fresh loader; a later call returns false and changes nothing. False on the
// first call means the load is already over, with the reasons in Errors.
bool SceneLoader::Parse(std::string_view text) {
    if (impl_->phase != Impl::Phase::Idle) return false;
    json doc;
    std::string error;
    if (!JsonText::Parse(text, doc, error)) {
        impl_->Error("", "not valid JSON: " + error);
        // Error ends the load only at its limit, so a single parse error needs this for Done to
        // become true.
        impl_->phase = Impl::Phase::Done;
        return false;
    }
    return Start(std::make_shared<const json>(std::move(doc)));
}

// Takes a document that is already parsed. A null one is refused without an error and the loader
// stays idle, so Done remains false.
bool SceneLoader::Start(std::shared_ptr<const json> document) {
    if (impl_->phase != Impl::Phase::Idle || !document) return false;
    return impl_->Start(std::move(document));
}

bool SceneLoader::Advance(int budget) { return impl_->Advance(budget); }
// Does the remaining work in one call. Like Advance, it returns true for a load that ended with
// errors.
bool SceneLoader::Finish() { return impl_->Advance(INT_MAX); }
bool SceneLoader::Done() const { return impl_->phase == Impl::Phase::Done; }
// False while the load is still running, so the Take methods give nothing early.
bool SceneLoader::Ok() const { return Done() && impl_->errors.empty(); }

// Progress in units, such as 13 of 26 for 0.5. A load that ended early through errors also reports
// 1.
float SceneLoader::Fraction() const {
    if (Done()) return 1.0f;
    if (impl_->phase == Impl::Phase::Idle) return 0.0f;
    float f = static_cast<float>(impl_->unitsDone) / static_cast<float>(impl_->unitsTotal);
    // The estimate can fall short (a template missing while counting); never claim to be finished early.
    return std::min(f, 0.99f);
}

const std::vector<std::string>& SceneLoader::Errors() const { return impl_->errors; }

// Hands over ownership, so a second call returns null, as does a load with errors or one for a
// template. A partly built scene stays with the loader and is destroyed with it.
std::unique_ptr<Scene> SceneLoader::TakeScene() { return Ok() ? std::move(impl_->scene) : nullptr; }

std::unique_ptr<GameObject> SceneLoader::TakeTemplateRoot() { return Ok() ? std::move(impl_->templateRoot) : nullptr; }

// The loader keeps ownership. Null before the root node has been built and again after
// TakeTemplateRoot has handed it over.
GameObject* SceneLoader::TemplateRootInProgress() const { return impl_->templateRoot.get(); }

// Loads a scene in one call and returns null on any error. Passing null for errors loses no
// information, since each recorded line is also logged.
std::unique_ptr<Scene> SceneLoader::LoadSceneText(std::string sceneName, int buildIndex, std::string_view text,
                                                  TemplateStore& templates, std::vector<std::string>* errors) {
    SceneLoader loader(std::move(sceneName), buildIndex, templates);
    // After a failed Parse the loader is already done, so TakeScene returns null without Finish.
    if (loader.Parse(text)) loader.Finish();
    if (errors) *errors = loader.Errors();
    return loader.TakeScene();
}

// Returns -1 for an unknown name, which the range check in ApplyProperty turns into an error.
int SceneLoader::LayerByName(std::string_view alias) {
    for (const LayerAlias& l : kLayers)
        if (alias == l.name) return l.layer;
    return -1;
}
