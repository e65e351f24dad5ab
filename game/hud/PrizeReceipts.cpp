/*
 * Guards each payment with a flag stored under a key built from the receipt name. Both pay methods
 * ask IsPaid first and return false without paying when the flag is found, so one prize must use
 * the same receipt name on every try.
 */
#include "game/hud/PrizeReceipts.h"

#include "game/mart/SaveFiles.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

std::string PrizeReceipts::Key(std::string_view receipt) { return "PrizePaid_" + std::string(receipt); }

bool PrizeReceipts::IsPaid(std::string_view receipt) {
    const std::string key = Key(receipt);
    // Both stores are searched, so a name already used for coupons also blocks a cash payment.
    return Prefs::Instance().GetFlag(key, false) || SaveStore::Instance().KeyExists(SaveFiles::kPlayer, key);
}

bool PrizeReceipts::PayCash(PlayerHumanController& player, int amount, float delay, std::string_view receipt) {
    if (IsPaid(receipt)) return false;
    // Into the player file's cached copy: the wallet's own write of the new cash stores it too.
    if (SaveResult r = SaveStore::Instance().SaveValue(SaveFiles::kPlayer, Key(receipt), true); !r)
        Log::Warning(r.message);
    player.GiveExtraCash(amount, delay);
    return true;
}

bool PrizeReceipts::PayCoupons(PlayerHumanController& player, int amount, float delay, std::string_view receipt) {
    if (IsPaid(receipt)) return false;
    Prefs& prefs = Prefs::Instance();
    // Lives until the function returns, so it spans both the flag and the coupon payment.
    Prefs::Group together(prefs);
    prefs.SetFlag(Key(receipt), true);
    player.GiveExtraCoupon(amount, delay);
    return true;
}
