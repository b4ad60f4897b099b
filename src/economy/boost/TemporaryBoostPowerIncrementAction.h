#pragma once

#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "framework/blocks/IAction.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Economy::Boost {

class TemporaryBoostModule;

/// An action that raises the boost's factor by a fixed increment per execution (special
/// improvements, owned special fishes).
class TemporaryBoostPowerIncrementAction final : public Framework::IAction
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    TemporaryBoostPowerIncrementAction(TemporaryBoostModule* module, std::string moduleKey, float increment);

    /// Null when there is no such module or it is gone.
    TemporaryBoostModule* GetTemporaryBoostModule() const { return _temporaryBoostModule->Module(); }

    float Increment() const { return _increment; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    std::shared_ptr<TemporaryBoostModuleBinding> _temporaryBoostModule;
    float _increment;
};

/// Runs one increment action. The action outlives its controllers.
class TemporaryBoostPowerIncrementActionController final : public Framework::IActionController
{
public:
    explicit TemporaryBoostPowerIncrementActionController(TemporaryBoostPowerIncrementAction& action);

    const TemporaryBoostPowerIncrementAction& Action() const { return _action; }

    /// Ignores its arguments: each execution adds the increment once more. False, and nothing
    /// changes, while the boost module is not initialised.
    bool Execute(std::span<const double> args) override;

private:
    TemporaryBoostPowerIncrementAction& _action;
};

/// The record of the increment action: {"temporaryBoostModule": module key, "increment": number}.
class TemporaryBoostPowerIncrementActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.TemporaryBoostPowerIncrementActionConfig";

    std::string temporaryBoostModule;
    float increment = 0.0f;

    std::string_view TypeName() const override { return kTypeName; }

    /// Refuses (false, logged) an increment that is not a number.
    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The model, with the module of that key (none, logged, when there is no such module).
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy::Boost
