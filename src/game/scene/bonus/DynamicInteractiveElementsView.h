#pragma once

#include "engagement/interactiveelements/IDynamicInteractiveElementsView.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace Engagement::DynamicInteractiveElements {
class DynamicInteractiveElementsModule;
}

namespace Game {

/// The main scene's bonus objects: each element the module invokes is created from one of its
/// model's templates and set off across the sky. Field: "_dynamicInteractiveElementsModule".
class DynamicInteractiveElementsView final
    : public Platform::Component,
      public Engagement::DynamicInteractiveElements::IDynamicInteractiveElementsView
{
public:
    std::weak_ptr<const void> ViewLifeToken() const override { return LifeToken(); }

    void SetModule(Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule* module)
    {
        _module = module;
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen();

    Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule* _module = nullptr;
    Platform::Subscription _initialized;
    Platform::Subscription _invoke;
};

} // namespace Game
