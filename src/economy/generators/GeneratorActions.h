#pragma once

#include "economy/generators/GeneratorConditions.h"

#include "framework/blocks/IAction.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Economy::Generators {

class GeneratorsModule;

/// How far the rate and upgrade-cost actions may take one controller's running value: its
/// reductions together never remove more than 95 % of a cycle time or price, so that no cycle
/// time or price reaches 0 (which would make the income per second infinite).
inline constexpr float kMinReductionRunningValue = 0.05f;

/// Level-based improvement values. With two or more arguments [to, from] the sum of the
/// equation at every level from `from` to `to` - 1 (both truncated toward zero); an infinite or
/// not-a-number bound adds nothing, and at most `kMaxSummedLevels` levels are summed. With fewer
/// arguments the equation at the arguments as given. Values that are not finite numbers count 0.
namespace ImprovementValues {
    inline constexpr int64_t kMaxSummedLevels = 100000;
    double SumDouble(const Framework::IEquation* equation, std::span<const double> args);
    float SumFloat(const Framework::IEquation* equation, std::span<const double> args);
}

/// The module part shared by every generator action: the module named by key (loaded by
/// address) or given in code.
class GeneratorsActionBase : public Framework::IAction
{
public:
    GeneratorsModule* GetGeneratorsModule() const;
    /// The module when it is there and initialised, else null.
    GeneratorsModule* ReadyModule() const;
    std::string ModuleKey() const;

protected:
    explicit GeneratorsActionBase(std::shared_ptr<GeneratorsModuleBinding> module)
        : _module(std::move(module))
    {
    }

private:
    std::shared_ptr<GeneratorsModuleBinding> _module;
};

class ImproveGeneratorsIncomeActionConfig;
class ImproveGeneratorsRateActionConfig;
class ImproveGeneratorsUpgradeCostActionConfig;
class ImproveOfflineRewardActionConfig;
class OfflineTimeIncrementActionConfig;
class RestartGeneratorsActionConfig;

/// Raises every floor's income by a level-based factor (global power multiplier).
class ImproveGeneratorsIncomeAction final : public GeneratorsActionBase
{
public:
    explicit ImproveGeneratorsIncomeAction(const ImproveGeneratorsIncomeActionConfig& config);
    ImproveGeneratorsIncomeAction(
        GeneratorsModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation, bool isTemporary);

    const Framework::IEquation* MultiplierEquation() const { return _multiplierEquation.get(); }
    bool IsTemporary() const { return _isTemporary; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::unique_ptr<Framework::IEquation> _multiplierEquation;
    bool _isTemporary = false;
};

/// Keeps the running sum of the income values applied; each execution applies the ratio of the
/// new sum to the old one.
class ImproveGeneratorsIncomeActionController final : public Framework::IActionController
{
public:
    explicit ImproveGeneratorsIncomeActionController(ImproveGeneratorsIncomeAction& action)
        : _action(action)
    {
    }
    bool Execute(std::span<const double> args) override;
    /// The equation at [level].
    double GetMultiplier(int level) const;
    double CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveGeneratorsIncomeAction& _action;
    double _currentMultiplier = 0.0;
};

/// Shortens every floor's cycle time by level-based fractions (global rate multiplier).
class ImproveGeneratorsRateAction final : public GeneratorsActionBase
{
public:
    explicit ImproveGeneratorsRateAction(const ImproveGeneratorsRateActionConfig& config);
    ImproveGeneratorsRateAction(
        GeneratorsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation, bool isTemporary);

    const Framework::IEquation* ImproveFactorEquation() const { return _improveFactorEquation.get(); }
    bool IsTemporary() const { return _isTemporary; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::unique_ptr<Framework::IEquation> _improveFactorEquation;
    bool _isTemporary = false;
};

/// Keeps one minus the sum of the reductions applied, never below `kMinReductionRunningValue`.
class ImproveGeneratorsRateActionController final : public Framework::IActionController
{
public:
    explicit ImproveGeneratorsRateActionController(ImproveGeneratorsRateAction& action)
        : _action(action)
    {
    }
    bool Execute(std::span<const double> args) override;
    float GetImproveFactor(int level) const;
    float CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveGeneratorsRateAction& _action;
    float _currentMultiplier = 0.0f;
};

/// Lowers every floor's upgrade price by level-based fractions (global upgrade-cost multiplier).
class ImproveGeneratorsUpgradeCostAction final : public GeneratorsActionBase
{
public:
    explicit ImproveGeneratorsUpgradeCostAction(const ImproveGeneratorsUpgradeCostActionConfig& config);
    ImproveGeneratorsUpgradeCostAction(
        GeneratorsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation, bool isTemporary);

