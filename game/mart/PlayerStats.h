#pragma once
// What the analytics wrappers read of the player at the moment they send: the wallet and the progress count.
// The player's class implements it; the mart manager tells PlayerStats where the current player is, so that
// the foundation needs nothing from the layers above it.

#include <functional>
#include <utility>

class PlayerStats {
public:
    virtual ~PlayerStats() = default;

    // The player's state
    virtual int CashAmount() const = 0;
    virtual int LifetimeCashAmount() const = 0;
    virtual int CouponAmount() const = 0;
    virtual int ProgressedLevelCount() const = 0;

    // The current player
    // `source` answers the player of the running mart, or null when there is none (the loading scene,
    // a scene switch). It is asked at every use, so it must not hand out a player that has been destroyed:
    // resolve a handle inside it. An empty function clears the source.
    static void SetSource(std::function<const PlayerStats*()> source) { Source() = std::move(source); }
    static const PlayerStats* Current() {
        const auto& source = Source();
        return source ? source() : nullptr;
    }

private:
    static std::function<const PlayerStats*()>& Source() {
        static std::function<const PlayerStats*()> source;
        return source;
    }
};
