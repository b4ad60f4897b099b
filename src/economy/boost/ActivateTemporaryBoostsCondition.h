#pragma once

#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Economy::Boost {

class TemporaryBoostModule;

/// A mission condition met after a number of boost activations: every addition of boost time
/// counts one, whatever its duration.
class ActivateTemporaryBoostsCondition final : public Framework::ICondition
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    ActivateTemporaryBoostsCondition(
        TemporaryBoostModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> neededEquation);

    /// Null when there is no such module or it is gone.
    TemporaryBoostModule* GetTemporaryBoostModule() const { return _temporaryBoostModule->Module(); }

    /// How many activations are needed: the equation with no variables; 1 (logged) when there is
    /// no equation or it gives no usable count.
    double NeededCount() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// A controller resuming from a saved mission's complete value and progress.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<TemporaryBoostModuleBinding> _temporaryBoostModule;
    std::unique_ptr<Framework::IEquation> _temporaryBoostsNeededEquation;
};

/// Counts boost activations for one use of the condition. The condition outlives its
/// controllers; destroying a controller disposes it.
class ActivateTemporaryBoostsConditionController final : public Framework::CountingConditionController
{
public:
    static constexpr std::string_view kMissionDescriptionKey = "Mission_ActivateTemporaryBoosts_Description";
    static constexpr std::string_view kMissionIconAddress = "ActivateTemporaryBoostsIcon";

    explicit ActivateTemporaryBoostsConditionController(ActivateTemporaryBoostsCondition& condition);
    ActivateTemporaryBoostsConditionController(
        ActivateTemporaryBoostsCondition& condition, double completeValue, double progress);
    ~ActivateTemporaryBoostsConditionController() override;
    ActivateTemporaryBoostsConditionController(const ActivateTemporaryBoostsConditionController&) = delete;
    ActivateTemporaryBoostsConditionController& operator=(const ActivateTemporaryBoostsConditionController&) = delete;

    /// Counts every later boost addition, also of a boost module set up only afterwards (or set
    /// up again); answers whether the condition is met already.
    bool Start() override;
    void Stop() override;
    /// Not met, nothing counted, the complete value computed again.
    void Reset() override;

    std::string MissionDescriptionKey() const override { return std::string(kMissionDescriptionKey); }

    /// The description's text (from "TemporaryBoostTerms", else the economy's terms) with the
    /// needed count as {0}.
    std::string MissionDescription() const override;
    /// Shows the condition's icon in `image` (loaded on a later frame).
    void SetMissionIcon(Framework::Image& image) const override;

private:
    void ListenToController();

    ActivateTemporaryBoostsCondition& _condition;
    Platform::Subscription _setupSubscription;
    Platform::Subscription _boostAddedSubscription;
};

/// The record of the condition: {"temporaryBoostModule": module key,
/// "temporaryBoostsNeededEquation": an equation record}.
class ActivateTemporaryBoostsConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.ActivateTemporaryBoostsConditionConfig";

    std::string temporaryBoostModule;
    Framework::EquationConfig temporaryBoostsNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The model, with the module of that key and the equation built from its record (each
    /// missing one logged).
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Economy::Boost
