#pragma once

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

namespace Economy::Generators {
class GeneratorModel;
}

namespace Economy::Improvements {

class GeneralImprovementsModule;
class Improvement;

/// A mission condition: a number of general improvements bought, of one floor or of any floor.
/// The number needed is an equation evaluated with no variables. With `useTotal` the count
/// starts from the improvements bought so far (over every floor) instead of 0.
class GeneralImprovementPurchaseCondition final : public Framework::ICondition
{
public:
    GeneralImprovementPurchaseCondition(
        GeneralImprovementsModule* module, Generators::GeneratorModel* generator, bool useTotal,
        std::unique_ptr<Framework::IEquation> upgradesNeededEquation);
    ~GeneralImprovementPurchaseCondition() override;

    GeneralImprovementsModule* GetGeneralImprovementsModule() const { return _generalImprovementsModule.Get(); }

    /// Null for improvements of any floor.
    Generators::GeneratorModel* Generator() const { return _generator.Get(); }

    bool UseTotal() const { return _useTotal; }

    const Framework::IEquation& UpgradesNeededEquation() const { return *_upgradesNeededEquation; }

    /// The number needed now.
    double CalcCompleteValue() const;

    /// A floor-bound controller when a floor is set, else one that counts every floor.
    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// Resumes from stored values; numbers that are not finite are replaced by a new start
    /// (logged). A floor-bound controller with `useTotal` takes the total bought as progress.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<GeneralImprovementsModule> _generalImprovementsModule;
    Platform::Ref<Generators::GeneratorModel> _generator;
    bool _useTotal = false;
    std::unique_ptr<Framework::IEquation> _upgradesNeededEquation;
};

namespace Detail {
/// What both purchase-condition controllers share: the count, its events, and listening to
/// the window of the module's controller (from its initialisation on when started before).
class GeneralImprovementPurchaseCounter : public Framework::CountingConditionController
{
public:
    GeneralImprovementPurchaseCounter(
        GeneralImprovementPurchaseCondition& condition, double completeValue, double progress);
    ~GeneralImprovementPurchaseCounter() override;
    GeneralImprovementPurchaseCounter(const GeneralImprovementPurchaseCounter&) = delete;
    GeneralImprovementPurchaseCounter& operator=(const GeneralImprovementPurchaseCounter&) = delete;

    /// Listens to the purchases; false (logged) when the condition has no module.
    bool Start() override;
    void Stop() override;
    void Reset() override;
    std::string MissionDescription() const override;
    /// Shows the mission's icon in the image.
    void SetMissionIcon(Framework::Image& image) const override = 0;

protected:
    /// Whether a bought improvement counts for this condition.
    virtual bool Counts(const Improvement& bought) const = 0;

    virtual std::string DescriptionArgument() const { return {}; }

    GeneralImprovementPurchaseCondition& _condition;

private:
    void SubscribeToPurchases();
    void ImprovementApplied(const Improvement& bought);

    Platform::Subscription _initializeSubscription;
    Platform::Subscription _appliedSubscription;
};
} // namespace Detail

/// Counts the general improvements bought for the condition's floor; improvements of every
/// floor do not count.
class GeneralImprovementPurchaseConditionController final : public Detail::GeneralImprovementPurchaseCounter
{
public:
    using GeneralImprovementPurchaseCounter::GeneralImprovementPurchaseCounter;

    std::string MissionDescriptionKey() const override;
    void SetMissionIcon(Framework::Image& image) const override;

protected:
    bool Counts(const Improvement& bought) const override;
    std::string DescriptionArgument() const override;
};

/// Counts every general improvement bought.
class AllGeneralImprovementsPurchaseConditionController final : public Detail::GeneralImprovementPurchaseCounter
{
public:
    using GeneralImprovementPurchaseCounter::GeneralImprovementPurchaseCounter;

    std::string MissionDescriptionKey() const override;
    void SetMissionIcon(Framework::Image& image) const override;

protected:
    bool Counts(const Improvement& bought) const override;
};

/// The record of the purchase condition: {"generalImprovementsModule": module key, "generator":
/// floor key (empty for any floor), "upgradesNeededEquation": equation record}. A condition built
/// from it does not start from the total bought.
class GeneralImprovementPurchaseConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.GeneralImprovementPurchaseConditionConfig";

    std::string generalImprovementsModule;
    std::string generator;
    Framework::EquationConfig upgradesNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The condition; null (logged) when the equation does not build. A module key that names
    /// no general improvements module, or a floor key the tower does not have, is logged.
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Economy::Improvements
