/*
 * Keeps the day's special fish offers and the fishes locked out of new draws, and handles payment
 * for an offer. Setup rebuilds both lists from the save record: on the day of the save it restores
 * them, on a later day it moves the week index on, turns the saved offers into locks and draws
 * again. DrawFishes depends on that order, as it reads the index and the locks. AdViewed and
 * Purchase then change an offer in place and ask for a save.
 */
#include "game/fishes/WeeklySpecialFishesController.h"

#include "economy/currencies/CurrencyController.h"
#include "framework/log/Log.h"
#include "framework/timers/TimeHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPickerContext.h"
#include "game/fishes/SpecialFishesSlot.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/fishes/WeeklySpecialFishesPersistenceManager.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "WeeklySpecialFishesController";

// Without a rarity the period is 0 days, so a lock that is 0 or more days old does not hold the
// fish.
int EligiblePeriod(const SpecialFishModel& fish)
{
    const SpecialFishRarity* rarity = fish.Rarity();
    return rarity != nullptr ? rarity->EligiblePeriod() : 0;
}

/// The fish a slot's reward controller stands for; null for another kind of controller.
SpecialFishModel* FishOf(Framework::IRewardController& controller)
{
    // A named reward can also give null here, when its fish is not found; DrawFishes then skips
    // the slot as it does for a foreign controller.
    if (auto* named = dynamic_cast<SpecialFishRewardController*>(&controller))
    {
        return named->Reward().Fish();
    }
    if (auto* drawn = dynamic_cast<SpecialFishByRarityRewardController*>(&controller))
    {
        return &drawn->PickedFish();
    }
    return nullptr;
}
} // namespace

bool PickedFish::AllAdsWatched() const
{
    const SpecialFishRarity* rarity = _fish->Rarity();
    // Without a rarity the price is 0 adverts, so the offer counts as fully watched from the
    // start.
    return _adsWatched >= (rarity != nullptr ? rarity->AdsPrice() : 0);
}

WeeklySpecialFishesController::WeeklySpecialFishesController(WeeklySpecialFishesModule& context)
    : _context(context)
{ }

