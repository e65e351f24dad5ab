/*
 * Turns a progression table into a linked chain of unlock mats, then opens its first step. Start
 * checks the settings, queues the customers, parses the table and walks it depth first:
 * CreateProgressBranch goes down one column, and a fork marker makes it recurse into a column
 * further right. Each row gets or reuses a mat, which LinkPredecessor adds to what the mat before
 * it shows. Customers and the pre-paid switch are shared by the whole walk, so the order in which
 * branches are visited matters. Unlocking comes last, because a mat already paid shows its targets
 * at once and needs its finished list.
 */
#include "game/mart/ProgressionData.h"

#include "game/stations/MatActivateController.h"

#include <algorithm>
#include <cctype>

#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/MatNextStore.h"
#include "game/stations/StoreTileController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/people/WorkerCashierController.h"
#include "platform/scenes/Assets.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"

PLUMBURY_REGISTER_COMPONENT(ProgressionData)

namespace {
std::string ToLower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so a char above 127 has to
    // pass through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A copy that has not run its creation step: the template's own flag is set aside while it is copied.
GameObject* InstantiateInactive(GameObject& original, Transform& parent) {
    const bool wasActive = original.ActiveSelf();
    if (wasActive) original.SetActive(false);
    // The copy stays inactive until CreateProgressBranch switches it on, which leaves time to set
    // its card, name, pose and price first.
    GameObject* copy = Engine::Current().Instantiate(original, &parent);
    // Later rows copy the same template, so it gets back the flag it came with.
    if (wasActive) original.SetActive(true);
    return copy;
}

MatActivateController* MatOfTemplate(const GameObject* tpl) { return tpl ? tpl->GetComponent<MatActivateController>() : nullptr; }

// Keeps the first position of an object and ignores null, so callers can pass the result of a
// failed lookup straight in. The order of the calls is the order of the list.
void AddDistinct(std::vector<Handle<GameObject>>& list, GameObject* obj) {
    if (!obj) return;
    for (const Handle<GameObject>& h : list)
        if (h.Get() == obj) return;
    list.emplace_back(obj);
}
}  // namespace

// Visits the settings only. The table, the customer queue and the other build state are left out
// because CreateProgressData fills them again.
void ProgressionData::Fields(FieldVisitor& v) {
    v("mode", mode);
    v("progressionData", progressionData);
    v("matActivatePrefab", matActivatePrefab);
    v("matUnlockUpgradePrefab", matUnlockUpgradePrefab);
    v("matPlaceholderPrefab", matPlaceholderPrefab);
    v("cashierIcon", cashierIcon);
    v("shelverIcon", shelverIcon);
    v("cookIcon", cookIcon);
    v("farmerIcon", farmerIcon);
    v("nextMartIcon", nextMartIcon);
    v("customerManager", customerManager);
    v("ignoreMissing", ignoreMissing);
    v("activateAll", activateAll);
}

void ProgressionData::Start() {
    mode = Mode::GAME;
    CreateProgressData();
}

// ---------------------------------------------------------------- Messages

std::string ProgressionData::Where(int y) const {
    // An object that belongs to no scene takes the active scene's name instead.
    const Scene* scene = gameObject().GetScene();
    std::string mart = scene ? scene->Name() : Scenes::ActiveSceneName();
    return mart + ", line " + std::to_string(progressionArray.GetLineNumber(y));
}

// Drops a text already recorded, from the log as well. Where puts the line number into row errors,
// so the same fault on two rows still gives two entries.
void ProgressionData::Error(std::string text) {
    if (std::find(buildErrors_.begin(), buildErrors_.end(), text) != buildErrors_.end()) return;
    Log::Error(text);
    buildErrors_.push_back(std::move(text));
}

void ProgressionData::Warning(std::string text) {
    Log::Warning(text);
    buildWarnings_.push_back(std::move(text));
}

