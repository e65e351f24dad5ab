/*
 * Turns a mart's text into a description, finds its faults and lays its unlock chain out as a
 * comma-separated table. Parse comes first: it goes line by line, reports what it cannot read and
 * builds the chain as a tree of steps and forks. Check then compares the kept stations, steps,
 * demands and tasks with one another, while ProgressionTable places the same tree on a grid of
 * rows and column groups. Faults are gathered as messages with line numbers rather than thrown, so
 * one run can report many.
 */
#include "game/mart/MartDescription.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "game/mart/TextArray.h"
#include "platform/core/Text.h"

namespace {
// Parse refuses a kind outside this list. The rules further down compare kinds as plain strings,
// so a new kind must also be considered for the sells and makes tests in Parse and for Produces
// and Sells, or it passes without needing goods.
const std::vector<std::string> kKinds{"plot", "shelf", "fridge", "machine", "pen", "pond", "desk", "van", "worker", "trash"};
// Check gives meaning to cust, thief and car; the zoom tags are only carried through to the
// table's step cell.
const std::vector<std::string> kTags{"cust", "thief", "car", "zoom", "zoomobject"};
const std::vector<std::string> kRoles{"Shelver", "Chef", "Farmer", "Cashier"};

// Words of a line: split at spaces and tabs, a double-quoted word keeps its spaces, '#' at a word's start
// ends the line.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
            // A quote may open in the middle of a word and is itself dropped: text="Put 3" gives
            // the one word text=Put 3. An unclosed quote runs on to the end of the line.
            if (line[i] == '"') quoted = !quoted;
            else word += line[i];
            ++i;
        }
        // Pushed even when empty, so a bare pair of quotes still counts as a word.
        words.push_back(std::move(word));
    }
    return words;
}

// Keeps empty parts and returns at least one part, even for empty text: "a,b" gives a and b, "a,"
// gives a and an empty part. Parse relies on this when it takes the front part of a step without a
// size test.
std::vector<std::string> Split(std::string_view text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t next = text.find(at, start);
        parts.emplace_back(text.substr(start, next == std::string_view::npos ? next : next - start));
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    return parts;
}

// A cell of the table, quoted when it holds a comma.
std::string Cell(const std::string& text) { return text.find(',') == std::string::npos ? text : "\"" + text + "\""; }

bool Number(std::string_view text, int& out) { return TextArray::TryParseInt(text, out); }