void WeeklySpecialFishesController::Setup()
{
    WeeklySpecialFishesPersistenceManager* persistence = _context.Persistence();
    const WeeklySpecialFishesSaveData record =
        persistence != nullptr ? persistence->Data() : WeeklySpecialFishesSaveData{};
    const SpecialFishesModule* fishesModule = _context.GetSpecialFishesModule();
    const auto findFish = [fishesModule](const std::string& key) -> SpecialFishModel* {
        return fishesModule != nullptr ? fishesModule->Settings().GetFishByKey(key) : nullptr;
    };
    const Framework::DateTime now = Framework::TimeHelper::GetDateTime();
    const Framework::DateTime today = now.Date();
    const double todayTimestamp = today.Timestamp();
    _currentFishes.clear();
    _lockedFishes.clear();

    // A zero, negative, infinite or NaN time counts as no save, and is caught before it is turned
    // into a date.
    const bool saved = std::isfinite(record.saveTimestamp) && record.saveTimestamp > 0.0;
    if (!saved)
    {
        _currentWeekIndex = 0;
        DrawFishes(todayTimestamp, today.DayOfWeek());
    }
    else
    {
        const Framework::DateTime saveDate = Framework::TimeHelper::GetDateTime(record.saveTimestamp).Date();
        // Calendar days are counted, not spans of 24 hours: a save at 23:50 and a start at 00:10
        // are 1 day apart.
        const int64_t days = today.DayNumber() - saveDate.DayNumber();
        const auto ageInDays = [&today](double timestamp) {
            return today.DayNumber() - Framework::TimeHelper::GetDateTime(timestamp).DayNumber();
        };
        if (days < 1)
        {
            // The same day (or the clock went back): the stored offers and locks come back.
            _currentWeekIndex = std::max(record.currentWeekIndex, 0);
            for (const PickedFishData& data : record.currentFishes.value_or(std::vector<PickedFishData>{}))
            {
                // A key that the settings do not hold drops the stored offer silently.
                if (SpecialFishModel* fish = findFish(data.key))
                {
                    _currentFishes.emplace_back(
                        *fish,
                        data.pickedTimestamp,
                        data.purchaseWithAds,
                        data.purchased,
                        std::max(data.adsWatched, 0));
                }
            }
            for (const LockedFishData& data : record.lockedFishes.value_or(std::vector<LockedFishData>{}))
            {
                SpecialFishModel* fish = findFish(data.key);
                // A lock holds while its age is below the fish's period: with a period of 7 days,
                // age 6 still locks and age 7 releases.
                if (fish != nullptr && EligiblePeriod(*fish) > ageInDays(data.lockTimestamp))
                {
                    _lockedFishes.emplace_back(*fish, data.lockTimestamp);
                }
            }
        }
        else
        {
            // The schedule moves on by the week boundaries (Sundays) crossed since the save.
            const int64_t weeksCrossed = (static_cast<int64_t>(saveDate.DayOfWeek()) + days) / 7;
            // With Sunday as day 0, a save on Friday (5) opened 3 days later gives (5 + 3) / 7 = 1
            // week, while Monday (1) and 5 days give 6 / 7 = 0. The sum is made in 64 bits, so a
            // large saved index cannot overflow an int.
            const int64_t index = static_cast<int64_t>(std::max(record.currentWeekIndex, 0)) + weeksCrossed;
            const auto weekCount = static_cast<int64_t>(_context.Settings().Weeks().size());
            if (index >= weekCount)
            {
                // A cyclic schedule restarts at week 0 however far past the end it is: with 4
                // weeks, index 6 gives 0. Otherwise the index rests at the week count, which names
                // no week, so DrawFishes offers nothing.
                _currentWeekIndex =
                    _context.Settings().IsCyclic() ? 0 : static_cast<int>(std::min<int64_t>(weekCount, index));
            }
            else
            {
                _currentWeekIndex = static_cast<int>(index);
            }
            for (const LockedFishData& data : record.lockedFishes.value_or(std::vector<LockedFishData>{}))
            {
                SpecialFishModel* fish = findFish(data.key);
                if (fish != nullptr && ageInDays(data.lockTimestamp) < EligiblePeriod(*fish))
                {
                    _lockedFishes.emplace_back(*fish, data.lockTimestamp);
                }
            }
            // The saved offers become locks, bought or not. With a period of 3 days, a fish
            // offered at the save is locked 2 days later and free after 3. The lock keeps the time
            // of the pick, from which later starts measure its age.
            for (const PickedFishData& data : record.currentFishes.value_or(std::vector<PickedFishData>{}))
            {
                SpecialFishModel* fish = findFish(data.key);
                if (fish != nullptr && days < EligiblePeriod(*fish))
                {
                    _lockedFishes.emplace_back(*fish, data.pickedTimestamp);
                }
            }
            // Must follow both loops, because a fish not yet in _lockedFishes could be drawn
            // again.
            DrawFishes(todayTimestamp, today.DayOfWeek());
        }
    }
    if (persistence != nullptr)
    {
        // Saved at once, so that a restart on the same day can bring these offers back instead of
        // drawing others.
        persistence->Save();
    }
    // The start of the next day, converted to the clock that ChangeTimeLeft reads.
    _changeTime = Framework::TimeHelper::TimestampToRealTime(today.AddDays(1).Timestamp());
}

