#include "game/scene/hud/CurrencyText.h"

#include "game/scene/hud/CurrencyView.h"
#include "platform/scene/GameObject.h"

namespace Game {

void CurrencyText::Init(CurrencyView* view)
{
    Unfollow();
    _currencyView = view;
    if (IsActiveAndEnabled())
    {
        Follow();
    }
}

void CurrencyText::Start()
{
    _started = true;
    if (!_subscribed)
    {
        Follow();
    }
}

void CurrencyText::OnEnable()
{
    // The first follow waits for Start, so that a counter set up in the same frame is bound.
    if (_started && !_subscribed)
    {
        Follow();
    }
}

void CurrencyText::OnDisable()
{
    Unfollow();
}

void CurrencyText::OnDestroy()
{
    Unfollow();
}

void CurrencyText::Follow()
{
    CurrencyView* view = _currencyView.Get();
    if (view == nullptr)
    {
        return;
    }
    Refresh();
    _change = view->OnCurrencyChange().Subscribe([this]() { Refresh(); });
    _subscribed = true;
}

void CurrencyText::Unfollow()
{
    _change.Reset();
    _subscribed = false;
}

void CurrencyText::Refresh()
{
    CurrencyView* view = _currencyView.Get();
    Platform::UI::Label* label = Text();
    // A counter not started yet has no text: the label keeps its placeholder until it has.
    if (view != nullptr && label != nullptr && view->IsInitialized())
    {
        label->SetText(view->CurrencyString());
    }
}

Platform::UI::Label* CurrencyText::Text()
{
    if (!_text)
    {
        _text = GetGameObject().GetComponent<Platform::UI::Label>();
    }
    return _text.Get();
}

void CurrencyText::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _currencyView.Read(fields, "_currencyView");
}

} // namespace Game
