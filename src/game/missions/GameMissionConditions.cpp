/*
 * Mission conditions that count one kind of game event until it has happened as often as an
 * equation says. A record reads and writes that equation under its own field name, its Get()
 * builds the condition, and the condition's GetController() builds the controller that does the
 * counting. The controller listens to its event from Start() to Stop() and adds one for each event
 * raised. The kinds share one controller class, which picks the event, text and icon by
 * ECountedEvent.
 */
#include "game/missions/GameMissionConditions.h"

#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "framework/log/Log.h"
#include "game/fishes/FishNumberText.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"
#include "platform/localisation/Localisation.h"

#include <cmath>

namespace Game {

namespace {
// Both views point at string literals, so they stay valid after the struct is gone. An empty view
// means that the event has no text or no icon.
struct Presentation
{
    std::string_view term;
    std::string_view icon;
};

Presentation PresentationOf(ECountedEvent counted)
{
    switch (counted)
    {
        case ECountedEvent::SpinWheel:
            return {"Mission_SpinWheel_Description", "SpinWheelIcon"};
        case ECountedEvent::WatchVideo:
            // With both views empty, MissionDescription() returns an empty string and
            // SetMissionIcon() leaves the image as it was.
            return {"", ""};
        case ECountedEvent::InteractiveElementReward:
            return {"Mission_DynamicInteractiveElementTouch_Description", "DynamicInteractiveElementTouchIcon"};
    }
    // Reached only for a value that matches none of the enumerators, which a cast from int could
    // produce.
    return {"", ""};
}

// Returns null for an invalid record, which Get() below reports as an error. The context passed in
// is the record's type name.
std::unique_ptr<Framework::IEquation> BuildEquation(const Framework::EquationConfig& record, std::string_view context)
{
    return record.IsValid() ? record.Get(context) : nullptr;
}
} // namespace

Platform::Event<Framework::IRewardController&>& GameMissionEvents::SpinWheel()
{
    // A function-local static is built on the first call, so raising and subscribing work in
    // either order, and both sides reach the same event object.
    static Platform::Event<Framework::IRewardController&> s_onSpinWheelTakeReward;
    return s_onSpinWheelTakeReward;
}

Platform::Event<>& GameMissionEvents::WatchVideo()
{
    static Platform::Event<> s_onWatchVideoReward;
    return s_onWatchVideoReward;
}

// --- Conditions ---

CountedEventCondition::CountedEventCondition(
    ECountedEvent counted, std::unique_ptr<Framework::IEquation> neededEquation)
    : _counted(counted)
    , _neededEquation(std::move(neededEquation))
{ }

double CountedEventCondition::NeededCount() const
{
    // The default WatchVideoCondition constructor passes a null equation, so this case does occur.
    if (!_neededEquation)
    {
        return 0.0;
    }
    // NaN compares false with everything and no count reaches infinity, so either one as a goal
    // could never be met; both become 0.
    const double value = _neededEquation->Calc({});
    return std::isfinite(value) ? value : 0.0;
}

// The goal is worked out once, here, and handed over as a number. The controller keeps a reference
// to this condition, so the condition must outlive it.
std::unique_ptr<Framework::IConditionController> CountedEventCondition::GetController()
{
    return std::make_unique<CountedEventConditionController>(*this, NeededCount(), 0.0, false);
}

std::unique_ptr<Framework::IConditionController>
CountedEventCondition::GetController(double completeValue, double progress)
{
    // The goal passed in is used as it is and the equation is not evaluated again, so a later
    // change to the equation does not move the goal of a restored mission. The final true marks
    // the controller as restored.
    return std::make_unique<CountedEventConditionController>(*this, completeValue, progress, true);
}

SpinWheelCondition::SpinWheelCondition(std::unique_ptr<Framework::IEquation> spinsNeededEquation)
    : CountedEventCondition(ECountedEvent::SpinWheel, std::move(spinsNeededEquation))
{ }

std::unique_ptr<Framework::IConditionConfig> SpinWheelCondition::GetConfig() const
{
    auto config = std::make_unique<SpinWheelConditionConfig>();
    config->neededEquation = Framework::EquationConfig::FromModel(NeededEquation());
    return config;
}

WatchVideoCondition::WatchVideoCondition()
    : CountedEventCondition(ECountedEvent::WatchVideo, nullptr)
{ }

WatchVideoCondition::WatchVideoCondition(std::unique_ptr<Framework::IEquation> adsNeededEquation)
    : CountedEventCondition(ECountedEvent::WatchVideo, std::move(adsNeededEquation))
{ }

std::unique_ptr<Framework::IConditionConfig> WatchVideoCondition::GetConfig() const
{
    auto config = std::make_unique<WatchVideoConditionConfig>();
    // NeededEquation() is null here when the condition was built by the default constructor.
    config->neededEquation = Framework::EquationConfig::FromModel(NeededEquation());
    return config;
}

DynamicInteractiveElementTakeRewardCondition::DynamicInteractiveElementTakeRewardCondition(
    std::unique_ptr<Framework::IEquation> touchesNeededEquation)
    : CountedEventCondition(ECountedEvent::InteractiveElementReward, std::move(touchesNeededEquation))
{ }

std::unique_ptr<Framework::IConditionConfig> DynamicInteractiveElementTakeRewardCondition::GetConfig() const
{
    auto config = std::make_unique<DynamicInteractiveElementTakeRewardConditionConfig>();
    config->neededEquation = Framework::EquationConfig::FromModel(NeededEquation());
    return config;
}

// --- Controller ---

CountedEventConditionController::CountedEventConditionController(
    CountedEventCondition& condition, double completeValue, double progress, bool restored)
    : CountingConditionController(completeValue, progress)
    , _condition(condition)
{
    // A watch-video condition restored at its goal is met at once; the others find out at Start.
    if (restored && condition.Counted() == ECountedEvent::WatchVideo)
    {
        // With a goal of 3, a restored progress of 3 counts as met and a progress of 2 does not.
        // Start() returns this flag for watch-video conditions, so it has to be set before then.
        _completed = completeValue <= progress;
    }
}

CountedEventConditionController::~CountedEventConditionController()
{
    // Has to run in this destructor: by the time the base destructor runs, _subscription is
    // destroyed and virtual calls no longer reach this class's overrides.
    Dispose();
}

bool CountedEventConditionController::Start()
{
    // Each handler captures this, so it must not outlive the controller; the subscription is held
    // in a member for that reason. Events raised before Start() are not counted.
    switch (_condition.Counted())
    {
        case ECountedEvent::SpinWheel:
            _subscription = GameMissionEvents::OnSpinWheelTakeReward().Subscribe(
                [this](Framework::IRewardController&) { CountOne(); });
            break;
        case ECountedEvent::WatchVideo:
            _subscription = GameMissionEvents::OnWatchVideoReward().Subscribe([this]() { CountOne(); });
            // Leaves before the Check() below, which only the other two kinds go through.
            return _completed;
        case ECountedEvent::InteractiveElementReward:
            _subscription = Engagement::DynamicInteractiveElements::DynamicInteractiveElement::OnTakeReward().Subscribe(
                [this](Engagement::DynamicInteractiveElements::DynamicInteractiveElement&) { CountOne(); });
            break;
    }
    return Check();
}

void CountedEventConditionController::Stop()
{
    // Only the subscription is dropped here. Calling Start() again subscribes anew.
    _subscription.Reset();
}

void CountedEventConditionController::Reset()
{
    // Evaluates the equation again, so a controller restored with a saved goal switches to the
    // equation's present value.
    ResetCounting(_condition.NeededCount());
}

std::string CountedEventConditionController::MissionDescriptionKey() const
{
    return std::string(PresentationOf(_condition.Counted()).term);
}

std::string CountedEventConditionController::MissionDescription() const
{
    const std::string term = MissionDescriptionKey();
    if (term.empty())
    {
        return {};
    }
    // The text's parameter "0" is the goal, not the progress made so far.
    const Platform::Localisation::Parameters parameters{{"0", FishNumberText::Plain(_completeValue)}};
    // Without a running engine there is no translation table, so the key itself is used as the
    // text to format.
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().GetLocalisation().Translate(term, parameters)
                                          : Platform::Localisation::FormatText(term, parameters);
}

void CountedEventConditionController::SetMissionIcon(Framework::Image& image) const
{
    const std::string_view icon = PresentationOf(_condition.Counted()).icon;
    if (!icon.empty())
    {
        Framework::AssetsHelper::SetSprite(icon, image);
    }
}

// --- Records ---

template <typename TCondition>
bool CountedEventConditionConfig<TCondition>::Read(const Platform::FieldReader& data)
{
    const Platform::FieldReader field = data.Child(FieldName());
    // Only a field that is present but not an object makes reading fail. A missing field passes
    // and Read() returns true; whether the equation is usable is decided later, in Get().
    if (data.Has(FieldName()) && !field.IsObject())
    {
        field.Error("should be an equation record");
        return false;
    }
    neededEquation = Framework::EquationConfig::Read(field);
    return true;
}

template <typename TCondition>
void CountedEventConditionConfig<TCondition>::Write(Platform::FieldWriter& data) const
{
    // The equation is written to its own writer first and then attached under the same FieldName()
    // that Read() looks up, so the two stay in step.
    Platform::FieldWriter nested;
    neededEquation.Write(nested);
    data.Write(FieldName(), nested);
}

template <typename TCondition>
std::unique_ptr<Framework::ICondition> CountedEventConditionConfig<TCondition>::Get() const
{
    auto equation = BuildEquation(neededEquation, TypeName());
    // Null covers both an invalid record and a valid one whose Get() gave no equation, so callers
    // must be ready for a null condition.
    if (!equation)
    {
        Framework::Log::Error("CountedEventConditionConfig", "{0} needs its equation", TypeName());
        return nullptr;
    }
    return std::make_unique<TCondition>(std::move(equation));
}

// The member templates are defined in this source file, so other files can link to them only
// through these instantiations. They must follow the definitions above, and a new condition kind
// needs its own line here.
template class CountedEventConditionConfig<SpinWheelCondition>;
template class CountedEventConditionConfig<WatchVideoCondition>;
template class CountedEventConditionConfig<DynamicInteractiveElementTakeRewardCondition>;

void RegisterGameMissionConditions()
{
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<SpinWheelConditionConfig>();
    records.Register<WatchVideoConditionConfig>();
    records.Register<DynamicInteractiveElementTakeRewardConditionConfig>();
}

} // namespace Game
