#pragma once
// Builds a mart's chain of unlock mats from its progression table at scene start: one mat per station the
// table names, priced, named and placed; each mat's list of what paying it shows (its station, the next
// mat or mats, tagged customers, thief or order car, the objects its row lists) and its camera highlights;
// then the first step is switched on. Sits on the ProgressManager's object, above every station, and
// finds stations by name or path under that object.
//
// Table: rows are unlock steps; each branch takes three columns: the step cell ("name[,object...][,tag...]",
// quoted when it holds commas), the price (a whole number, empty for a free step; negative keeps the mat's
// own price) and a fork marker ("-----" opens a parallel branch at the first non-empty cell to its right;
// on the root's first row the fork opens with the root). Cells are read from each row itself, so a row
// longer than the last line keeps its forks. An optional
// header row has "name" in column 0. An empty step cell ends a branch; a name starting with '#' skips its
// row. Tags: "cust", "thief", "car", "zoom", "zoomobject". While no name so far held a '*' and some cell of
// the table does, new mats start paid in full (a testing aid).
//
// A missing station, a price that is not a whole number or a row shorter than the longest ends the branch
// there (the chain works up to that point) with an error naming the mart, the file line and the text; the
// branch's last mat then shows its own station, as at any branch end. With `ignoreMissing` a missing
// station skips its row and a missing object is left out, with a warning.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/mart/ProgressionDataItem.h"
#include "game/mart/TextArray.h"
#include "platform/core/Engine.h"

class MatActivateController;

class ProgressionData : public Component {
    PLUMBURY_COMPONENT(ProgressionData, Component)
public:
    enum class Mode { EDITOR, GAME };

    // Settings (editor)
    Mode mode = Mode::EDITOR;  // GAME from the start step on
    // A mart declares its table with this component on its ProgressManager object, this field naming a text
    // asset of content/assets.json's "texts" (e.g. "table/Store1": "progression/Store1.csv").
    AssetAddress progressionData;
    // Templates, kept inactive so that a copy runs its creation step only when the builder activates it.
    Handle<GameObject> matActivatePrefab;       // the plain unlock mat
    Handle<GameObject> matUnlockUpgradePrefab;  // the upgrade mat with a card: workers, hired cashiers, the van
    Handle<GameObject> matPlaceholderPrefab;    // the placement marker of the editor tools
    AssetAddress cashierIcon, shelverIcon, cookIcon, farmerIcon, nextMartIcon;  // only cashier and next mart are used
    // CustomerManager: the holder of the customers, thief and order car that tags hand out; the mart's
    // registered one, or the first in the scene, when unset.
    Handle<Component> customerManager;
    bool ignoreMissing = false;
    bool activateAll = false;  // handed to ProgressManager

    // Build state
    TextArray progressionArray;
    std::deque<Handle<GameObject>> customers;  // handed out by "cust" tags in table order
    Handle<GameObject> thief;
    Handle<GameObject> customerCar;
    bool autoUnlock = false;  // new mats start paid in full
    static inline const std::vector<std::string> valid_tags{"cust", "thief", "car", "zoom", "zoomobject"};

    void Fields(FieldVisitor& v) override;

    // Building
    // Builds the chain (the start step does this once). Works on a scene that is not running too, for the
    // offline content check: nothing is then created or started.
    void CreateProgressData();
    // What the last build found wrong, one line each (also logged as errors): bad settings, missing
    // stations and objects (with or without `ignoreMissing`), prices that are not whole numbers, short rows.
    const std::vector<std::string>& BuildErrors() const { return buildErrors_; }
    // Doubtful but accepted content (also logged as warnings): objects listed on a branch's last row, which
    // nothing shows.
    const std::vector<std::string>& BuildWarnings() const { return buildWarnings_; }
    // The root branch's steps in table order, and every station's item the build touched.
    std::vector<ProgressionDataItem*> RootItems() const;
    std::vector<ProgressionDataItem*> AllItems() const;
    // Some cell of the table holds a '*', so some mats start paid.
    bool TableHasPrePaidMark() const { return tableHasStar_; }

    // Editor tools: placement markers from the placeholder template for every station the table names, and
    // their removal.
    void CreateMatActivatePositions();
    void ClearMatActivatePositions();

protected:
    void Start() override;

private:
    // The items of the branch in column x from row y on; `parent` precedes its first row (a fork's).
    std::vector<ProgressionDataItem*> CreateProgressBranch(int x, int y, ProgressionDataItem* parent);
    // The first mat of a fork whose marker is in (x, y), built with `parent`; null without a fork.
    GameObject* FollowBranch(int x, int y, ProgressionDataItem* parent);
    // The items of the fork whose marker is in (x, y); none without a marker (a marker with nothing to its
    // right is an error).
    std::vector<ProgressionDataItem*> BuildFork(int x, int y, ProgressionDataItem* parent);
    // Makes the station's mat; null (logged) when no template fits.
    MatActivateController* BuildMat(GameObject& station, ProgressionDataItem& item, int y);
    void PlaceMat(GameObject& station, ProgressionDataItem& item, GameObject& mat);
    // Paying the predecessor shows its station, this row's mat, a fork's first mat, this row's tagged
    // objects, then what it showed before.
    void LinkPredecessor(ProgressionDataItem& predecessor, ProgressionDataItem& item, int x, int y,
                         const std::vector<std::string>& parts);

    bool ReadTable();
    bool CheckSettings();
    void GatherCustomers();
    Component* FindCustomerManager() const;
    GameObject* FindObject(std::string_view nameOrPath) const;
    static bool IsTag(std::string_view part);
    static std::vector<std::string> SplitParts(std::string_view cell);
    std::string Where(int y) const;  // "<mart>, line <n>"
    void Error(std::string text);
    void Missing(std::string_view name, int y);
    void Warning(std::string text);

    std::vector<Handle<ProgressionDataItem>> rootItems_;
    std::vector<Handle<ProgressionDataItem>> allItems_;
    std::vector<Handle<ProgressionDataItem>> openWithRoot_;  // first steps of forks on the root's first row
    std::vector<std::string> buildErrors_;
    std::vector<std::string> buildWarnings_;
    bool tableHasStar_ = false;
};
PLUMBURY_ENUM_NAMES(ProgressionData::Mode, "EDITOR", "GAME");