void WeeklySpecialFishesController::DrawFishes(double todayTimestamp, int weekday)
{
    const auto& weeks = _context.Settings().Weeks();
    if (_currentWeekIndex < 0 || static_cast<size_t>(_currentWeekIndex) >= weeks.size())
    {
        return;
    }
    const std::vector<SpecialFishesSlot*>* slots = weeks[static_cast<size_t>(_currentWeekIndex)].GetDailySlots(weekday);
    if (slots == nullptr)
    {
        return;
    }
    // Checked before Begin, which would only refuse: the End below would then close the other
    // draw's context and drop its locks.
    if (SpecialFishesPickerContext::IsActive())
    {
        Framework::Log::Error(kLogClass, "Another draw of special fishes is running; no offers are drawn");
        return;
    }
    SpecialFishesPickerContext::Begin();
    for (const LockedFish& lock : _lockedFishes)
    {
        SpecialFishesPickerContext::TryLockFish(lock.Fish());
    }
    for (const SpecialFishesSlot* slot : *slots)
    {
        if (slot == nullptr)
        {
            continue;
        }
        Framework::IRewardController* controller = slot->DrawRewardController();
        if (controller == nullptr)
        {
            continue;
        }
        SpecialFishModel* fish = FishOf(*controller);
        if (fish == nullptr)
        {
            Framework::Log::Error(
                kLogClass,
                "RewardController must be SpecialFishRewardController or SpecialFishByRarityRewardController, but it "
                "is "
                    + std::string(typeid(*controller).name()));
            continue;
        }
        // Locked at once, so that the random draw of a later slot cannot repeat this fish. This
        // lock ends with the context; _lockedFishes gets the fish only when Setup runs on a later
        // day.
        SpecialFishesPickerContext::TryLockFish(*fish);
        _currentFishes.emplace_back(*fish, todayTimestamp, slot->PurchaseWithAds());
    }
    // The skips in the loop use continue so that this line is still reached; a return there would
    // leave the context active and block the next draw.
    SpecialFishesPickerContext::End();
}

bool WeeklySpecialFishesController::IsCurrent(const PickedFish& pickedFish) const
{
    // Offers are told apart by address, so a copy is refused even if it names the same fish.
    // References must not be kept across Setup, which clears the list.
    return std::any_of(_currentFishes.begin(), _currentFishes.end(), [&pickedFish](const PickedFish& offer) {
        return &offer == &pickedFish;
    });
}

bool WeeklySpecialFishesController::AdViewed(PickedFish& pickedFish)
{
    if (!IsCurrent(pickedFish) || !pickedFish.PurchaseWithAds() || pickedFish.Purchased())
    {
        Framework::Log::Warn(kLogClass, "An advert was counted for an offer that is not for adverts or is bought");
        return false;
    }
    pickedFish.AdViewed();
    // The view is counted before this test, so the last advert completes the offer: at a price of
    // 3 with 2 watched, this call buys it.
    if (_context.Settings().PurchaseOnAllAdsViewed() && pickedFish.AllAdsWatched())
    {
        if (SpecialFishesModule* fishes = _context.GetSpecialFishesModule(); fishes != nullptr && fishes->Controller())
        {
            fishes->Controller()->OwnFish(pickedFish.Fish());
        }
        pickedFish.SetAsPurchased();
    }
    if (WeeklySpecialFishesPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
    return true;
}

bool WeeklySpecialFishesController::Purchase(PickedFish& pickedFish)
{
    // A fish that became owned by another route is refused before payment, since OwnFish would do
    // nothing for the price.
    if (!IsCurrent(pickedFish) || pickedFish.PurchaseWithAds() || pickedFish.Purchased() || pickedFish.Fish().Owned())
    {
        return false;
    }
    SpecialFishesModule* fishes = _context.GetSpecialFishesModule();
    Economy::CurrencyController* currency = _context.Settings().PurchaseCurrency();
    const SpecialFishRarity* rarity = pickedFish.Fish().Rarity();
    // What the sale needs is checked before the price is taken, so that no currency goes without a
    // fish in return.
    if (fishes == nullptr || fishes->Controller() == nullptr || currency == nullptr || rarity == nullptr)
    {
        Framework::Log::Error(
            kLogClass, "{0} cannot be sold: its currency, rarity or module is missing", pickedFish.Fish().Key());
        return false;
    }
    const double price = rarity->CurrencyPrice();
    // A NaN or infinite price is refused here, before it can reach the balance.
    if (!std::isfinite(price) || !currency->CanAfford(price))
    {
        return false;
    }
    currency->Substract(price);
    currency->RequestSave(Economy::ESaveTiming::Async);
    fishes->Controller()->OwnFish(pickedFish.Fish());
    pickedFish.SetAsPurchased();
    if (WeeklySpecialFishesPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
    return true;
}

double WeeklySpecialFishesController::ChangeTimeLeft() const
{
    // Not clamped: a result of zero or below means that the day of these offers is over.
    return _changeTime - Framework::TimeHelper::RealtimeSinceStartup();
}

} // namespace Game
