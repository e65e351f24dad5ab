/*
 * Reads the asset catalogue from assets.json, loads assets by address into a cache and completes
 * queued requests at the after-update phase. The static Assets functions forward to the
 * AssetRunner of the running engine. A queued request waits for its due frame, then takes the same
 * path as a synchronous load: cache first, then the catalogue, then the text file or menu template
 * it names. Catalogue entries with a bad descriptor stay listed with their error, so such an
 * address exists but fails to load.
 */
#include "platform/scenes/Assets.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldsJson.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"

using nlohmann::json;

namespace {
struct Section {
    const char* key;
    AssetKind kind;
};
// A new asset kind needs a row here and a case in the switch of ReadCatalogue.
constexpr Section kSections[] = {
    {"audio", AssetKind::Audio}, {"meshes", AssetKind::Mesh}, {"sprites", AssetKind::Sprite},
    {"texts", AssetKind::Text},  {"menus", AssetKind::Menu},
};

// One catalogue line: what the address is, or why it cannot load.
struct CatalogueEntry {
    AssetKind kind;
    std::variant<AudioClip, MeshAsset, SpriteAsset, TextAsset, MenuAsset> data;
    // Empty when the entry is usable; otherwise LoadNow fails with this text.
    std::string error;
};

// Gathers all the faults into one message, joined by "; ", so an author sees them together. A key
// that no field asked for is a fault too, so a misspelt "colour" is reported as "colour: no such
// key" instead of leaving the default unnoticed. On failure `out` may be partly filled.
template <class T>
bool ReadDescriptor(const json& v, T& out, std::string& error) {
    if (!v.is_object()) {
        error = "its descriptor must be an object";
        return false;
    }
    JsonFieldReader reader(v);
    out.Fields(reader);
    std::vector<std::string> faults = reader.Errors();
    for (const std::string& k : reader.UnusedKeys()) faults.push_back(k + ": no such key");
    if (faults.empty()) return true;
    error = faults.front();
    for (size_t i = 1; i < faults.size(); ++i) error += "; " + faults[i];
    return false;
}

// Loads of one engine: the catalogue, the cache and the requests in flight.
class AssetRunner : public EngineSystem {
public:
    static AssetRunner& Current() { return Engine::Current().GetSystem<AssetRunner>(); }

    uint32_t Phases() const override { return PhaseBit(Phase::AfterUpdate); }
    void Step(Phase phase, double, double) override {
        if (phase == Phase::AfterUpdate) CompleteDue();
    }

    AssetLoad LoadNow(std::string_view address);
    void Request(std::string_view address, Assets::Callback done, const Object* owner);
    bool IsLoading(std::string_view address) const {
        return std::any_of(requests_.begin(), requests_.end(), [&](auto& r) { return r.address == address; });
    }
    bool IsLoaded(std::string_view address) const { return cache_.find(address) != cache_.end(); }
    const std::map<std::string, CatalogueEntry, std::less<>>& Catalogue();

    int loadFrames = 1;

private:
    struct Request_ {
        std::string address;
        Assets::Callback done;
        Handle<Object> owner;
        // Tells a request without an owner, whose callback runs regardless, from one whose owner
        // has died, whose callback is skipped.
        bool hasOwner;
        int64_t dueFrame;
    };

