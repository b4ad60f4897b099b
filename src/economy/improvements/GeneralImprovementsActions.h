#pragma once

#include "framework/blocks/IAction.h"
#include "platform/core/Object.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Economy::Improvements {

class GeneralImprovementsModule;

/// Starts the general improvements again from improvement 0 (one of prestige's reset actions).
class RestartGeneralImprovementsAction final : public Framework::IAction
{
public:
    explicit RestartGeneralImprovementsAction(GeneralImprovementsModule* module);

    GeneralImprovementsModule* GetGeneralImprovementsModule() const { return _generalImprovementsModule.Get(); }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    Platform::Ref<GeneralImprovementsModule> _generalImprovementsModule;
};

/// Runs the restart; ignores its arguments.
class RestartGeneralImprovementsActionController final : public Framework::IActionController
{
public:
    explicit RestartGeneralImprovementsActionController(RestartGeneralImprovementsAction& action);

    /// False, doing nothing, while the module is not initialised.
    bool Execute(std::span<const double> args) override;

private:
    RestartGeneralImprovementsAction& _action;
};

/// The record of the restart: {"generalImprovementsModule": module key}.
class RestartGeneralImprovementsActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.RestartGeneralImprovementsActionConfig";

    std::string generalImprovementsModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// The action, with the module of that key (none, logged, when there is no such module).
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Economy::Improvements
