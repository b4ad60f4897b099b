/*
 * Runs a toast through one cycle: `Show()` switches the panel on, moves it up and books `Hide()`,
 * which moves it back down and switches it off once the tween completes. `_isVisible` stays true
 * until that completion, so a show during the sink changes at most the text.
 */
#include "game/scene/screens/Warning.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Label.h"

namespace Game {

void Warning::Show(const std::string& text)
{
    if (Platform::UI::Label* label = _warningText.Get())
    {
        label->SetText(text);
    }
    Show();
}

void Warning::Show()
{
    if (_isVisible)
    {
        return;
    }
    _isVisible = true;
    GetGameObject().SetActive(true);
    auto& transform = GetTransform();
    Platform::Tween::DoLocalMoveY(transform, transform.LocalPosition().y + _upAnimation, kMoveDuration);
    auto& engine = Platform::Engine::Current();
    engine.GetScheduler().Cancel(_hideCall);
    // The wait starts together with the rise, so the panel rests at the top for about 1.2 - 0.15 =
    // 1.05 s.
    _hideCall = engine.GetScheduler().Delay(
        kStayDuration, [this]() { Hide(); }, &GetGameObject());
}

void Warning::Hide()
{
    auto& transform = GetTransform();
    Platform::Ref<Warning> self(this);
    // The target is relative to where the panel is now: raised from y 0 to 180, it returns to 0.
    Platform::Tween::DoLocalMoveY(transform, transform.LocalPosition().y - _upAnimation, kMoveDuration)
        .OnComplete([self]() {
            if (Warning* warning = self.Get())
            {
                warning->GetGameObject().SetActive(false);
                warning->_isVisible = false;
            }
        });
}

void Warning::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _warningText.Read(fields, "_warningText");
    fields.Read("_upAnimation", _upAnimation);
}

} // namespace Game