    void CompleteDue();
    void ReadCatalogue();

    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, CatalogueEntry, std::less<>> catalogue_;
    std::filesystem::path catalogueDir_;
    bool catalogueRead_ = false;
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache_;
    std::vector<Request_> requests_;  // in request order
};

// Reads the file on first use and again after the content directory changes. A new read clears the
// map, so don't keep references to its entries across such a change.
const std::map<std::string, CatalogueEntry, std::less<>>& AssetRunner::Catalogue() {
    if (!catalogueRead_ || catalogueDir_ != ContentDir::Get()) ReadCatalogue();
    return catalogue_;
}

void AssetRunner::ReadCatalogue() {
    // Set before anything can fail, so a missing or broken file is reported once and not again on
    // every lookup; the catalogue then stays empty until the directory changes.
    catalogueRead_ = true;
    catalogueDir_ = ContentDir::Get();
    catalogue_.clear();
    std::string error;
    json doc;
    if (!ContentDir::ReadJson("assets.json", doc, error)) {
        Log::Error("assets: " + error + "; every address fails to load");
        return;
    }
    if (!doc.is_object()) {
        error = "assets: assets.json must be an object of sections (audio, meshes, sprites, texts, menus)";
        ContentDir::ReportFault(error);
        Log::Error(error);
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Section* section = nullptr;
        for (const Section& s : kSections)
            if (it.key() == s.key) section = &s;
        if (!section) {
            // A top-level "comment" key is allowed and skipped silently.
            if (it.key() != "comment") Log::Error("assets: unknown section \"" + it.key() + "\" in assets.json");
            continue;
        }
        if (!it->is_object()) {
            Log::Error("assets: section \"" + it.key() + "\" must map addresses to descriptors");
            continue;
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            const std::string& address = e.key();
            if (!ContentDir::IsSafeName(address)) {
                Log::Error("assets: refused address \"" + address + "\" (no \"..\", absolute path or backslash)");
                continue;
            }
            // The first listing wins. The JSON library walks object keys in sorted order, so an
            // address under both "audio" and "texts" stays audio, wherever the sections stand in
            // the file.
            if (catalogue_.count(address)) {
                Log::Error("assets: address \"" + address + "\" is listed twice");
                continue;
            }
            // The data starts as an AudioClip, the variant's first alternative. A text or menu
            // entry with a fault keeps that placeholder, which no load hands out because LoadNow
            // stops at the error first.
            CatalogueEntry entry{section->kind, {}, {}};
            std::string fault;
            switch (section->kind) {
                case AssetKind::Audio: {
                    AudioClip clip;
                    // The length is tested only after a clean read, so it cannot overwrite an
                    // earlier fault.
                    if (ReadDescriptor(*e, clip, fault) && !(clip.length > 0)) fault = "length must be above 0 seconds";
                    // The catalogue key is the address, whatever the descriptor says.
                    clip.address = address;
                    entry.data = clip;
                    break;
                }
                case AssetKind::Mesh: {
                    MeshAsset mesh;
                    ReadDescriptor(*e, mesh, fault);
                    entry.data = mesh;
                    break;
                }
                case AssetKind::Sprite: {
                    SpriteAsset sprite;
                    ReadDescriptor(*e, sprite, fault);
                    entry.data = sprite;
                    break;
                }
                case AssetKind::Text:
                    if (!e->is_string())
                        fault = "a text asset is a file path under content/";
                    else
                        entry.data = TextAsset{e->get<std::string>(), ""};
                    break;
                case AssetKind::Menu:
                    if (!e->is_string())
                        fault = "a menu asset is a template name";
                    else
                        entry.data = MenuAsset{e->get<std::string>(), {}};
                    break;
            }
            if (!fault.empty()) {
                Log::Error("assets: \"" + address + "\": " + fault);
                // The entry is still added, so a load reports this reason rather than "unknown
                // address".
                entry.error = "bad descriptor (" + fault + ")";
            }
            catalogue_.emplace(address, std::move(entry));
        }
    }
}

// Only successes are cached; a failed address is tried and logged again on each load.
AssetLoad AssetRunner::LoadNow(std::string_view address) {
    AssetLoad result;
    result.address = std::string(address);
    if (auto hit = cache_.find(address); hit != cache_.end()) {
        result.status = AssetStatus::Succeeded;
        result.asset = hit->second;
        return result;
    }
    auto fail = [&](std::string why) {
        // Set before logging, because the warning prints the status from the result.
        result.status = AssetStatus::Failed;
        result.error = std::move(why);
        Log::Warning("asset \"" + result.address + "\": " + EnumName(result.status) + " (" + result.error + ")");
        return result;
    };
    if (!ContentDir::IsSafeName(address)) return fail("refused address: no \"..\", absolute path or backslash");
    const auto& catalogue = Catalogue();
    auto it = catalogue.find(address);
    if (it == catalogue.end()) return fail("unknown address");
    const CatalogueEntry& entry = it->second;
    if (!entry.error.empty()) return fail(entry.error);

    auto asset = std::make_shared<Asset>();
    asset->address = result.address;
    asset->kind = entry.kind;
    // A copy, so the text or template root filled in below belongs to the cached asset and the
    // catalogue entry keeps only the path or name.
    asset->data = entry.data;
    if (auto* text = std::get_if<TextAsset>(&asset->data)) {
        std::string error;
        if (!ContentDir::ReadText(text->path, text->text, error)) return fail(error);
    } else if (auto* menu = std::get_if<MenuAsset>(&asset->data)) {
        std::string error;
        GameObject* root = Scenes::Templates().Root(menu->templateName, error);
        if (!root) return fail(error);
        // A handle, since the cached asset may outlive the template; InstantiateAsync checks it
        // before copying.
        menu->root = Handle<GameObject>(root);
    }
    cache_[result.address] = asset;
    result.status = AssetStatus::Succeeded;
    result.asset = std::move(asset);
    return result;
}

// The due frame is fixed here: with loadFrames 1, a request made in frame 10 is due in frame 11,
// and a later SetLoadFrames does not move it.
void AssetRunner::Request(std::string_view address, Assets::Callback done, const Object* owner) {
    Engine& e = Engine::Current();
    // Inside a frame the count is this frame; outside, the last one, so the next Step is the first after.
    requests_.push_back(
        {std::string(address), std::move(done), Handle<Object>(owner), owner != nullptr, e.FrameCount() + loadFrames});
}

void AssetRunner::CompleteDue() {
    int64_t frame = Engine::Current().FrameCount();
    // Due requests are moved out first, because a callback that requests another asset appends to
    // requests_ and could reallocate it in the middle of a loop.
    std::vector<Request_> due;
    for (auto& r : requests_)
        if (r.dueFrame <= frame) due.push_back(std::move(r));
    // Moving a request leaves its integer dueFrame intact, so the same test finds exactly the ones
    // taken. They leave before their callbacks run, so inside a callback IsLoading is false for
    // its address unless another request for it is waiting.
    std::erase_if(requests_, [&](auto& r) { return r.dueFrame <= frame; });
    // Callbacks may request more; those wait for a later frame.
    for (auto& r : due) {
        AssetLoad result = LoadNow(r.address);
        // Checked after the load, so the asset is cached even when its owner is gone, and just
        // before the call, because an earlier callback in this batch may have destroyed the owner.
        if (r.hasOwner && !r.owner.IsAlive()) continue;
        if (r.done) r.done(result);
    }
}
}  // namespace