// Only reports. The caller decides whether the row is skipped or the branch ends, by testing
// ignoreMissing itself.
void ProgressionData::Missing(std::string_view name, int y) {
    std::string text = "ProgressionData: Couldn't find " + std::string(name) + " (" + Where(y) + ")";
    if (!ignoreMissing) {
        Error(std::move(text));
        return;
    }
    // Still a fault of the table: the content check fails on it even though the game goes on.
    Log::Info("WARNING " + text);
    buildErrors_.push_back(std::move(text));
}

// ---------------------------------------------------------------- Lookups

GameObject* ProgressionData::FindObject(std::string_view nameOrPath) const {
    // Names resolve from this component's own transform, so a station elsewhere in the scene
    // counts as missing.
    if (nameOrPath.empty()) return nullptr;
    Transform* found = transform().Find(nameOrPath);
    return found ? &found->gameObject() : nullptr;
}

// Accepts any letter case, so "Zoom" is a tag. A word added to valid_tags also needs a case in
// LinkPredecessor; without one it is accepted here and does nothing.
bool ProgressionData::IsTag(std::string_view part) {
    std::string tag = ToLower(TextArray::Trim(part));
    return std::find(valid_tags.begin(), valid_tags.end(), tag) != valid_tags.end();
}

// Cuts at every comma and trims each piece: "ShelfA, cust" gives "ShelfA" and "cust", and
// "ShelfA," gives "ShelfA" and an empty part. An empty cell still yields one empty part, which is
// why callers may use front() without a check.
std::vector<std::string> ProgressionData::SplitParts(std::string_view cell) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = cell.find(',', start);
        parts.push_back(TextArray::Trim(cell.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The registered manager counts only when it sits in this object's scene; with several scenes
// loaded it may belong to another. Otherwise the scene is searched by type name, and null means
// neither way found one.
Component* ProgressionData::FindCustomerManager() const {
    if (GameManager* gm = GameManager::instance.Get())
        if (auto* c = dynamic_cast<Component*>(Object::Find(gm->customerManagerInstance.Id()));
            c && c->gameObject().GetScene() == gameObject().GetScene())
            return c;
    const Scene* scene = gameObject().GetScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->Roots())
        for (Component* c : root->GetComponentsInChildren<Component>(true))
            if (std::string_view(c->TypeName()) == "CustomerManager") return c;
    return nullptr;
}

// Items whose station has since been destroyed are left out, so the result can be shorter than the
// stored list.
std::vector<ProgressionDataItem*> ProgressionData::RootItems() const {
    std::vector<ProgressionDataItem*> out;
    for (const auto& h : rootItems_)
        if (ProgressionDataItem* item = h.Get()) out.push_back(item);
    return out;
}

std::vector<ProgressionDataItem*> ProgressionData::AllItems() const {
    std::vector<ProgressionDataItem*> out;
    for (const auto& h : allItems_)
        if (ProgressionDataItem* item = h.Get()) out.push_back(item);
    return out;
}

// ---------------------------------------------------------------- Building

bool ProgressionData::ReadTable() {
    AssetLoad load = Assets::Load(progressionData.address);
    // A failed load and an asset that holds no text both end up as null here and share one error.
    const TextAsset* text = load.Succeeded() && load.asset ? load.asset->Text() : nullptr;
    if (!text) {
        Error("ProgressionData: the table \"" + progressionData.address + "\" could not be read" +
              (load.error.empty() ? std::string() : ": " + load.error));
        return false;
    }
    progressionArray.ParseFile(text->text);
    return true;
}

// True means the table may be read. An unset table with ignoreMissing returns false without an
// error, but only after the other settings have been checked. A missing upgrade template passes,
// since only some stations need it; BuildMat reports it when one does.
bool ProgressionData::CheckSettings() {
    const bool tableMissing = progressionData.Empty();
    if (tableMissing && !ignoreMissing) {
        Error("ProgressionData: CSV not assigned.");
        return false;
    }
    if (!matActivatePrefab) {
        Error("ProgressionData: the unlock-mat template (matActivatePrefab) is not assigned.");
        return false;
    }
    if (!MatOfTemplate(matActivatePrefab.Get())) {
        Error("ProgressionData: the unlock-mat template (matActivatePrefab) holds no unlock mat.");
        return false;
    }
    if (matUnlockUpgradePrefab && !MatOfTemplate(matUnlockUpgradePrefab.Get())) {
        Error("ProgressionData: the upgrade-mat template (matUnlockUpgradePrefab) holds no unlock mat.");
        return false;
    }
    if (!matPlaceholderPrefab) {
        Error("ProgressionData: the mat placeholder template (matPlaceholderPrefab) is not assigned.");
        return false;
    }
    if (!customerManager) customerManager = FindCustomerManager();
    if (!customerManager) {
        Error("ProgressionData: CustomerManager not assigned.");
        return false;
    }
    return !tableMissing;
}

// Looks at direct children only and queues customers in child order. Customers match by part of
// the name, while the thief and the car need the exact name. Needs customerManager set, so it must
// follow CheckSettings.
void ProgressionData::GatherCustomers() {
    customers.clear();
    thief.Reset();
    customerCar.Reset();
    for (const auto& child : customerManager->gameObject().Children()) {
        const std::string& name = child->Name();
        if (Contains(name, "_CustomerAgent")) customers.emplace_back(child.get());
        else if (name == "_ActivateThief") thief = child.get();
        else if (name == "_ActivateCarCustomer") customerCar = child.get();
    }
}

void ProgressionData::CreateProgressData() {
    // Clears the results of an earlier build first, so that a return on bad settings leaves empty
    // lists and not stale ones.
    buildErrors_.clear();
    buildWarnings_.clear();
    rootItems_.clear();
    allItems_.clear();
    openWithRoot_.clear();
    tableHasStar_ = false;
    // Handed over before the settings check, so ProgressManager gets the flag even when no chain
    // is built.
    if (auto* progress = GetComponent<ProgressManager>()) progress->activateAll = activateAll;

    if (!CheckSettings()) return;
    GatherCustomers();
    if (!ReadTable()) return;

    // The first row is skipped only if its first cell reads "name" in any letter case; otherwise
    // it is already an unlock step.
    const int startRow = ToLower(TextArray::Trim(progressionArray.GetCell(0, 0))) == "name" ? 1 : 0;
    for (int y = 0; y < progressionArray.GetHeight() && !tableHasStar_; ++y)
        for (int x = 0; x < progressionArray.GetMaxWidth(); ++x)
            if (Contains(progressionArray.GetCell(x, y), "*")) {
                tableHasStar_ = true;
                break;
            }
    // Starts on if there is a star anywhere in the table. CreateProgressBranch turns it off at the
    // first starred name it reaches, and nothing turns it on again during the build.
    autoUnlock = tableHasStar_;

    for (ProgressionDataItem* item : CreateProgressBranch(0, startRow, nullptr)) rootItems_.emplace_back(item);
    // Runs once all lists are complete: Unlock makes a mat that is already paid show its targets
    // straight away.
    if (!rootItems_.empty()) rootItems_.front()->Unlock();
    for (const auto& h : openWithRoot_)
        if (ProgressionDataItem* item = h.Get()) item->Unlock();
}

// Walks down one column and returns the steps it finished. A row joins the list only after its mat
// is built and linked, so a row that fails midway is never the predecessor of another. Each fork
// is built in full before the walk moves to the next row.
std::vector<ProgressionDataItem*> ProgressionData::CreateProgressBranch(int x, int y, ProgressionDataItem* parent) {
    std::vector<ProgressionDataItem*> list;
    const int height = progressionArray.GetHeight();
    std::vector<std::string> lastExtras;  // objects the branch's last built row lists
    int lastRow = -1;

    for (; y < height; ++y) {
        std::vector<std::string> parts = SplitParts(progressionArray.GetCell(x, y));
        std::string name = parts.front();
        if (name.empty()) break;
        // A skipped row does not cut the chain: the next row links to the last step built.
        if (name[0] == '#') continue;
        // Checked after the empty and '#' cases, so a short row that only ends or comments a
        // branch raises no error.
        if (progressionArray.GetRowWidth(y) < progressionArray.GetMaxWidth()) {
            Error("ProgressionData: a short row, " + std::to_string(progressionArray.GetRowWidth(y)) +
                  " cells where the longest row has " + std::to_string(progressionArray.GetMaxWidth()) + " (" +
                  Where(y) + ")");
            break;
        }
        // Switched off before this row's mat is priced, so the starred step itself is not
        // pre-paid. With steps A, B and *C in one column, A and B start paid and C does not.
        if (size_t star = name.find('*'); star != std::string::npos) {
            autoUnlock = false;
            name.erase(star, 1);
        }
        // The bare name goes back into the parts because a "zoomobject" tag directly after it
        // looks up this first part.
        parts.front() = name;

        GameObject* station = FindObject(name);
        if (!station) {
            Missing(name, y);
            // With rows A, B and C and no station B, ignoring it links C to A; otherwise the
            // branch ends after A.
            if (ignoreMissing) continue;
            break;
        }

        auto* item = station->GetComponent<ProgressionDataItem>();
        if (!item) item = station->AddComponent<ProgressionDataItem>();
        // A station may be named on several rows. It keeps one item and is listed once.
        if (std::none_of(allItems_.begin(), allItems_.end(), [&](const auto& h) { return h.Get() == item; }))
            allItems_.emplace_back(item);
        // A cost already set on the station, by the scene or an earlier row, wins over the table's
        // price.
        if (item->cost == -1) {
            const std::string& priceCell = progressionArray.GetCell(x + 1, y);
            int price = 0;  // an empty price cell is a free step
            if (!TextArray::Trim(priceCell).empty() && !TextArray::TryParseInt(priceCell, price)) {
                Error("ProgressionData: the price \"" + TextArray::Trim(priceCell) + "\" of " + name +
                      " is not a whole number (" + Where(y) + ")");
                break;
            }
            item->cost = price;
        }

        // A station that already has a mat keeps it, so naming it twice or building again makes no
        // second copy.
        MatActivateController* mat = item->Mat();
        if (!mat) mat = BuildMat(*station, *item, y);
        if (!mat) break;
        mat->SetMatUnlocked(item->isUnlocked);
        if (item->cost >= 0) mat->SetPrice(item->cost);
        // Must follow SetPrice, since it copies the price: a step of 50 gets a progress of 50,
        // which Unlock later takes as paid in full.
        if (autoUnlock) mat->SetCurrentProgress(mat->GetPrice());
        GameObject& matObject = item->matActivate->gameObject();
        // The mat's creation step runs here, with its final name, and loads its record over these values.
        matObject.SetActive(true);
        // Fetched again because activation runs the mat's own code, which can destroy it.
        mat = item->Mat();
        if (!mat) break;  // the mat removed itself

        std::vector<Handle<GameObject>> extras;
        bool failed = false;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            // Objects are tried before tags, so an object named like a tag is treated as an
            // object. LinkPredecessor tests in the same order, and the two must agree.
            if (GameObject* obj = FindObject(parts[i])) {
                extras.emplace_back(obj);
                continue;
            }
            if (IsTag(parts[i])) continue;
            Missing(parts[i], y);
            if (!ignoreMissing) {
                failed = true;
                break;
            }
        }
        // Holds only this row's own objects for now. When the next row is linked, its
        // LinkPredecessor call puts the station and the next mat in front of them.
        mat->SetObjectToActivateList(extras);
        if (failed) break;

        // The first row of a fork follows the parent it was given; later rows follow the row above
        // them in the branch.
        ProgressionDataItem* predecessor = !list.empty() ? list.back() : parent;
        if (predecessor) {
            LinkPredecessor(*predecessor, *item, x, y, parts);
        } else {
            // A fork opened on the root's first row has no mat before it to show it: it opens with the root.
            std::vector<ProgressionDataItem*> fork = BuildFork(x + 2, y, nullptr);
            if (!fork.empty()) openWithRoot_.emplace_back(fork.front());
        }
        list.push_back(item);
        lastExtras.clear();
        for (const auto& h : extras)
            if (h) lastExtras.push_back(h->Name());
        lastRow = y;
    }

    // However the branch ends, its last mat shows its own station only; what its row lists is never shown.
    if (!list.empty()) {
        ProgressionDataItem* last = list.back();
        if (MatActivateController* mat = last->Mat()) mat->SetObjectToActivateList({Handle<GameObject>(&last->gameObject())});
        if (!lastExtras.empty()) {
            std::string names;
            for (const std::string& n : lastExtras) names += (names.empty() ? "" : ", ") + n;
            Warning("ProgressionData: " + names + " on the last row of a branch will never be shown (" +
                    Where(lastRow) + ")");
        }
    }
    return list;
}

