#pragma once
// What factories and shelves ask of a class not built yet: the hired worker that helps a station. The
// interface is mixed into the class named in its comment; the stations find it on a handle and skip the call
// when nothing implements it.

#include "game/mart/SharedTypes.h"

// A hired shelf stocker, chef or farmer (PlayerWorkerAgentController); goes when the hired workers are
// built (issue 17).
class WorkerHelpLink {
public:
    virtual ~WorkerHelpLink() = default;
    // Fetch goods of this kind for the station that asks.
    virtual void Help(MyObjectType type) = 0;
};