// The whole text must be one finite number: "3s" stops after one character and is refused, as are
// "inf" and "nan". stof throws on text without a number or out of range, which the catch turns
// into false. After a false result out may still have been overwritten, so callers must not use
// it.
bool Real(std::string_view text, float& out) {
    try {
        size_t used = 0;
        const std::string s(text);
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Zero is refused, which leaves a station's cycle of 0 free to mean that none was written.
bool Seconds(std::string_view text, float& out) { return Real(text, out) && out > 0; }

// "name=value" words after the statement's first `from` words, into a map; a word without '=' is a fault.
bool Arguments(const std::vector<std::string>& w, size_t from, std::map<std::string, std::string>& out, std::string& bad) {
    // Only the first '=' splits, so a value may contain more of them. A repeated name is refused
    // as well as a word without '='; the scan stops there with the word in bad, and the pairs read
    // before it stay in out.
    for (size_t i = from; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos || out.count(w[i].substr(0, eq))) {
            bad = w[i];
            return false;
        }
        out[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    return true;
}
}  // namespace

MartDescription MartDescription::Parse(std::string_view text, const std::string& file, std::vector<std::string>& faults) {
    MartDescription d;
    d.file = file;
    int lineNumber = 0;
    // Captures lineNumber by reference, so a message names the line being read at the moment of
    // the call.
    auto fault = [&](const std::string& what) { faults.push_back(Format("{0}, line {1}: {2}", file, lineNumber, what)); };
    auto good = [&](std::string_view name, MyObjectType& out) {
        // NumberOfTypes is the enum's count, not a good, so its name is refused even though it
        // belongs to the enum.
        if (EnumParse(name, out) && out != MyObjectType::NumberOfTypes) return true;
        fault("unknown good " + std::string(name));
        return false;
    };
    // Where the next step goes: the root, or the innermost open fork.
    std::vector<std::vector<Step>*> lists{&d.chain};

    size_t start = 0;
    // The test is <= so that empty text still gives one empty line. The last line ends at
    // text.size(), which sets start one past it and stops the loop: "a\nb" has size 3, and start
    // goes 0, 2, 4.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string> w = Words(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (w.empty()) continue;
        const std::string& key = w[0];
        // Sets the line before testing the value, so a later fault in Check can point at the
        // statement. A line of 0 therefore means that the statement was absent.
        auto intArg = [&](int& out, int& line) {
            line = lineNumber;
            if (w.size() != 2 || !Number(w[1], out) || out < 0) fault(key + " takes one whole number");
        };
        if (key == "mart") {
            d.sceneLine = lineNumber;
            if (w.size() != 2) fault("mart takes the scene's name");
            else d.scene = w[1];
        } else if (key == "cash") {
            intArg(d.cash, d.cashLine);
        } else if (key == "customers") {
            intArg(d.customers, d.customersLine);
        } else if (key == "goods") {
            d.goodsLine = lineNumber;
            for (size_t i = 1; i < w.size(); ++i)
                if (MyObjectType t; good(w[i], t)) d.goods.push_back(t);
        } else if (key == "demands") {
            for (size_t i = 1; i < w.size(); ++i) {
                // With no '=' the position is npos: substr then yields the whole word as the name,
                // and the test below reports it before the name is compared.
                const size_t eq = w[i].find('=');
                int value = 0;
                const std::string name = w[i].substr(0, eq);
                if (eq == std::string::npos || !Number(w[i].substr(eq + 1), value) || value < 0) {
                    fault("demands takes basic=N and procedural=N, not " + w[i]);
                } else if (name == "basic") {
                    d.basicDemandUpToIndex = value;
                } else if (name == "procedural") {
                    d.startProceduralFromIndex = value;
                } else {
                    fault("demands takes basic=N and procedural=N, not " + w[i]);
                }
            }
        } else if (key == "station") {
            if (w.size() < 3) {
                fault("station takes a name and a kind");
                continue;
            }
            Station s;
            s.line = lineNumber;
            s.name = w[1];
            s.kind = w[2];
            // An unknown kind ends the statement here, since the arguments it needs cannot be
            // judged without it.
            if (std::find(kKinds.begin(), kKinds.end(), s.kind) == kKinds.end()) {
                fault("unknown station kind " + s.kind + " of " + s.name);
                continue;
            }
            // Cleared by a fault instead of leaving the loop, so the remaining arguments of the
            // line are still checked. A station with a fault is not stored, and steps naming it
            // will then be reported as unknown by Check.
            bool ok = true;
            for (size_t i = 3; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                const std::string name = w[i].substr(0, eq);
                const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
                if (name == "good") {
                    MyObjectType t;
                    if (good(value, t)) s.good = t;
                    else ok = false;
                } else if (name == "out") {
                    MyObjectType t;
                    if (good(value, t)) s.output = t;
                    else ok = false;
                } else if (name == "in") {
                    for (const std::string& part : Split(value, ','))
                        if (MyObjectType t; good(part, t)) s.inputs.push_back(t);
                        else ok = false;
                } else if (name == "name") {
                    s.title = value;
                } else if (name == "role") {
                    s.role = value;
                } else if (name == "serves") {
                    for (const std::string& part : Split(value, ','))
                        if (MyObjectType t; good(part, t)) s.serves.push_back(t);
                        else ok = false;
                } else if (name == "desk") {
                    s.desk = value;
                } else if (name == "cycle") {
                    if (!Seconds(value, s.cycle)) {
                        fault("the cycle of " + s.name + " is not a number of seconds: " + value);
                        ok = false;
                    }
                } else {
                    fault("unknown argument " + w[i] + " of " + s.name);
                    ok = false;
                }
            }
            const bool sells = s.kind == "plot" || s.kind == "shelf" || s.kind == "fridge";
            const bool makes = s.kind == "machine" || s.kind == "pen" || s.kind == "pond";
            // The ok test avoids a second message: after good=Tomatto the unknown good has been
            // reported, and saying that good= is missing would mislead.
            if (sells && !s.good && ok) {
                fault("the " + s.kind + " " + s.name + " needs good=");
                ok = false;
            }
            if (makes && ok && (s.inputs.empty() || !s.output)) {
                fault("the " + s.kind + " " + s.name + " needs in= and out=");
                ok = false;
            }
            if (makes && s.inputs.size() > 4) {
                fault("the " + s.kind + " " + s.name + " takes at most four inputs");
                ok = false;
            }
            // One chain, so a worker gets at most one of these messages: a missing role, then an
            // unknown one, then what that role needs, a desk for a Cashier and serves= for the
            // others.
            if (s.kind == "worker" && s.role.empty()) {
                fault("the worker " + s.name + " needs role=");
                ok = false;
            } else if (s.kind == "worker" && std::find(kRoles.begin(), kRoles.end(), s.role) == kRoles.end()) {
                fault("unknown role " + s.role + " of " + s.name);
                ok = false;
            } else if (s.kind == "worker" && s.role == "Cashier" && s.desk.empty()) {
                fault("the hired cashier " + s.name + " needs desk=");
                ok = false;
            } else if (s.kind == "worker" && s.role != "Cashier" && s.serves.empty() && ok) {
                fault("the worker " + s.name + " needs serves=");
                ok = false;
            }
            // Names must be unique because steps, desks and tasks refer to stations by name and
            // FindStation returns the first match. The earlier station is the one kept.
            if (d.FindStation(s.name)) {
                fault("a second station named " + s.name);
                ok = false;
            }
            if (ok) d.stations.push_back(std::move(s));
        } else if (key == "step") {
            if (w.size() < 3) {
                fault("step takes a station and a price");
                continue;
            }
            Step step;
            step.line = lineNumber;
            // "Shelf_Tomato,Sign" gives the station Shelf_Tomato and one object, Sign.
            std::vector<std::string> parts = Split(w[1], ',');
            step.station = parts.front();
            step.objects.assign(parts.begin() + 1, parts.end());
            // A "-" skips the number test and leaves the price at its default of 0, the same as
            // writing 0.
            if (w[2] != "-" && (!Number(w[2], step.price) || step.price < 0)) {
                fault("the price " + w[2] + " of " + step.station + " is not a whole number");
                continue;
            }
            for (size_t i = 3; i < w.size(); ++i) {
                // An unknown tag costs only the tag; the step stays in the chain.
                if (std::find(kTags.begin(), kTags.end(), w[i]) == kTags.end()) {
                    fault("unknown tag " + w[i] + " of " + step.station);
                    continue;
                }
                step.tags.push_back(w[i]);
            }
            lists.back()->push_back(std::move(step));
        } else if (key == "fork") {
            if (lists.back()->empty()) {
                fault("a fork needs a step above it to open on");
                continue;
            }
            // The fork belongs to the latest step of the innermost open list. Its empty list goes
            // on top of the stack, so the steps that follow land there until "end" pops it.
            auto& forks = lists.back()->back().forks;
            forks.emplace_back();
            lists.push_back(&forks.back());
        } else if (key == "end") {
            // The root at the bottom of the stack is never popped, so lists.back() is valid
            // throughout the loop.
            if (lists.size() == 1) fault("an end without a fork");
            else lists.pop_back();
        } else if (key == "demand") {
            Demand demand;
            demand.line = lineNumber;
            for (size_t i = 1; i < w.size(); ++i) {
                // "Tomato:2" gives Tomato with a count of 2, and a plain "Wheat" keeps the count
                // of 1.
                const size_t colon = w[i].find(':');
                int count = 1;
                if (colon != std::string::npos && (!Number(w[i].substr(colon + 1), count) || count < 1)) {
                    fault("the count of " + w[i] + " is not a whole number above 0");
                    continue;
                }
                // Good and count are pushed together, and only for a known good, so that goods[i]
                // and counts[i] keep describing the same entry.
                if (MyObjectType t; good(w[i].substr(0, colon), t)) {
                    demand.goods.push_back(t);
                    demand.counts.push_back(count);
                }
            }
            if (demand.goods.empty()) fault("a demand without goods");
            else d.demands.push_back(std::move(demand));
        } else if (key == "thief") {
            std::map<std::string, std::string> args;
            std::string bad;
            Thief thief;
            thief.line = lineNumber;
            // The order of these tests matters: the number and names of the arguments are settled
            // before args is indexed, because operator[] would quietly add a missing name. The
            // statement is stored only when the whole chain passes, and a second one leaves the
            // first in place.
            if (d.thief) fault("a second thief statement");
            else if (!Arguments(w, 1, args, bad) || args.size() != 2 || !args.count("timer") || !args.count("chance"))
                fault("thief takes timer=<seconds> and chance=<0 to 1>" + (bad.empty() ? "" : ", not " + bad));
            else if (!Seconds(args["timer"], thief.timer))
                fault("the thief timer is not a number of seconds: " + args["timer"]);
            else if (!Real(args["chance"], thief.chance) || thief.chance < 0 || thief.chance >= 1)
                fault("the thief chance is not a number from 0 up to 1: " + args["chance"]);
            else d.thief = thief;
        } else if (key == "car") {
            std::map<std::string, std::string> args;
            std::string bad;
            Car car;
            car.line = lineNumber;
            if (d.car) fault("a second car statement");
            else if (!Arguments(w, 1, args, bad) || args.size() != 1 || !args.count("timer"))
                fault("car takes timer=<seconds>-<seconds>" + (bad.empty() ? "" : ", not " + bad));
            else if (const std::vector<std::string> r = Split(args["timer"], '-');
                     r.size() != 2 || !Seconds(r[0], car.timerMin) || !Seconds(r[1], car.timerMax) || car.timerMin > car.timerMax)
                fault("the car timer is not a range of seconds, shortest first: " + args["timer"]);
            else d.car = car;
        } else if (key == "task") {
            std::map<std::string, std::string> args;
            std::string bad;
            Task task;
            task.line = lineNumber;
            // The size test comes first so that w[1] is not read on a line that is too short.
            if (w.size() < 3 || !EnumParse(w[1], task.action)) {
                fault("task takes an action and the station it points at" + (w.size() > 1 ? ", not " + w[1] : ""));
                continue;
            }
            // An empty focus stands for no target, and Check skips the station lookup for it.
            task.focus = w[2] == "-" ? "" : w[2];
            if (!Arguments(w, 3, args, bad)) {
                fault("unknown argument " + bad + " of the task on " + w[2]);
                continue;
            }
            if (!args.count("event") || args["event"].empty() || !args.count("text") || args["text"].empty()) {
                fault("the task on " + w[2] + " needs event= and text=");
                continue;
            }
            task.event = args["event"];
            task.text = args["text"];
            if (args.count("count") && (!Number(args["count"], task.count) || task.count < 0)) {
                fault("the count of the task on " + w[2] + " is not a whole number: " + args["count"]);
                continue;
            }
            // Names beyond the three known ones are reported, but the task is still kept.
            for (const auto& [name, value] : args)
                if (name != "event" && name != "text" && name != "count") fault("unknown argument " + name + " of the task on " + w[2]);
            d.tasks.push_back(std::move(task));
        } else {
            fault("unknown statement " + key);
        }
    }
    // Reported once, on the last line read, however many forks are open. Their steps are already
    // in the tree and stay there.
    if (lists.size() > 1) fault("a fork without its end");
    if (d.scene.empty()) {
        lineNumber = 1;
        fault("no mart statement naming the scene");
    }
    return d;
}

// The result points into stations, so it lasts only until that vector changes; null when no name
// matches.
const MartDescription::Station* MartDescription::FindStation(std::string_view name) const {
    for (const Station& s : stations)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<const MartDescription::Step*> MartDescription::AllSteps() const {
    std::vector<const Step*> out;
    // A std::function, because a lambda held in auto could not call itself by name here. For A
    // with a fork of B and C, followed by D, the order is A, B, C, D. The pointers lead into chain
    // and last as long as it is left unchanged.
    std::function<void(const std::vector<Step>&)> walk = [&](const std::vector<Step>& list) {
        for (const Step& s : list) {
            out.push_back(&s);
            for (const auto& fork : s.forks) walk(fork);
        }
    };
    walk(chain);
    return out;
}

int MartDescription::CustTags() const { return TagCount("cust"); }

int MartDescription::TagCount(std::string_view tag) const {
    int n = 0;
    // Counts occurrences rather than steps: a step that carries cust twice adds 2.
    for (const Step* s : AllSteps()) n += static_cast<int>(std::count(s->tags.begin(), s->tags.end(), tag));
    return n;
}

bool MartDescription::HasWorkers() const {
    return std::any_of(stations.begin(), stations.end(), [](const Station& s) { return s.kind == "worker"; });
}

// Changes nothing in the description and runs through all its rules instead of stopping at the
// first fault. It sees only what Parse kept, so a statement dropped there can lead to further
// messages here.
std::vector<std::string> MartDescription::Check() const {
    std::vector<std::string> faults;
    auto at = [&](int line, const std::string& what) { faults.push_back(Format("{0}, line {1}: {2}", file, line, what)); };

    // Every name the chain gives is a described station, stepped once.
    std::map<std::string, int> stepped;
    for (const Step* step : AllSteps()) {
        if (!FindStation(step->station)) at(step->line, "unknown station " + step->station);
        else if (auto it = stepped.find(step->station); it != stepped.end())
            at(step->line, Format("{0} is stepped a second time (first on line {1})", step->station, it->second));
        else stepped[step->station] = step->line;
        // Objects must be described stations but are not marked as stepped: a station that appears
        // only as an object is still reported as never unlocked.
        for (const std::string& obj : step->objects)
            if (!FindStation(obj)) at(step->line, "unknown object " + obj + " on the step of " + step->station);
    }
    for (const Station& s : stations)
        if (s.kind != "trash" && !stepped.count(s.name)) at(s.line, "the station " + s.name + " is never unlocked by the chain");

    // Every good sold has a shelf and a producer, and so has, for a producer, every input down its chain.
    std::vector<std::pair<MyObjectType, int>> sold;  // with the line that asks for it
    // Each good is listed once, with the line that asked for it first. The goods statement is
    // added before the shelves and the demands, so its line wins when several ask for the same
    // good.
    auto addSold = [&](MyObjectType t, int line) {
        if (std::none_of(sold.begin(), sold.end(), [&](const auto& p) { return p.first == t; })) sold.push_back({t, line});
    };
    for (MyObjectType t : goods) addSold(t, goodsLine);
    for (const Station& s : stations)
        if (s.Sells(*s.good)) addSold(*s.good, s.line);
    for (const Demand& demand : demands)
        for (MyObjectType t : demand.goods) addSold(t, demand.line);
    auto producer = [&](MyObjectType t) -> const Station* {
        for (const Station& s : stations)
            if (s.Produces(t)) return &s;
        return nullptr;
    };
    for (const auto& [t, line] : sold) {
        if (std::none_of(stations.begin(), stations.end(), [&](const Station& s) { return s.Sells(t); }))
            at(line, std::string("no shelf sells ") + EnumName(t));
        if (!producer(t)) at(line, std::string("nothing produces ") + EnumName(t));
    }
    // Looking at the direct inputs of each station covers whole production chains without
    // recursion: if bread needs flour and flour needs wheat, the flour is checked at the bread's
    // station and the wheat at the flour's.
    for (const Station& s : stations)
        for (MyObjectType in : s.inputs)
            if (!producer(in)) at(s.line, std::string("nothing produces ") + EnumName(in) + ", the input of " + s.name);

    // The first price is paid with the cash on the floor; the van ends the root.
    if (chain.empty()) {
        at(sceneLine, "the mart " + scene + " has no unlock step");
    } else {
        const Step& first = chain.front();
        // A step priced "-" or 0 fails here when it comes first. With cash 30, a first price of 30
        // passes and 31 is reported by the next test.
        if (first.price < 1)
            at(first.line, Format("the first price {0} of {1} would open the mart with its first step paid", first.price,
                                  first.station));
        else if (first.price > cash)
            at(first.line, Format("the first price {0} of {1} is above the initial cash {2}", first.price, first.station,
                                  cash));
    }
    // The first van described is the one that the rules below judge; later ones are only reported.
    const Station* van = nullptr;
    for (const Station& s : stations)
        if (s.kind == "van") {
            if (van) at(s.line, "a second van " + s.name);
            else van = &s;
        }
    if (!van) {
        // Nothing in the text can be pointed at for a missing van, so the mart statement's line is
        // used.
        at(sceneLine, "the mart " + scene + " has no van to the next mart");
    } else if (!chain.empty() && chain.back().station != van->name) {
        // Prefers the line of the step that unlocks the van and falls back to the van's own line
        // if no step does. Only the last step of the root counts, so a van at the end of a fork is
        // a fault.
        int line = van->line;
        for (const Step* step : AllSteps())
            if (step->station == van->name) line = step->line;
        at(line, "the van " + van->name + " is not the last step of the chain");
    }

    if (CustTags() > customers)
        at(customersLine ? customersLine : sceneLine,
           Format("{0} customers for {1} cust tags in the chain of {2}", customers, CustTags(), scene));
    if (demands.empty()) at(sceneLine, "the mart " + scene + " has no scripted demand");

    // Workers serve what the mart makes and sells; a hired cashier has a desk of its own.
    std::map<std::string, std::string> cashierOf;  // desk -> hired cashier
    for (const Station& s : stations) {
        if (s.kind != "worker") continue;
        for (MyObjectType t : s.serves) {
            const bool made = producer(t) != nullptr;
            const bool shelved = std::any_of(stations.begin(), stations.end(), [&](const Station& o) { return o.Sells(t); });
            // True when a station makes this good out of inputs. A Chef may serve FlourBag if a
            // mill takes Wheat to make it, but not Wheat that comes only from a plot without
            // inputs. A Shelver needs a shelf or fridge for the good instead.
            const bool fed = std::any_of(stations.begin(), stations.end(), [&](const Station& o) { return o.Produces(t) && !o.inputs.empty(); });
            if (!made || (s.role == "Shelver" && !shelved) || ((s.role == "Chef" || s.role == "Farmer") && !fed))
                at(s.line, std::string("the worker ") + s.name + " serves " + EnumName(t) + ", which no station of its kind needs");
        }
        if (s.role != "Cashier") continue;
        const Station* desk = FindStation(s.desk);
        // emplace does not replace an existing entry, so it->second is still the cashier who came
        // first and can be named in the message.
        if (!desk || desk->kind != "desk") at(s.line, "the hired cashier " + s.name + " has no desk " + s.desk);
        else if (auto [it, fresh] = cashierOf.emplace(s.desk, s.name); !fresh)
            at(s.line, "the desk " + s.desk + " has a hired cashier already (" + it->second + ")");
    }

    // Thieves and the car are switched on by a tag of the chain, and need their statement.
    for (const auto& [tag, there, line] : {std::tuple{"thief", thief.has_value(), thief ? thief->line : 0},
                                           std::tuple{"car", car.has_value(), car ? car->line : 0}}) {
        const int tags = TagCount(tag);
        if (tags > 0 && !there) at(sceneLine, Format("a {0} tag in the chain of {1} without a {0} statement", tag, scene));
        if (there && tags == 0) at(line, Format("the {0} of {1} is never switched on: no step has the {0} tag", tag, scene));
        if (tags > 1) at(sceneLine, Format("{0} {1} tags in the chain of {2}; one switches it on", tags, tag, scene));
    }
    if (thief && std::none_of(stations.begin(), stations.end(), [](const Station& s) { return s.kind == "desk"; }))
        at(thief->line, "thieves in " + scene + " without a cashier desk to steal from");

    // Tasks point at stations of the mart (or the character) and count events of their own.
    std::map<std::string, int> events;
    for (const Task& task : tasks) {
        if (!task.focus.empty() && task.focus != "player" && !FindStation(task.focus))
            at(task.line, "the task " + task.event + " points at an unknown station " + task.focus);
        // Compares with earlier tasks only, so the first use of an event passes and each later one
        // names the first one's line.
        if (auto [it, fresh] = events.emplace(task.event, task.line); !fresh)
            at(task.line, Format("the task event {0} is used a second time (first on line {1})", task.event, it->second));
    }
    return faults;
}

// Works in two passes: place fills the grid, then the grid is printed. For A at 5 with a fork of B
// at 20, followed by C at 7, A and C take rows 0 and 1 of group 0 and B takes row 0 of group 1.
// The lines are "name,cost,fork,name,cost,fork", "A,5,-----,B,20," and "C,7,,,,".
std::string MartDescription::ProgressionTable(std::vector<std::string>& faults) const {
    const MartDescription& mart = *this;
    // Grid of branch groups: cells[row][group] = {step cell, price, fork marker}.
    struct Group {
        std::string step, price, fork;
        bool used = false;
        bool ends = false;  // the empty cell that ends the branch above it: nothing may go there
    };
    std::vector<std::vector<Group>> grid;
    // Grows the grid to reach the cell. Growth can move the cells, so a returned reference must
    // not be held across another call; the code below fetches the cell again each time.
    auto at = [&](size_t row, size_t group) -> Group& {
        if (grid.size() <= row) grid.resize(row + 1);
        if (grid[row].size() <= group) grid[row].resize(group + 1);
        return grid[row][group];
    };
    // Neither of these two tests grows the grid, and a cell outside it counts as free. used means
    // that a step is printed there; taken also covers the blank cell that ends a branch.
    auto used = [&](size_t row, size_t group) { return row < grid.size() && group < grid[row].size() && grid[row][group].used; };
    auto taken = [&](size_t row, size_t group) { return used(row, group) || (row < grid.size() && group < grid[row].size() && grid[row][group].ends); };

    std::function<void(const std::vector<Step>&, size_t, size_t)> place = [&](const std::vector<Step>& list, size_t row0,
                                                                             size_t group) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Step& step = list[i];
            const size_t row = row0 + i;
            std::string cell = step.station;
            for (const std::string& o : step.objects) cell += "," + o;
            for (const std::string& t : step.tags) cell += "," + t;
            Group& g = at(row, group);
            g.step = Cell(cell);
            g.price = std::to_string(step.price);
            g.used = true;
        }
        // The root needs no such cell: a fork looks for room only to the right of its own group,
        // so nothing else can enter group 0.
        if (group > 0) at(row0 + list.size(), group).ends = true;
        // Forks after the branch's own rows, so that a fork never takes a cell its parent needs.
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t row = row0 + i;
            for (const auto& fork : list[i].forks) {
                if (fork.empty()) continue;
                // With two forks on a step neither is laid out, and the break keeps the fault to
                // one message.
                if (list[i].forks.size() > 1 || !at(row, group).fork.empty()) {
                    faults.push_back(Format("{0}, line {1}: a step opens one fork at most ({2})", mart.file, list[i].line,
                                            list[i].station));
                    break;
                }
                // The first group to the right that is free for the fork's rows and the row after (where it
                // ends), with nothing between it and the marker on the opening row.
                size_t g = group + 1;
                // The search ends because groups beyond the grid's width are free. A fork of two
                // steps opening on row 3 needs rows 3, 4 and 5.
                for (;; ++g) {
                    bool free = true;
                    for (size_t r = row; r <= row + fork.size() && free; ++r) free = !taken(r, g);
                    if (free) break;
                }
                bool between = false;
                // Tests used and not taken, since an ending cell prints blank and does not come
                // between. Take A with a fork of only B, then D with a fork of E: B's ending cell
                // on D's row pushes E to group 2, which is fine. Had A's fork held B and C, C
                // would stand on D's row, and E's fork is a fault.
                for (size_t k = group + 1; k < g; ++k) between = between || used(row, k);
                if (between) {
                    faults.push_back(Format("{0}, line {1}: no free columns for the fork of {2}", mart.file, list[i].line,
                                            list[i].station));
                    // The fork's steps, and the forks inside it, are left out of the table; the
                    // rest is still placed.
                    continue;
                }
                at(row, group).fork = "-----";
                // Places the whole fork, with its own forks, before the parent's next one, so
                // earlier forks get the nearer columns.
                place(fork, row, g);
            }
        }
    };
    place(mart.chain, 0, 0);

    // Starts at 1 so that an empty chain still gives the heading of one group.
    size_t groups = 1;
    for (const auto& row : grid) groups = std::max(groups, row.size());
    std::ostringstream out;
    for (size_t g = 0; g < groups; ++g) out << (g ? "," : "") << "name,cost,fork";
    out << "\n";
    for (const auto& row : grid) {
        for (size_t g = 0; g < groups; ++g) {
            // Rows differ in length because at widens only the row it touches; the blank group
            // pads them to the same number of columns. Its price is empty text, while a free step
            // prints 0.
            const Group empty;
            const Group& cell = g < row.size() ? row[g] : empty;
            out << (g ? "," : "") << cell.step << "," << cell.price << "," << cell.fork;
        }
        out << "\n";
    }
    return out.str();
}