MatActivateController* ProgressionData::BuildMat(GameObject& station, ProgressionDataItem& item, int y) {
    // Workers, cashiers and the next-mart station use the card template; every other station gets
    // the plain mat.
    const bool upgrade = station.GetComponent<PlayerWorkerAgentController>() || station.GetComponent<WorkerCashierController>() ||
                         station.GetComponent<MatNextStore>();
    GameObject* tpl = upgrade ? matUnlockUpgradePrefab.Get() : matActivatePrefab.Get();
    // CheckSettings guarantees the plain template, so null here means that the upgrade one is
    // missing.
    if (!tpl) {
        Error("ProgressionData: no upgrade-mat template (matUnlockUpgradePrefab) for " + station.Name() + " (" +
              Where(y) + ")");
        return nullptr;
    }
    GameObject* matObject = InstantiateInactive(*tpl, transform());
    MatActivateController* mat = matObject ? matObject->GetComponent<MatActivateController>() : nullptr;
    // The item stores its mat as a MasterController, so the template needs that type too. A null
    // mat also casts to null, and this one test covers both failures.
    auto* master = dynamic_cast<MasterController*>(mat);
    if (!master) {
        Error("ProgressionData: the mat template " + tpl->Name() + " is not a station (" + Where(y) + ")");
        if (matObject) ::Destroy(matObject);
        return nullptr;
    }

    if (upgrade) {
        std::string title;
        AssetAddress icon;
        if (auto* worker = station.GetComponent<PlayerWorkerAgentController>()) {
            const std::string workerName = worker->GetWorkerName();
            // The first match in this order wins, and a name that matches none is used as the
            // title unchanged.
            title = Contains(workerName, "Shelver") ? "SHELVER"
                    : Contains(workerName, "Chef")  ? "CHEF"
                    : Contains(workerName, "Farmer") ? "FARMER"
                    : Contains(workerName, "Cleaner") ? "CLEANER"
                                                      : workerName;
            icon = worker->GetWorkerStackIconSprite();
        } else if (station.GetComponent<WorkerCashierController>()) {
            title = "CASHIER";
            icon = cashierIcon;
        } else {
            title = "Next Mart";
            icon = nextMartIcon;
        }
        mat->SetUpgradeCard(title, icon);
        // This fills the mat's first highlight, so a later "zoom" or "zoomobject" tag on it goes
        // to the second.
        mat->SetObjectToHighlight(&station);
    }
    matObject->SetName(station.Name() + "_MatActivate");
    PlaceMat(station, item, *matObject);
    item.matActivate = master;
    return mat;
}

