/*
 * Lists the level's editor-set members under the names they are stored by; the class only holds
 * this data, and its door and creation hooks are empty until a derived level overrides them.
 */
#include "game/stations/ShelfLevelController.h"

#include "game/stations/MatShelfController.h"
#include "game/stations/SlotShelfQueueController.h"
#include "platform/navigation/Navigation.h"

PLUMBURY_REGISTER_COMPONENT(ShelfLevelController)

void ShelfLevelController::Fields(FieldVisitor& v) {
    v("navMeshObstacle", navMeshObstacle);
    v("shelfLevel", shelfLevel);
    v("matShelfInstance", matShelfInstance);
    v("shelfModelTransform", shelfModelTransform);
    v("shelfMatForScalingTransform", shelfMatForScalingTransform);
    v("workerSlot", workerSlot);
    v("particleType", particleType);
    v("shelfQueueList", shelfQueueList);
}
