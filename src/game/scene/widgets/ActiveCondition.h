#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/modules/ModulesManager.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Game {

/// Keeps its object hidden until a data-driven condition is met, then shows it for good. Fields:
/// "_enableCondition" (a condition record), "_autoInit" (true: starts by itself). Main thread only.
class ActiveCondition final : public Platform::Component
{
public:
    void Init(Framework::ModulesManager* manager);
    /// Already met: the object keeps its state. Not met: it hides until the condition completes.
    void Init();

    bool IsWaiting() const { return _conditionController != nullptr; }

    void SetCondition(std::unique_ptr<Framework::ICondition> condition) { _enableCondition = std::move(condition); }

    void SetAutoInit(bool autoInit) { _autoInit = autoInit; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Release();

    Platform::Ref<Framework::ModulesManager> _modulesManager;
    std::unique_ptr<Framework::ICondition> _enableCondition;
    bool _autoInit = true;
    std::unique_ptr<Framework::IConditionController> _conditionController;
    Platform::Subscription _complete;
};

} // namespace Game
