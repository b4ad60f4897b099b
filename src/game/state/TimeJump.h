#pragma once

#include "game/state/IVirtualPurchasable.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Economy {
class CurrencyPrice;
}

namespace Game {

struct TimeJumpConfig;

/// Seconds of the tower's income sold for currency; its key is the asset's name. Fields:
/// "_overrideViewKey", "_viewKey", "_time" (seconds), "_useMinReward", "_price" (a currency price
/// record), "_silent".
class TimeJump : public Platform::DataAsset, public IVirtualPurchasable
{
public:
    TimeJump();
    ~TimeJump() override;

    std::string ViewKey() const { return _overrideViewKey ? _viewKey : Key(); }

    int Time() const { return _time; }

    bool UseMinReward() const { return _useMinReward; }

    bool Silent() const { return _silent; }

    /// Null when the jump has no currency price.
    Economy::CurrencyPrice* Price() const { return _price.get(); }

    /// "TimeJump_<key>_Name".
    std::string NameTerm() const;
    std::string Name() const override;
    /// The price in its currency, without decimals; empty without a price.
    std::string PriceString() const override;
    /// The jump's picture and icon: the shared time-jump sprite, or "<view key>TimeJumpPicture"
    /// and "<view key>TimeJumpIcon" for a jump that names a look of its own ("_overrideViewKey").
    void SetPicture(Framework::Image& image) const override;
    void SetIcon(Framework::Image& image) const;

    /// The sprite every jump without a look of its own shows.
    static constexpr const char* kSharedSprite = "TimeJumpPicture";

    /// Takes a remote record: time, minimum-reward flag and price (none unless a currency price).
    void FromConfig(const TimeJumpConfig& config);

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For jumps made in code (tests).
    void Set(int time, std::unique_ptr<Economy::CurrencyPrice> price);

private:
    bool _overrideViewKey = false;
    std::string _viewKey;
    int _time = 0;
    bool _useMinReward = false;
    std::unique_ptr<Economy::CurrencyPrice> _price;
    bool _silent = false;
};

} // namespace Game