void Assets::LoadAsync(std::string_view address, Callback done, const Object* owner) {
    AssetRunner::Current().Request(address, std::move(done), owner);
}

AssetLoad Assets::Load(std::string_view address) { return AssetRunner::Current().LoadNow(address); }

void Assets::InstantiateAsync(std::string_view address, Transform* parent, InstantiateCallback done) {
    // A handle, because the parent may be destroyed while the request waits. No owner is passed to
    // LoadAsync; the callback checks the parent itself.
    Handle<GameObject> parentHandle(parent ? &parent->gameObject() : nullptr);
    bool hasParent = parent != nullptr;
    LoadAsync(address, [parentHandle, hasParent, done = std::move(done)](const AssetLoad& load) {
        if (hasParent && !parentHandle.IsAlive()) return;
        auto finish = [&](GameObject* made, AssetStatus status) {
            if (done) done(made, status);
        };
        // LoadNow has already logged this failure; only the ones found below need their own
        // warning.
        if (!load.Succeeded()) return finish(nullptr, AssetStatus::Failed);
        const MenuAsset* menu = load.asset->Menu();
        GameObject* root = menu ? menu->root.Get() : nullptr;
        if (!root) {
            Log::Warning("asset \"" + load.address + "\": Failed (" +
                         (menu ? "its template is gone" : "not a menu, nothing to instantiate") + ")");
            return finish(nullptr, AssetStatus::Failed);
        }
        GameObject* made = Instantiate(*root, hasParent ? &parentHandle->transform : nullptr);
        finish(made, AssetStatus::Succeeded);
    });
}

bool Assets::IsLoading(std::string_view address) { return AssetRunner::Current().IsLoading(address); }

bool Assets::IsLoaded(std::string_view address) { return AssetRunner::Current().IsLoaded(address); }

bool Assets::Exists(std::string_view address) {
    const auto& catalogue = AssetRunner::Current().Catalogue();
    return catalogue.find(address) != catalogue.end();
}

// Addresses come out in the map's sorted order and include entries whose descriptor was bad.
std::vector<std::string> Assets::Addresses(AssetKind kind) {
    std::vector<std::string> out;
    for (auto& [address, entry] : AssetRunner::Current().Catalogue())
        if (entry.kind == kind) out.push_back(address);
    return out;
}

// Zero or less becomes 1; with 0, a request made earlier in a frame could complete within that
// same frame.
void Assets::SetLoadFrames(int frames) { AssetRunner::Current().loadFrames = std::max(1, frames); }
