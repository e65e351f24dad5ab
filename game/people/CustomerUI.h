#pragma once
// The speech bubble over a shopper on a world-space canvas: one cell per demand entry (the good's icon and a
// "{0}/{1}" progress text) and a face icon that turns to the cashier once the basket is full and to a happy
// face on payment. The order car's bubble is the same (CarUI).

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// One cell of the bubble.
class DemandHolder : public Component {
    PLUMBURY_COMPONENT(DemandHolder, Component)
public:
    Handle<Label> requirementTMP;
    std::vector<Handle<Image>> objectIconList;  // the first is the good's icon

    void Fields(FieldVisitor& v) override;

    void SetObjectFor(MyObjectType type);
    void UpdateDemand(const std::string& text);
};

class CustomerUI : public Component {
    PLUMBURY_COMPONENT(CustomerUI, Component)
public:
    // Editor-set
    Handle<GameObject> demandHolderPrefab;      // the cell template (a DemandHolder)
    Handle<GameObject> demandHolderTransform;   // parent of the cells
    Handle<GameObject> customerCommHolder;      // holds the face icon
    Handle<Image> customerCommunicationIcon;
    AssetAddress happyIcon;
    AssetAddress cashierIcon;

    std::vector<MyObjectType> objectList;  // cleared only
    std::vector<Handle<DemandHolder>> demandHolderList;
    Handle<DemandHolder> _demandHolderTemp;

    void Fields(FieldVisitor& v) override;

    // One shown cell per entry, reusing the cells made before; cells past the demand stay as they are.
    virtual void CreateDemandFor(const std::vector<MyObjectType>& objectTypeList);
    void TurnOffIndex(int index);
    void TurnOnIndex(int index);
    void UpdateDemand(int inputIndex, const std::string& inputText);
    void TurnOnCashier();
    void TurnOnHappyFace();

protected:
    void OnDestroy() override;

private:
    DemandHolder* Cell(int index) const;
    void ShowFace(const AssetAddress& icon);
};

class CarUI : public CustomerUI {
    PLUMBURY_COMPONENT(CarUI, CustomerUI)
};
