/*
 * Sets the button's dot by asking ShopMenuController's static check for news.
 */
#include "game/offers/ShopMenuButton.h"

#include "game/offers/ShopMenuController.h"

PLUMBURY_REGISTER_COMPONENT(ShopMenuButton)

void ShopMenuButton::UpdateNotifButton() {
    if (ShopMenuController::HasNewsForButton()) TurnOnNotif();
    else TurnOffNotif();
}
