#pragma once

#include "economy/currencies/CurrencyController.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {
class RemoteConfig;
}

namespace Game {

class SpecialFishesSlot;
class WeeklySpecialFishesModule;

/// One week of offers: for each weekday the slots drawn that day. Weekdays count Sunday = 0 to
/// Saturday = 6. A new week has three empty slots a day.
class WeeklySlots final
{
public:
    static constexpr size_t kDefaultSize = 3;
    /// The stored day names, Sunday first ("thrusday" as the records spell it).
    static constexpr std::array<std::string_view, 7> kDayFields{
        "_sunday", "_monday", "_tuesday", "_wednesday", "_thrusday", "_friday", "_saturday"};
    static constexpr std::array<std::string_view, 7> kDayKeys{
        "sundaySlotsKeys",
        "mondaySlotsKeys",
        "tuesdaySlotsKeys",
        "wednesdaySlotsKeys",
        "thrusdaySlotsKeys",
        "fridaySlotsKeys",
        "saturdaySlotsKeys"};

    WeeklySlots();

    /// The slots of a weekday; null for any other value.
    const std::vector<SpecialFishesSlot*>* GetDailySlots(int dayOfTheWeek) const;

    void SetDailySlots(int dayOfTheWeek, std::vector<SpecialFishesSlot*> slots);

private:
    std::array<std::vector<SpecialFishesSlot*>, 7> _days;
};

/// The weekly special-fish offers' schedule. Fields (besides the persistence ones): "_weeks"
/// (array of {"_monday": [slot names], ...}), "_isCyclic", "_purchaseCurrency", "_purchaseOnAllAdsViewed",
/// "_useRemoteConfig", "_remoteConfig". Remote JSON under the module key followed by "Settings":
/// {"weeks": [{"mondaySlotsKeys": [...], ..., "sundaySlotsKeys": [...]}]}.
class WeeklySpecialFishesSettings final : public Framework::PersistenceSettings
{
public:
    static constexpr size_t kMaxRemoteText = size_t{256} * 1024;
    static constexpr size_t kMaxWeeks = 520;
    static constexpr size_t kMaxSlotsPerDay = 16;

    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<WeeklySlots>& Weeks() const { return _weeks; }

    bool IsCyclic() const { return _isCyclic; }

    Economy::CurrencyController* PurchaseCurrency() const { return _purchaseCurrency.Get(); }

    bool PurchaseOnAllAdsViewed() const { return _purchaseOnAllAdsViewed; }

    /// Applies the remote schedule when remote configuration is on.
    void Setup(const WeeklySpecialFishesModule& context);
    /// Applies a remote schedule. The whole record is checked first; a bad record changes
    /// nothing (logged). Answers whether it was applied.
    bool FromJson(std::string_view json);
    /// The schedule as remote JSON, each slot written as its key.
    std::optional<std::string> ToJson() const;

    void SetWeeks(std::vector<WeeklySlots> weeks) { _weeks = std::move(weeks); }

    void SetIsCyclic(bool value) { _isCyclic = value; }

    void SetPurchaseCurrency(Economy::CurrencyController* currency);

    void SetPurchaseOnAllAdsViewed(bool value) { _purchaseOnAllAdsViewed = value; }

private:
    std::vector<WeeklySlots> _weeks;
    bool _isCyclic = true;
    Platform::Ref<Economy::CurrencyController> _purchaseCurrency;
    bool _purchaseOnAllAdsViewed = true;
    bool _useRemoteConfig = true;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
};

} // namespace Game
