#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/ui/Label.h"

namespace Game {

class CurrencyView;

/// A label that mirrors a HUD counter's text (without the prefix) while its object is active.
/// Field: "_currencyView" (the counter's object). Main thread only.
class CurrencyText final : public Platform::Component
{
public:
    /// Follows `view` from now on (at once when the object is active, else when it becomes so).
    void Init(CurrencyView* view);

    bool IsSubscribed() const { return _subscribed; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow();
    void Unfollow();
    void Refresh();
    Platform::UI::Label* Text();

    Platform::ComponentRef<CurrencyView> _currencyView;
    Platform::Ref<Platform::UI::Label> _text;
    bool _subscribed = false;
    bool _started = false;
    Platform::Subscription _change;
};

} // namespace Game
