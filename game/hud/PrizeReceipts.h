#pragma once
// Prizes paid exactly once across a kill. A prize is owed once its claim is recorded; paying it stores a
// receipt in the same write as the money itself: cash with the player file, coupons with the
// preferences. A claim found owed at load is paid then, and a receipt stops a second payment.

#include <string>
#include <string_view>

class PlayerHumanController;

class PrizeReceipts {
public:
    static bool IsPaid(std::string_view receipt);
    // Pays unless already paid; returns whether it paid now.
    static bool PayCash(PlayerHumanController& player, int amount, float delay, std::string_view receipt);
    static bool PayCoupons(PlayerHumanController& player, int amount, float delay, std::string_view receipt);
    // The key under which a receipt is kept.
    static std::string Key(std::string_view receipt);
};
