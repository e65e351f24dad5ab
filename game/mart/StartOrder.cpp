#include "game/mart/StartOrder.h"

#include "platform/core/Engine.h"

void ApplyStartOrder(Engine& engine) {
    // Creation: lower first; every type not named here is 0.
    engine.SetCreationPriority("GameManager", -200);
    engine.SetCreationPriority("ProgressManager", -100);

    // Start: stations and every other type are 0.
    engine.SetStartPriority("ProgressionData", -300);
    // A/B prices replace the table's, before the progress record reads them.
    engine.SetStartPriority("ABCheaper", -250);
    engine.SetStartPriority("ProgressManager", -200);
    engine.SetStartPriority("GameManager", -100);
    engine.SetStartPriority("CanvasManager", 100);
}
