#pragma once
// Whole-cash arithmetic for the wallet and the prices of the characters. Amounts are 32-bit on screen and
// in files; results that would pass the limit saturate instead of wrapping, and prices given as a base
// times a decimal factor are worked out exactly (ceil(100 x 1.2) is 120, never 121).

#include <cstdint>

class CashMath {
public:
    static constexpr int kMax = 2147483647;

    // A wallet amount: clamped to 0..kMax.
    static int ClampWallet(long long amount);
    // A signed 32-bit result, saturated at both ends.
    static int Saturate(long long value);
    // `amount` + `delta` as a wallet amount (never below 0, never past kMax).
    static int AddToWallet(int amount, long long delta);

    // ceil(price x tenths / 10): a price times a factor with one decimal (12 tenths for x 1.2).
    static int CeilTimesTenths(int price, int tenths);
    // ceil(value / divisor) for divisor > 0, as real division would round it up (1,500 / 1,000 -> 2).
    static int CeilDivide(long long value, long long divisor);
    // ceil(ratio x amount), the ratio read as the decimal of up to four places it was typed as (0.1, not
    // the float nearest it), so 0.1 x 250 pays 25.
    static int CeilTimesRatio(float ratio, int amount);
};
