#include "game/mart/CashMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

int CashMath::ClampWallet(long long amount) { return static_cast<int>(std::clamp<long long>(amount, 0, kMax)); }

int CashMath::Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, kMax));
}

int CashMath::AddToWallet(int amount, long long delta) {
    // Both terms fit in 32 bits or come from callers' 64-bit sums bounded far below the 64-bit limit.
    return ClampWallet(static_cast<long long>(amount) + delta);
}

int CashMath::CeilTimesTenths(int price, int tenths) { return CeilDivide(static_cast<long long>(price) * tenths, 10); }

int CashMath::CeilDivide(long long value, long long divisor) {
    if (divisor <= 0) return 0;
    // Integer division truncates toward zero: that is already the ceiling for negative values.
    const long long q = value / divisor;
    const long long ceil = (value % divisor > 0) ? q + 1 : q;
    return Saturate(ceil);
}

int CashMath::CeilTimesRatio(float ratio, int amount) {
    const long long tenThousandths = std::llround(static_cast<double>(ratio) * 10000.0);
    return CeilDivide(tenThousandths * amount, 10000);
}