// Tries three sources, each overriding the one before: an offset chosen by name, the store tile's
// highlight point, then a placement marker.
void ProgressionData::PlaceMat(GameObject& station, ProgressionDataItem& item, GameObject& mat) {
    const std::string lower = ToLower(station.Name());
    Vec3 offset = item.matOffset;
    // Stations with "plant" or "worker" in their name keep the offset stored on the item.
    if (lower.starts_with("machine")) offset = {0, 0, -2};
    else if (!Contains(lower, "plant") && !Contains(lower, "worker")) offset = {0, 0, -6};
    item.matOffset = offset;
    // The offset turns and scales with the station. For an unrotated, unscaled station at (10, 0,
    // 5), an offset of (0, 0, -6) puts the mat at (10, 0, -1).
    mat.transform.SetPosition(station.transform.TransformPoint(offset));

    if (auto* tile = station.GetComponent<StoreTileController>()) {
        mat.transform.SetPosition(tile->GetZoomOutHighlightTransform().Position());
        mat.transform.SetLocalScale({1.5f, 1.5f, 1.5f});
    }

    if (GameObject* marker = item.matPos.Get()) {
        mat.transform.SetPosition(marker->transform.Position());
        mat.transform.SetRotation(marker->transform.Rotation());
        Vec3 scale = marker->transform.LossyScale();
        // The marker's scale is in world terms, but the mat's is set relative to its parent. A
        // marker scale of 3 under a parent scale of 2 becomes 1.5. An axis where the parent's
        // scale is zero keeps the marker's value, which avoids a division by zero.
        if (Transform* parent = mat.transform.Parent()) {
            Vec3 p = parent->LossyScale();
            scale = {p.x != 0 ? scale.x / p.x : scale.x, p.y != 0 ? scale.y / p.y : scale.y,
                     p.z != 0 ? scale.z / p.z : scale.z};
        }
        mat.transform.SetLocalScale(scale);
        item.matOffset = marker->transform.Position();
        ::Destroy(marker);
        item.matPos.Reset();
    }
}

