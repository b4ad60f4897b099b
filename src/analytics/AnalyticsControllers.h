#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace Economy {
class CurrencyController;
class CurrencyModel;
} // namespace Economy

namespace Economy::Improvements {
class GeneralImprovementsModule;
class Improvement;
} // namespace Economy::Improvements

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Engagement::Missions {
class MissionsModule;
}

namespace Framework {
class IRewardController;
class Module;
} // namespace Framework

namespace Analytics {

class AnalyticsManager;

/// Base of the analytics controllers: the scene's manager they send through. Field:
/// "_analyticsManager" (the manager's object). Main thread only.
class AnalyticsController : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    /// Sends one event with string parameters in their order (pairs of name and value).
    void Send(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> parameters);
    void SendInt(const std::string& name, const char* parameter, int value);

    AnalyticsManager* Manager() const { return _analyticsManager.Get(); }

    /// Runs `ready` once `module` is initialised (at once when it is).
    void WhenReady(Framework::Module* module, std::function<void()> ready);

private:
    Platform::ComponentRef<AnalyticsManager> _analyticsManager;
    Platform::Subscription _moduleInitialize;
};

/// "claim_daily_reward" with the day (1 for the first).
class DailyRewardAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* CLAIM_DAILY_REWARD = "claim_daily_reward";
    static constexpr const char* DAY_ID = "day_id";

    void InfoClaimDailyReward(int dayIndex);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _claimed;
};

/// "event_game_enter" with the name of every timed event entered.
class EventGameEnterAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* EVENT_GAME_ENTER = "event_game_enter";
    static constexpr const char* GAME_TYPE = "game_type";

    void InfoStartEvent(const std::string& eventName);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _start;
};

/// The first-time flow's landmarks: "tutorial_begin" before step 1's "ftue_landmark", the last
/// step's "ftue_landmark" before "tutorial_complete", every other step alone.
class FtueAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* FTUE_EVENT = "ftue_landmark";
    static constexpr const char* FTUE_STEP_PARAM = "step_number";
    static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";

    void InformFirstTimeFlowStepRegister(int step);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _step;
};

/// "level_available" when a prestige can be made, "level_up" when it is. Field: "_prestigeModule".
class LevelAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* LEVEL_AVAILABLE = "level_available";
    static constexpr const char* LEVEL_UP = "level_up";

    void InfoPrestigeAvailable();
    void InfoPrestige();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    Platform::Subscription _available;
    Platform::Subscription _prestige;
};

/// "lucky_wheel_spin" by advert or by ticket.
class LuckyWheelSpinAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* LUCKY_WHEEL_SPIN = "lucky_wheel_spin";
    static constexpr const char* SPIN_TYPE = "spin_type";

    void InfoSpinWheelAd();
    void InfoSpinWheelTicket();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _ad;
    Platform::Subscription _ticket;
};

/// "mission_complete" with the mission's key when its reward is taken. Field: "_missionsModule".
class MissionsAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* MISSION_COMPLETE = "mission_complete";
    static constexpr const char* MISSION_ID = "mission_id";

    void InfoMissionComplete(const std::string& missionKey);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    Platform::Subscription _taken;
};

/// "special_event_open" and "special_event_redeem".
class SpecialEventAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* SPECIAL_EVENT_OPEN = "special_event_open";
    static constexpr const char* SPECIAL_EVENT_REDEEM = "special_event_redeem";

    void InformPlaySpecialEvent();
    void InformRedeemSpecialEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _play;
    Platform::Subscription _redeem;
};

/// "general_purchase" of a fish improvement bought with coins ("SOFTCOINS": the fish's name term,
/// "FISH" and its floor's translated name, or "Food"/"FOOD" for an improvement of every floor), and
/// of a weekly special fish, bought with pearls ("GEMS") or with adverts ("ADS"): the fish's name
/// term, "FISH", and the translated name of its floor as the tier. Fields:
/// "_generalImprovementsModule". Main thread only.
class GeneralPurchaseAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* GENERAL_PURCHASE = "general_purchase";

    void InfoImprovementApplied(const Economy::Improvements::Improvement& applied);
    void InfoSpecialFishPurchase(const std::string& nameTerm, const std::string& tier, const char* purchaseType);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _generalImprovementsModule;
    Platform::Subscription _applied;
    Platform::Subscription _purchase;
    Platform::Subscription _adRewarded;
};

/// "spend_virtual_currency" and "earn_virtual_currency" for pearls (the hard currency) only, with
/// what they were spent on (the offline multiplier, time jumps, special improvements, special
/// fishes) or where they came from (pearl
/// packs, the wheel, videos, bonus objects and their adverts, floor expansions, deals, the out-of-pearls offer, the
/// fishing trip, missions, daily rewards). Fields: "_generatorsModule",
/// "_missionsModule". Main thread only.
class VirtualCurrencyAnalyticsController final : public AnalyticsController
{
public:
    static constexpr const char* SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static constexpr const char* EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* ITEM_NAME = "item_name";
    static constexpr const char* SOURCE_ID = "source_id";

    /// Nothing unless the currency is the hard currency.
    void SendHardCurrencySpend(const Economy::CurrencyModel* currency, int value, const std::string& itemName);
    void SendHardCurrencyEarn(const Economy::CurrencyModel* currency, int value, const std::string& sourceId);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// One event of the hard currency: its name, the amount, then `what` (the item or the source).
    void SendHardCurrency(
        const char* event, const Economy::CurrencyModel* currency, int value, const char* what,
        const std::string& whatValue);
    void EarnFromReward(Framework::IRewardController* reward, const std::string& sourceId, int multiplier, bool base);

    Platform::Ref<Framework::Module> _generatorsModule;
    Platform::Ref<Engagement::Missions::MissionsModule> _missionsModule;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Analytics
