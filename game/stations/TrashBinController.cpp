/*
 * Exposes the editor-set fields; matTrash is left out because the mat sets it at run time.
 */
#include "game/stations/TrashBinController.h"

PLUMBURY_REGISTER_COMPONENT(TrashBinController)

void TrashBinController::Fields(FieldVisitor& v) {
    v("originalScale", originalScale);
    v("workerSlot", workerSlot);
}