// Rewrites what the predecessor's mat shows. If B follows A and its row is tagged "cust", A's list
// becomes A, B_MatActivate, the next customer, then the objects from A's own row.
void ProgressionData::LinkPredecessor(ProgressionDataItem& predecessor, ProgressionDataItem& item, int x, int y,
                                      const std::vector<std::string>& parts) {
    MatActivateController* before = predecessor.Mat();
    MatActivateController* mat = item.Mat();
    if (!before || !mat) return;
    GameObject& matObject = item.matActivate->gameObject();

    std::vector<Handle<GameObject>> shows;
    AddDistinct(shows, &predecessor.gameObject());
    AddDistinct(shows, &matObject);
    // The whole fork is built by this call, before this row's tags are read, so "cust" tags inside
    // it take their customers first. The fork gets the same predecessor, so paying that one opens
    // both paths.
    AddDistinct(shows, FollowBranch(x + 2, y, &predecessor));
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty() || FindObject(parts[i]) || !IsTag(parts[i])) continue;
        const std::string tag = ToLower(parts[i]);
        if (tag == "cust") {
            // Skip customers gone since they were queued, so a tag still brings one when any is left.
            while (!customers.empty() && !customers.front()) customers.pop_front();
            if (!customers.empty()) {
                AddDistinct(shows, customers.front().Get());
                // Each customer is handed out once. The thief and the car stay available, so
                // several rows may show the same one.
                customers.pop_front();
            }
        } else if (tag == "thief") {
            AddDistinct(shows, thief.Get());
        } else if (tag == "car") {
            AddDistinct(shows, customerCar.Get());
        } else if (tag == "zoom") {
            // The highlight goes on the predecessor's mat and points at this row's mat. The first
            // free place is used; once both are taken, the second is replaced.
            if (!before->GetObjectToHighlight()) before->SetObjectToHighlight(&matObject);
            else before->SetSecondObjectToHighlight(&matObject);
        } else if (tag == "zoomobject") {
            // The target is the part just before the tag: in "ShelfA,Sign,zoomobject" it is Sign,
            // and in "ShelfA,zoomobject" it is the station. Unlike "zoom", this sets the highlight
            // on this row's own mat.
            if (GameObject* target = FindObject(parts[i - 1])) {
                if (!mat->GetObjectToHighlight()) mat->SetObjectToHighlight(target);
                else mat->SetSecondObjectToHighlight(target);
            }
        }
    }
    // Read after the fork was built: its first row added to this list too.
    for (const Handle<GameObject>& h : before->GetObjectToActivateList()) AddDistinct(shows, h.Get());
    before->SetObjectToActivateList(std::move(shows));
}

