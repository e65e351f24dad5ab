#pragma once
// A mart as its designer writes it (content/marts/<scene>.mart): the goods it sells, its stations with their
// kinds and arguments, the unlock chain with prices, forks and tags, its customers, its scripted demands and
// the cash lying on the floor at the start. The mart generator lays it out into the mart's scene and
// progression table; the content check reads it to tell the designer what is wrong, by line.
//
// One statement a line; '#' starts a comment; words are split at spaces, a double-quoted word keeps its
// spaces.
//   mart Store1                      the scene
//   cash 30                          initial cash piles, one unit each
//   customers 8                      placed customers, handed out by the chain's "cust" tags
//   goods Tomato Wheat Egg           what the mart sells
//   demands basic=4 procedural=20    the director's first help entries and the start of its random tail
//   station Plant_Tomato_1 plot good=Tomato [cycle=3]
//   station Shelf_Tomato shelf good=Tomato            (also fridge)
//   station Machine_Mill machine in=Wheat out=FlourBag [name="Flour Mill"] [cycle=2]
//   station Pen_Chicken pen in=Wheat out=Egg [name="Chicken Pen"]      (also pond)
//   station Cashier_1 desk
//   station NextMartVan van
//   station Worker_Shelver_1 worker role=Shelver serves=Tomato,Wheat   (also Chef, Farmer: the goods they
//                                    keep coming; a trash bin is placed once a mart has workers)
//   station Worker_Cashier_1 worker role=Cashier desk=Cashier_1        a hired cashier and its desk
//   step Plant_Tomato_1 5 [tag...]   an unlock step: the station (with ",object" for objects shown with
//   fork                             it), its price (empty: "-" for a free step) and tags; a fork opens on
//     step Plant_Tomato_2 20         the step above it and runs until its "end"
//   end
//   demand Tomato:2 Wheat:1          a scripted customer demand, in order
//   thief timer=300 chance=0.5       thieves, switched on by the chain's "thief" tag: seconds between two
//                                    looks at the desks, and the draw a desk must beat to get one
//   car timer=90-180                 the order car, switched on by the "car" tag: seconds it waits between
//                                    two orders, drawn once a visit
//   task DropOffToShelf Shelf_Tomato count=3 event=TutorialStockTomato text="Put 3 tomatoes on the shelf"
//                                    a tutorial task, in order: its action, the station it points at
//                                    ("player" for the character, "-" for none), steps, event and banner text

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/stations/TaskAction.h"

struct MartDescription {
    struct Station {
        int line = 0;
        std::string name;
        std::string kind;  // plot, shelf, fridge, machine, pen, pond, desk, van, worker, trash
        std::optional<MyObjectType> good;  // plot, shelf, fridge
        std::vector<MyObjectType> inputs;  // machine, pen, pond
        std::optional<MyObjectType> output;
        std::string title;  // the factory's name
        std::string role;   // a worker's: Shelver, Chef, Farmer, Cashier
        std::vector<MyObjectType> serves;  // a shelver's, chef's or farmer's goods
        std::string desk;   // a hired cashier's
        float cycle = 0;    // seconds; 0 keeps the template's
        bool Produces(MyObjectType t) const { return kind == "plot" ? good == t : output == t; }
        bool Sells(MyObjectType t) const { return (kind == "shelf" || kind == "fridge") && good == t; }
    };
    struct Step {
        int line = 0;
        std::string station;
        std::vector<std::string> objects;
        int price = 0;
        std::vector<std::string> tags;
        std::vector<std::vector<Step>> forks;  // opened on this step, each its own list of steps
    };
    struct Task {
        int line = 0;
        TaskAction action = TaskAction::CompletingMatActivate;
        std::string focus;  // a station, "player", or empty
        int count = 0;
        std::string event;
        std::string text;
    };
    struct Thief {
        int line = 0;
        float timer = 0;   // seconds
        float chance = 0;  // in [0, 1)
    };
    struct Car {
        int line = 0;
        float timerMin = 0, timerMax = 0;  // seconds
    };
    struct Demand {
        int line = 0;
        std::vector<MyObjectType> goods;
        std::vector<int> counts;
    };

    std::string file;  // for messages: "Store1.mart"
    std::string scene;
    int sceneLine = 0;
    int cash = 0;
    int cashLine = 0;
    int customers = 0;
    int customersLine = 0;
    std::vector<MyObjectType> goods;
    int goodsLine = 0;
    int basicDemandUpToIndex = 1;
    int startProceduralFromIndex = 0;
    std::vector<Station> stations;
    std::vector<Step> chain;  // the root branch
    std::vector<Demand> demands;
    std::optional<Thief> thief;
    std::optional<Car> car;
    std::vector<Task> tasks;

    // Reading: the faults of the text, each "<file>, line <n>: <what> <name>"; statements that read are kept.
    static MartDescription Parse(std::string_view text, const std::string& file, std::vector<std::string>& faults);

    // The mart's own faults, each naming the file, the line and the name: a station the chain or a row
    // names that is not described, a station stepped twice or never, a sold or demanded good without a
    // producer (or whose inputs have none) or without a shelf, a first price above the initial cash or 0,
    // no van or a van that is not the root's last step, fewer customers than "cust" tags; a worker serving
    // goods nothing makes or no shelf sells, a hired cashier without its desk or two for one desk; a "thief"
    // or "car" tag without its statement, or the statement without its tag; a task pointing at no station,
    // or an event two tasks share.
    std::vector<std::string> Check() const;

    // The chain as the progression table the chain builder reads: a branch per three columns, each fork in
    // the first columns to the right of its marker that are free for its rows and the cell that ends it;
    // rectangular, LF line ends. A fork that cannot be placed so is a fault naming its step's line.
    std::string ProgressionTable(std::vector<std::string>& faults) const;

    const Station* FindStation(std::string_view name) const;
    // Every step in table order: the root's, each followed by the forks it opens.
    std::vector<const Step*> AllSteps() const;
    int CustTags() const;
    int TagCount(std::string_view tag) const;
    bool HasWorkers() const;
};
