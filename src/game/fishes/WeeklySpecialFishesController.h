#pragma once

#include <vector>

namespace Game {

class SpecialFishModel;
class WeeklySpecialFishesModule;

/// A fish kept out of the offers since a wall-clock timestamp.
class LockedFish final
{
public:
    LockedFish(SpecialFishModel& fish, double lockTimestamp)
        : _fish(&fish)
        , _lockTimestamp(lockTimestamp)
    { }

    SpecialFishModel& Fish() const { return *_fish; }

    double LockTimestamp() const { return _lockTimestamp; }

private:
    SpecialFishModel* _fish;
    double _lockTimestamp;
};

/// One offer of the day: the fish, the 00:00 UTC timestamp of the day it was drawn, and its
/// progress.
class PickedFish final
{
public:
    PickedFish(SpecialFishModel& fish, double pickedTimestamp, bool purchaseWithAds)
        : PickedFish(fish, pickedTimestamp, purchaseWithAds, false, 0)
    { }

    PickedFish(SpecialFishModel& fish, double pickedTimestamp, bool purchaseWithAds, bool purchased, int adsViewed)
        : _fish(&fish)
        , _pickedTimestamp(pickedTimestamp)
        , _purchaseWithAds(purchaseWithAds)
        , _adsWatched(adsViewed)
        , _purchased(purchased)
    { }

    SpecialFishModel& Fish() const { return *_fish; }

    double PickedTimestamp() const { return _pickedTimestamp; }

    bool PurchaseWithAds() const { return _purchaseWithAds; }

    int AdsWatched() const { return _adsWatched; }

    bool Purchased() const { return _purchased; }

    /// The adverts watched reach the rarity's advert price.
    bool AllAdsWatched() const;

    void AdViewed() { _adsWatched++; }

    void SetAsPurchased() { _purchased = true; }

private:
    SpecialFishModel* _fish;
    double _pickedTimestamp;
    bool _purchaseWithAds;
    int _adsWatched;
    bool _purchased;
};

/// The day's special-fish offers: restored or drawn at set-up, sold for currency or adverts.
/// Main thread only.
class WeeklySpecialFishesController final
{
public:
    explicit WeeklySpecialFishesController(WeeklySpecialFishesModule& context);

    /// Restores the day's offers from the record, or draws a new day's (called once at set-up),
    /// and saves at once.
    void Setup();

    /// Counts one watched advert for an advert-priced offer; the last one owns the fish when the
    /// settings say so. False, with nothing changed, for a currency offer or one already bought.
    bool AdViewed(PickedFish& pickedFish);

    /// Buys a currency-priced offer. False, with nothing changed, for an advert-priced offer,
    /// one already bought, a fish owned already, or too little currency.
    bool Purchase(PickedFish& pickedFish);

    int CurrentWeekIndex() const { return _currentWeekIndex; }

    const std::vector<LockedFish>& LockedFishes() const { return _lockedFishes; }

    std::vector<PickedFish>& CurrentFishes() { return _currentFishes; }

    const std::vector<PickedFish>& CurrentFishes() const { return _currentFishes; }

    /// Seconds until the offers change (the next 00:00 UTC).
    double ChangeTimeLeft() const;

private:
    void DrawFishes(double todayTimestamp, int weekday);
    bool IsCurrent(const PickedFish& pickedFish) const;

    WeeklySpecialFishesModule& _context;
    int _currentWeekIndex = 0;
    std::vector<LockedFish> _lockedFishes;
    std::vector<PickedFish> _currentFishes;
    double _changeTime = 0.0;
};

} // namespace Game
