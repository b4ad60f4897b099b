#pragma once

#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/blocks/IReward.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

/// The game's own events that missions count and that no feature module raises: the spin
/// wheel's screen raises a taken spin, the watch-video buttons a watched advert. Main thread only.
class GameMissionEvents final
{
public:
    GameMissionEvents() = delete;

    /// A spin of the wheel was taken, with the reward it gave.
    static void RaiseSpinWheelTakeReward(Framework::IRewardController& reward) { SpinWheel().Raise(reward); }

    /// A rewarded advert watched through a watch-video button paid its reward.
    static void RaiseWatchVideoReward() { WatchVideo().Raise(); }

    static Platform::Sink<Framework::IRewardController&> OnSpinWheelTakeReward()
    {
        return Platform::Sink<Framework::IRewardController&>(SpinWheel());
    }

    static Platform::Sink<> OnWatchVideoReward() { return Platform::Sink<>(WatchVideo()); }

private:
    static Platform::Event<Framework::IRewardController&>& SpinWheel();
    static Platform::Event<>& WatchVideo();
};

/// The kinds of game event a counting mission condition counts.
enum class ECountedEvent : int
{
    SpinWheel = 0,
    WatchVideo = 1,
    InteractiveElementReward = 2,
};

class CountedEventCondition;

/// Counts one game event towards the number an equation gives. Main thread only.
class CountedEventConditionController final : public Framework::CountingConditionController
{
public:
    CountedEventConditionController(
        CountedEventCondition& condition, double completeValue, double progress, bool restored);
    ~CountedEventConditionController() override;

    /// Starts counting. A spin or bonus-object condition answers whether it is met now (raising
    /// completion when it is); a watch-video condition answers what it was restored with.
    bool Start() override;
    void Stop() override;
    /// Counts afresh towards the equation's value.
    void Reset() override;

    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;
    void SetMissionIcon(Framework::Image& image) const override;

private:
    CountedEventCondition& _condition;
    Platform::Subscription _subscription;
};

/// A mission condition met when a game event has happened an equation's number of times.
class CountedEventCondition : public Framework::ICondition
{
public:
    CountedEventCondition(ECountedEvent counted, std::unique_ptr<Framework::IEquation> neededEquation);

    ECountedEvent Counted() const { return _counted; }

    const Framework::IEquation* NeededEquation() const { return _neededEquation.get(); }

    /// The equation's value with no variables (0 without an equation or for a value that is not a
    /// number).
    double NeededCount() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;

private:
    ECountedEvent _counted;
    std::unique_ptr<Framework::IEquation> _neededEquation;
};

/// Spins of the wheel taken. Record: "spinsNeededEquation".
class SpinWheelCondition final : public CountedEventCondition
{
public:
    explicit SpinWheelCondition(std::unique_ptr<Framework::IEquation> spinsNeededEquation);

    const Framework::IEquation* SpinsNeededEquation() const { return NeededEquation(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;
};

/// Rewarded adverts watched through a watch-video button. Record: "adsNeededEquation".
class WatchVideoCondition final : public CountedEventCondition
{
public:
    WatchVideoCondition();
    explicit WatchVideoCondition(std::unique_ptr<Framework::IEquation> adsNeededEquation);

    const Framework::IEquation* AdsNeededEquation() const { return NeededEquation(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;
};

/// Rewards taken from tapped bonus objects. Record: "touchesNeededEquation".
class DynamicInteractiveElementTakeRewardCondition final : public CountedEventCondition
{
public:
    explicit DynamicInteractiveElementTakeRewardCondition(std::unique_ptr<Framework::IEquation> touchesNeededEquation);

    const Framework::IEquation* TouchesNeededEquation() const { return NeededEquation(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;
};

/// The record of a counting condition: one equation record under the condition's field name.
template <typename TCondition>
class CountedEventConditionConfig : public Framework::IConditionConfig
{
public:
    Framework::EquationConfig neededEquation;

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;

protected:
    virtual std::string_view FieldName() const = 0;
};

class SpinWheelConditionConfig final : public CountedEventConditionConfig<SpinWheelCondition>
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.SpinWheelConditionConfig";

    std::string_view TypeName() const override { return kTypeName; }

protected:
    std::string_view FieldName() const override { return "spinsNeededEquation"; }
};

class WatchVideoConditionConfig final : public CountedEventConditionConfig<WatchVideoCondition>
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.WatchVideoConditionConfig";

    std::string_view TypeName() const override { return kTypeName; }

protected:
    std::string_view FieldName() const override { return "adsNeededEquation"; }
};

class DynamicInteractiveElementTakeRewardConditionConfig final
    : public CountedEventConditionConfig<DynamicInteractiveElementTakeRewardCondition>
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.DynamicInteractiveElements.DynamicInteractiveElementTakeRewardConditionConfig";

    std::string_view TypeName() const override { return kTypeName; }

protected:
    std::string_view FieldName() const override { return "touchesNeededEquation"; }
};

/// Registers the counting conditions' records.
void RegisterGameMissionConditions();

} // namespace Game
