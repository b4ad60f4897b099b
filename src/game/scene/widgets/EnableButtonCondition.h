#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/modules/ModulesManager.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

#include <memory>

namespace Game {

/// Keeps the button on its object switched off until a data-driven condition is met. Fields:
/// "_modulesManager" (asset), "_enableCondition" (a condition record), "_autoInit" (true). Main
/// thread only.
class EnableButtonCondition final : public Platform::Component
{
public:
    void Init(Framework::ModulesManager* manager);
    void Init();

    /// The button's usable flag.
    bool Enabled();

    void SetCondition(std::unique_ptr<Framework::ICondition> condition) { _enableCondition = std::move(condition); }

    void SetModulesManager(Framework::ModulesManager* manager) { _modulesManager = manager; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::UI::Button* GetButton();
    void SetButtonEnabled(bool enabled);
    void Release();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    std::unique_ptr<Framework::ICondition> _enableCondition;
    bool _autoInit = true;
    std::unique_ptr<Framework::IConditionController> _conditionController;
    Platform::Ref<Platform::UI::Button> _button;
    Platform::Subscription _complete;
    Platform::Subscription _loadComplete;
};

} // namespace Game
