#pragma once

#include "framework/assets/AssetsHelper.h"
#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModuleBinding.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
}

namespace Economy::Generators {

/// Registers the tower's building blocks: the three conditions, the six actions (records) and
/// the income-per-second dynamic value (asset type).
void RegisterGeneratorBuildingBlocks(Platform::Engine& engine);

class Generator;
class GeneratorModel;
class GeneratorsModule;
class GeneratorLevelConditionConfig;
class GeneratorUpgradeConditionConfig;
class OfflineRewardEarnConditionConfig;

using GeneratorsModuleBinding = Framework::ModuleBinding<GeneratorsModule>;

/// Met when one floor reaches a level (the level-needed equation computed with no variables).
/// A record's generator is looked up by key once its module has arrived.
class GeneratorLevelCondition final : public Framework::ICondition
{
public:
    explicit GeneratorLevelCondition(const GeneratorLevelConditionConfig& config);
    GeneratorLevelCondition(
        GeneratorsModule* module, GeneratorModel* generator, std::unique_ptr<Framework::IEquation> levelNeededEquation);
    ~GeneratorLevelCondition() override;

    GeneratorsModule* GetGeneratorsModule() const { return _module->Module(); }

    GeneratorModel* GetGenerator() const { return _generator.Get(); }

    const Framework::IEquation* LevelNeededEquation() const { return _levelNeededEquation.get(); }

    /// The level needed: the equation with no variables (0 without an equation).
    double ComputeLevelNeeded() const;

    /// Null (with an error) while the condition has no generator.
    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<GeneratorsModuleBinding> _module;
    std::string _generatorKey;
    Platform::Ref<GeneratorModel> _generator;
    std::unique_ptr<Framework::IEquation> _levelNeededEquation;
    Platform::Subscription _resolved;
};

/// Follows one floor's level; the progress is the highest level seen.
class GeneratorLevelConditionController final : public Framework::CountingConditionController
{
public:
    GeneratorLevelConditionController(GeneratorLevelCondition& condition, double completeValue, double progress);
    ~GeneratorLevelConditionController() override;

    bool Start() override;
    void Stop() override;
    void Reset() override;
    /// "Mission_GeneratorLevel_Description" above level 1, else "Mission_OpenGenerator_Description".
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

private:
    Generator* RuntimeGenerator() const;

    GeneratorLevelCondition& _condition;
    Platform::Subscription _levelSubscription;
};

/// Met when one floor, or every floor together (no generator), gains a number of levels.
class GeneratorUpgradeCondition final : public Framework::ICondition
{
public:
    explicit GeneratorUpgradeCondition(const GeneratorUpgradeConditionConfig& config);
    GeneratorUpgradeCondition(
        GeneratorsModule* module, GeneratorModel* generator,
        std::unique_ptr<Framework::IEquation> upgradesNeededEquation);
    ~GeneratorUpgradeCondition() override;

    GeneratorsModule* GetGeneratorsModule() const { return _module->Module(); }

    /// Null for "every floor".
    GeneratorModel* GetGenerator() const { return _generator.Get(); }

    bool IsForAllGenerators() const { return _generatorKey.empty() && _generator.Get() == nullptr; }

    const Framework::IEquation* UpgradesNeededEquation() const { return _upgradesNeededEquation.get(); }

    double ComputeUpgradesNeeded() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<GeneratorsModuleBinding> _module;
    std::string _generatorKey;
    Platform::Ref<GeneratorModel> _generator;
    std::unique_ptr<Framework::IEquation> _upgradesNeededEquation;
    Platform::Subscription _resolved;
};

/// Counts the levels one floor gains.
class GeneratorUpgradeConditionController final : public Framework::CountingConditionController
{
public:
    GeneratorUpgradeConditionController(GeneratorUpgradeCondition& condition, double completeValue, double progress);
    ~GeneratorUpgradeConditionController() override;

    bool Start() override;
    void Stop() override;
    void Reset() override;

    std::string MissionDescriptionKey() const override { return "Mission_GeneratorUpgrade_Description"; }

    std::string MissionDescription() const override;

private:
    GeneratorUpgradeCondition& _condition;
    Platform::Subscription _levelSubscription;
};

/// Counts the levels every floor of the tower gains; starts counting once the module has
/// initialised when it is started before.
class AllGeneratorsUpgradeConditionController final : public Framework::CountingConditionController
{
public:
    AllGeneratorsUpgradeConditionController(
        GeneratorUpgradeCondition& condition, double completeValue, double progress);
    ~AllGeneratorsUpgradeConditionController() override;

    bool Start() override;
    void Stop() override;
    void Reset() override;

    std::string MissionDescriptionKey() const override { return "Mission_GeneratorUpgrade_Description_All"; }

    std::string MissionDescription() const override;

private:
    void SubscribeToGenerators(GeneratorsModule& module);

    GeneratorUpgradeCondition& _condition;
    Platform::Subscription _initializeSubscription;
    std::vector<Platform::Subscription> _levelSubscriptions;
};

/// Met by every offline payment for a time away longer than the settings' minimum.
class OfflineRewardEarnCondition final : public Framework::ICondition
{
public:
    explicit OfflineRewardEarnCondition(const OfflineRewardEarnConditionConfig& config);
    explicit OfflineRewardEarnCondition(GeneratorsModule* module);

    GeneratorsModule* GetGeneratorsModule() const { return _module->Module(); }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// This kind keeps no progress: logs "This condition does not use progress" and answers null.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<GeneratorsModuleBinding> _module;
};

class OfflineRewardEarnConditionController final : public Framework::IConditionController
{
public:
    explicit OfflineRewardEarnConditionController(OfflineRewardEarnCondition& condition);
    ~OfflineRewardEarnConditionController() override;

    Platform::Sink<Framework::IConditionController&> OnProgress() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onProgress);
    }

    Platform::Sink<Framework::IConditionController&> OnComplete() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onComplete);
    }

    double Progress() const override { return _completed ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return _completed; }

    bool Start() override;
    void Stop() override;

    void Reset() override { _completed = false; }

    void Dispose() override;

private:
    void Subscribe(GeneratorsModule& module);
    void OnOfflineRewardEarn(float seconds);

    OfflineRewardEarnCondition& _condition;
    bool _completed = false;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _earnSubscription;
    Platform::Event<Framework::IConditionController&> _onProgress;
    Platform::Event<Framework::IConditionController&> _onComplete;
};

/// Record: "generatorsModule", "generator" (model key), "levelNeededEquation".
class GeneratorLevelConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.GeneratorLevelConditionConfig";

    std::string generatorsModule;
    std::string generator;
    Framework::EquationConfig levelNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Record: "generatorsModule", "generator" (model key; empty or absent for every floor),
/// "upgradesNeededEquation".
class GeneratorUpgradeConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.GeneratorUpgradeConditionConfig";

    std::string generatorsModule;
    std::string generator;
    Framework::EquationConfig upgradesNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Record: "generatorsModule".
class OfflineRewardEarnConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.OfflineRewardEarnConditionConfig";

    std::string generatorsModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

namespace Detail {
/// Reads an optional equation member of a record; false (logged) when it is present and not
/// a record object.
bool ReadEquationMember(const Platform::FieldReader& data, std::string_view key, Framework::EquationConfig& out);
void WriteEquationMember(Platform::FieldWriter& data, std::string_view key, const Framework::EquationConfig& value);
/// The equation at `vars`; 0 (logged once per call) when there is none or its value is not a
/// finite number.
double SafeCalc(const Framework::IEquation* equation, std::span<const double> vars, std::string_view owner);
} // namespace Detail

} // namespace Economy::Generators
