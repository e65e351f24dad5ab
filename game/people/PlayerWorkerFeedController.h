#pragma once
// A hired worker that feeds factories instead of shelves: base of the chef (machines) and the farmer (animal
// pens). Of every input of every factory it serves, it brings the one filled least, from a source factory's
// output mat to that factory's input mat; a request for help from a served factory comes first when it can
// be met. Walking, carrying, the trash bin, resting, pausing, levels and boosts are the shelf worker's.

#include <vector>

#include "game/people/PlayerWorkerAgentController.h"

class PlayerWorkerFeedController : public PlayerWorkerAgentController {
    PLUMBURY_COMPONENT(PlayerWorkerFeedController, PlayerWorkerAgentController)
public:
    // Editor-set: the factories fed; found from the responsible goods when empty.
    std::vector<Handle<FactoryController>> factoryDropOffList;

    // State
    Handle<FactoryController> factoryToDropOff;  // the factory being fed
    MyObjectType dropOffObjectType = MyObjectType::NumberOfTypes;  // the input being brought

    void Fields(FieldVisitor& v) override;

    // The factory to feed next, with dropOffObjectType set to the input it gets; null when every input
    // that some source can fill is full.
    FactoryController* PrioritiseBasedOnDropOffFactory();
    // The first unlocked served factory whose output is `type`, or null.
    FactoryController* FindDropOffFactoryForOutputObject(MyObjectType type);
    // Every input good of a factory, full or not.
    static std::vector<MyObjectType> InputTypesOf(FactoryController& factory);

    // PlayerWorkerAgentController
    void CheckOnFactorySourceAndDropOffList() override;
    void AssignResponsibilitiesToDropOffPlaces() override;
    void NewPickUpLogic() override;
    bool DonePickingUp() override;
    bool IsDropOffFull() override { return true; }
    bool ShouldWorkerWait() override;
    Transform* GetDropOffPlace() override;

protected:
    // The kind of factory fed: Machine for the chef, Animal for the farmer.
    virtual FactoryType FedFactoryType() const = 0;
    // The chef's walks spread around their target like the shelf worker's; the farmer walks straight.
    virtual bool SpreadsWalks() const = 0;

private:
    // A served factory that takes `type` and has room for it, with a source that can give it; null when the
    // request cannot be met now.
    FactoryController* FactoryForHelpRequest(MyObjectType type);
    // A source of `type` worth the walk: it has goods or is making them.
    FactoryController* UsableSourceFor(MyObjectType type);
};