    const Framework::IEquation* ImproveFactorEquation() const { return _improveFactorEquation.get(); }
    bool IsTemporary() const { return _isTemporary; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::unique_ptr<Framework::IEquation> _improveFactorEquation;
    bool _isTemporary = false;
};

/// Keeps one minus the sum of the reductions applied, never below `kMinReductionRunningValue`.
class ImproveGeneratorsUpgradeCostActionController final : public Framework::IActionController
{
public:
    explicit ImproveGeneratorsUpgradeCostActionController(ImproveGeneratorsUpgradeCostAction& action)
        : _action(action)
    {
    }
    bool Execute(std::span<const double> args) override;
    float GetImproveFactor(int level) const;
    float CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveGeneratorsUpgradeCostAction& _action;
    float _currentMultiplier = 0.0f;
};

/// Raises the offline income multiplier by level-based factors.
class ImproveOfflineRewardAction final : public GeneratorsActionBase
{
public:
    explicit ImproveOfflineRewardAction(const ImproveOfflineRewardActionConfig& config);
    ImproveOfflineRewardAction(GeneratorsModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation);

    const Framework::IEquation* MultiplierEquation() const { return _multiplierEquation.get(); }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::unique_ptr<Framework::IEquation> _multiplierEquation;
};

class ImproveOfflineRewardActionController final : public Framework::IActionController
{
public:
    explicit ImproveOfflineRewardActionController(ImproveOfflineRewardAction& action)
        : _action(action)
    {
    }
    bool Execute(std::span<const double> args) override;
    float GetMultiplier(int level) const;
    float CurrentMultiplier() const { return _currentMultiplier; }

private:
    ImproveOfflineRewardAction& _action;
    float _currentMultiplier = 0.0f;
};

/// Lengthens the offline cap by a fixed number of seconds on every execution.
class OfflineTimeIncrementAction final : public GeneratorsActionBase
{
public:
    explicit OfflineTimeIncrementAction(const OfflineTimeIncrementActionConfig& config);
    OfflineTimeIncrementAction(GeneratorsModule* module, int32_t increment);

    int32_t Increment() const { return _increment; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    int32_t _increment = 0;
};

class OfflineTimeIncrementActionController final : public Framework::IActionController
{
public:
    explicit OfflineTimeIncrementActionController(OfflineTimeIncrementAction& action)
        : _action(action)
    {
    }
    /// The arguments are not used.
    bool Execute(std::span<const double> args) override;

private:
    OfflineTimeIncrementAction& _action;
};

/// Resets the tower (prestige): every floor back to level 0.
class RestartGeneratorsAction final : public GeneratorsActionBase
{
public:
    explicit RestartGeneratorsAction(const RestartGeneratorsActionConfig& config);
    explicit RestartGeneratorsAction(GeneratorsModule* module);

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;
};

class RestartGeneratorsActionController final : public Framework::IActionController
{
public:
    explicit RestartGeneratorsActionController(RestartGeneratorsAction& action)
        : _action(action)
    {
    }
    /// The arguments are not used.
    bool Execute(std::span<const double> args) override;

private:
    RestartGeneratorsAction& _action;
};

/// Record: "generatorsModule", "multiplierEquation", "isTemporary".
class ImproveGeneratorsIncomeActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsIncomeActionConfig";

    std::string generatorsModule;
    Framework::EquationConfig multiplierEquation;
    bool isTemporary = false;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "generatorsModule", "improveFactorEquation", "isTemporary".
class ImproveGeneratorsRateActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsRateActionConfig";

    std::string generatorsModule;
    Framework::EquationConfig improveFactorEquation;
    bool isTemporary = false;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "generatorsModule", "improveFactorEquation", "isTemporary".
class ImproveGeneratorsUpgradeCostActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsUpgradeCostActionConfig";

    std::string generatorsModule;
    Framework::EquationConfig improveFactorEquation;
    bool isTemporary = false;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "generatorsModule", "multiplierEquation".
class ImproveOfflineRewardActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.ImproveOfflineRewardActionConfig";

    std::string generatorsModule;
    Framework::EquationConfig multiplierEquation;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "generatorsModule", "increment" (seconds).
class OfflineTimeIncrementActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.OfflineTimeIncrementActionConfig";

    std::string generatorsModule;
    int32_t increment = 0;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

/// Record: "generatorsModule".
class RestartGeneratorsActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Generators.RestartGeneratorsActionConfig";

    std::string generatorsModule;

    std::string_view TypeName() const override { return kTypeName; }
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy::Generators