// Null also covers a fork whose first mat has removed itself; AddDistinct then leaves it out.
GameObject* ProgressionData::FollowBranch(int x, int y, ProgressionDataItem* parent) {
    std::vector<ProgressionDataItem*> fork = BuildFork(x, y, parent);
    if (fork.empty() || !fork.front()->matActivate) return nullptr;
    return &fork.front()->matActivate->gameObject();
}

std::vector<ProgressionDataItem*> ProgressionData::BuildFork(int x, int y, ProgressionDataItem* parent) {
    if (!Contains(progressionArray.GetCell(x, y), "-----")) return {};
    // Columns between the marker and the branch may be blank: a marker in column 2 with the next
    // text in column 4 starts the branch at 4. The search only goes right, so nested forks always
    // end at the row's width.
    for (int column = x + 1; column < progressionArray.GetRowWidth(y); ++column) {
        if (TextArray::Trim(progressionArray.GetCell(column, y)).empty()) continue;
        return CreateProgressBranch(column, y, parent);
    }
    Error("ProgressionData: a fork marker with no branch to its right (" + Where(y) + ")");
    return {};
}

// ---------------------------------------------------------------- Editor tools

void ProgressionData::CreateMatActivatePositions() {
    buildErrors_.clear();
    buildWarnings_.clear();
    // Checks only what this tool uses, so markers can be made before the mat templates or the
    // customer manager are assigned.
    if (!matPlaceholderPrefab) {
        Error("ProgressionData: the mat placeholder template (matPlaceholderPrefab) is not assigned.");
        return;
    }
    if (progressionData.Empty()) {
        Error("ProgressionData: CSV not assigned.");
        return;
    }
    if (!ReadTable()) return;
    for (int x = 0; x < progressionArray.GetMaxWidth(); ++x) {
        // Finds branches by their "name" headings and not by following fork markers. A table
        // without a header row, which the build accepts, therefore gets no markers.
        if (ToLower(TextArray::Trim(progressionArray.GetCell(x, 0))) != "name") continue;
        for (int y = 1; y < progressionArray.GetHeight(); ++y) {
            std::string name = SplitParts(progressionArray.GetCell(x, y)).front();
            if (name.empty() || name[0] == '#') continue;
            if (size_t star = name.find('*'); star != std::string::npos) name.erase(star, 1);
            GameObject* station = FindObject(name);
            if (!station) {
                Missing(name, y);
                // Goes on after a missing station whatever ignoreMissing says, since the rows are
                // not linked to each other here.
                continue;
            }
            auto* item = station->GetComponent<ProgressionDataItem>();
            if (!item) item = station->AddComponent<ProgressionDataItem>();
            if (item->cost == -1) item->cost = TextArray::convert_int(progressionArray.GetCell(x + 1, y));
            // A marker already in place is kept, so running the tool again does not undo
            // adjustments made by hand.
            if (item->matPos) continue;
            GameObject* marker = Engine::Current().Instantiate(*matPlaceholderPrefab.Get(), &station->transform);
            marker->SetName(station->Name() + "_MatPos");
            const std::string lower = ToLower(station->Name());
            if (!Contains(lower, "plant") && !Contains(lower, "worker")) {
                Vec3 p = marker->transform.LocalPosition();
                // The default distance applies only when the template leaves z at 0; a depth set
                // in the template is kept.
                if (p.z == 0) marker->transform.SetLocalPosition(p + Vec3{0, 0, -6});
            } else {
                marker->transform.SetLocalRotation(Quat{});
            }
            // Comes last so that a store tile's highlight point replaces the position set above,
            // matching what PlaceMat does for a tile.
            if (auto* tile = station->GetComponent<StoreTileController>()) {
                marker->transform.SetPosition(tile->GetZoomOutHighlightTransform().Position());
                marker->transform.SetLocalScale({1.5f, 1.5f, 1.5f});
            }
            // PlaceMat reads this handle during the build, copies the marker's pose to the mat and
            // destroys the marker.
            item->matPos = marker;
        }
    }
}

void ProgressionData::ClearMatActivatePositions() {
    // Removes only the markers; the items stay on their stations with their costs.
    for (ProgressionDataItem* item : GetComponentsInChildren<ProgressionDataItem>(true)) {
        if (GameObject* marker = item->matPos.Get()) ::Destroy(marker);
        item->matPos.Reset();
    }
}
