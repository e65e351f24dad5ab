#pragma once
// The variants of an unlock mat's world-space price label: the remaining-cash text, and in the detailed
// variants the kind's word or the next mart's name.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class Label;

enum class MatActivateType { Standard, Plant, Shelf, Machine, Animal, StoreTile, NextMart, Cashier, Truck };
PLUMBURY_ENUM_NAMES(MatActivateType, "Standard", "Plant", "Shelf", "Machine", "Animal", "StoreTile", "NextMart",
                    "Cashier", "Truck");

class MatUI : public Component {
    PLUMBURY_COMPONENT(MatUI, Component)
public:
    Handle<Label> cashTMP;  // the cash still needed

    void Fields(FieldVisitor& v) override;
    void UpdateRemainingCash(const std::string& cashText);
    virtual void UpdateMatType(MatActivateType inputMatType) {}
};

// Names the mart the van goes to.
class MatUINextMart : public MatUI {
    PLUMBURY_COMPONENT(MatUINextMart, MatUI)
public:
    Handle<Label> nextMartNameTMP;
    void Fields(FieldVisitor& v) override;

protected:
    void Start() override;
};

// Names the kind of station the mat opens.
class MatUIText : public MatUI {
    PLUMBURY_COMPONENT(MatUIText, MatUI)
public:
    Handle<Label> matTypeTMP;
    void Fields(FieldVisitor& v) override;
    void UpdateMatType(MatActivateType inputMatType) override;
    // The word shown for a kind; empty for the kinds that leave the text alone.
    static const char* WordFor(MatActivateType type);
};
