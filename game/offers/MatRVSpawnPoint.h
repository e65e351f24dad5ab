#pragma once
// A floor position where the offer spawner may place a 3D offer mat; also the loose pick-up spawner's
// list of positions.

#include "platform/core/Engine.h"

class MatRVSpawnPoint : public Component {
    PLUMBURY_COMPONENT(MatRVSpawnPoint, Component)
public:
    bool IsOccupied = false;
    bool IsExtraCashOnly = false;  // editor-set

    void Fields(FieldVisitor& v) override {
        v("IsOccupied", IsOccupied);
        v("IsExtraCashOnly", IsExtraCashOnly);
    }

    bool IsSpawnPointAvailable() const { return !IsOccupied && !IsExtraCashOnly; }
    bool IsSpawnPointAvailableForExtraCashOnly() const { return !IsOccupied && IsExtraCashOnly; }
};
