#pragma once

#include "game/scene/screens/IPromotions.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Economy::Boost {
class TemporaryBoostModule;
}

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Framework {
class ModulesManager;
}

namespace Engagement::Deals {
class DealController;
class DealsModule;
} // namespace Engagement::Deals

namespace Game {
class ShopModule;
class TimeJump;
} // namespace Game

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Screens::Offers {

/// What a refused purchase promotes.
enum class EPromotion : int32_t
{
    None = 0,
    Deal = 1,
    TemporaryBoost = 2,
    TimeJump = 3,
};

/// The cooldowns of the promotions, whole seconds of real time.
struct PromotionDelays
{
    int dealFirst = 120;
    int deal = 300;
    int dealOfferFirst = 600;
    int dealOffer = 21600;
    int temporaryBoostFirst = 30;
    int temporaryBoost = 90;
    int temporaryBoostOfferFirst = 300;
    int temporaryBoostOffer = 1800;
    float temporaryBoostOfferMultiplier = 1.5f;
    int timeJumpFirst = 60;
    int timeJump = 180;
    int timeJumpOfferFirst = 900;
    int timeJumpOffer = 3600;
    float timeJumpOfferMultiplier = 2.0f;
};

/// Which promotion, if any, answers a refused purchase, by the kinds' cooldowns: a deal, else a
/// boost, else a time jump, else (without network) a deal. Every so often a kind comes in its
/// stronger offer form: its first promotion never is one, the first offer follows its first
/// offer delay, and each offer the offer delay after the last. Times are seconds of real time
/// since start-up.
class PromotionsSchedule final
{
public:
    struct Choice
    {
        EPromotion kind = EPromotion::None;
        bool offer = false;
    };

    /// What can be promoted right now.
    struct Conditions
    {
        bool network = true;
        bool deal = false;
        bool temporaryBoost = false;
        bool timeJump = false;
    };

    explicit PromotionsSchedule(PromotionDelays delays = {})
        : _delays(delays)
    { }

    /// Starts the first delays from `now`; a next-offer time carried over from an earlier run
    /// (0 or less: none) makes that kind's next promotion an offer once it has come.
    void Init(double now, double nextDealOffer, double nextBoostOffer, double nextTimeJumpOffer);

    /// Picks the promotion for a refusal at `now` and moves the cooldowns on.
    Choice Choose(double now, const Conditions& conditions);

    double NextDealOfferTime() const { return _nextDealOfferTime; }

    double NextTemporaryBoostOfferTime() const { return _nextTemporaryBoostOfferTime; }

    double NextTimeJumpOfferTime() const { return _nextTimeJumpOfferTime; }

    const PromotionDelays& Delays() const { return _delays; }

    /// The time jump to promote for `needed` coins: the shortest whose income (`incomeOf` its
    /// seconds) times `multiplier` is more than the need (the earlier on equal times), else the
    /// last of the list; -1 for an empty list.
    static int ChooseTimeJump(
        const std::vector<int>& times, const std::function<double(int)>& incomeOf, double needed, double multiplier);

private:
    /// Whether this promotion of a kind is an offer; moves the kind's next-offer time on.
    static bool NextIsOffer(double now, double& nextOfferTime, int firstDelay, int delay);

    PromotionDelays _delays;
    bool _initialized = false;
    double _showDealTime = 0.0;
    double _showTemporaryBoostTime = 0.0;
    double _showTimeJumpTime = 0.0;
    double _nextDealOfferTime = 0.0;
    double _nextTemporaryBoostOfferTime = 0.0;
    double _nextTimeJumpOfferTime = 0.0;
};

/// Sits in the main scene's screens and answers a purchase the player's coins could not pay
/// with one promotion, by `PromotionsSchedule`: a deal (drawn by its weight among the eligible
/// deals that can be bought; the no-adverts deal never once adverts are removed), the boost for
/// a video (its popup, normal or with the offer's longer boost) or a time jump for pearls (its
/// popup, normal or with the offer's bigger jump). Nothing is promoted during a tutorial. The next-offer times carry
/// over restarts as single-precision wall-clock timestamps under "PromotionDealTimestamp",
/// "PromotionTemporaryBoostTimestamp" and "PromotionTimeJumpTimestamp" (steps of 256 s today).
/// Fields: "_modulesManager", "_dealsModule", "_temporaryBoostModule", "_temporaryBoostVideoRewardedModule",
/// "_shopModule", "_generatorsModule" (assets), "_elegibleDeals" (deal keys) with their weights
/// "_elegibleDealsChances", "_boostPopup", "_timeJumpPopup" (templates) and
/// the delays of `PromotionDelays` ("_dealFirstDelay" ... "_timeJumpOfferMultiplier"). Main
/// thread only.
class PromotionsView final : public Game::IPromotions
{
public:
    static constexpr const char* kDealTimestampKey = "PromotionDealTimestamp";
    static constexpr const char* kTemporaryBoostTimestampKey = "PromotionTemporaryBoostTimestamp";
    static constexpr const char* kTimeJumpTimestampKey = "PromotionTimeJumpTimestamp";

    PromotionsView();
    ~PromotionsView() override;
    PromotionsView(const PromotionsView&) = delete;
    PromotionsView& operator=(const PromotionsView&) = delete;

    void NotEnoughSoftCurrency(double currencyNeeded) override;

    bool IsInitialized() const { return _isInitialized; }

    const PromotionsSchedule& Schedule() const { return _schedule; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    /// The deals that may be promoted now, with their weights.
    std::vector<std::pair<Engagement::Deals::DealController*, float>> CandidateDeals() const;
    void PromoteDeal(bool offer);
    bool CanPromoteBoost() const;
    bool CanPromoteTimeJump() const;
    void PromoteBoost(bool offer);
    void PromoteTimeJump(double currencyNeeded, bool offer);
    static void StoreOfferTime(const char* key, double realTime);
    static double StoredOfferTime(const char* key);

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::Ref<Engagement::Deals::DealsModule> _dealsModule;
    std::vector<std::string> _elegibleDeals;
    std::vector<float> _elegibleDealsChances;
    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoostModule;
    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _temporaryBoostVideoRewardedModule;
    Platform::Ref<Game::ShopModule> _shopModule;
    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    std::string _boostPopup = "PromoteTemporaryBoost";
    std::string _timeJumpPopup = "PromoteTimeJump";
    PromotionDelays _delays;
    PromotionsSchedule _schedule;
    bool _isInitialized = false;
    Platform::Subscription _loadComplete;
};

} // namespace Screens::Offers
