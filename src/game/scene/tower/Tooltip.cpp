/*
 * Runs one tooltip bubble through its cycle of filling, popping in, waiting, popping out and going
 * back to its manager. Setup fills and sizes it, Show starts a sequence that ends by calling Hide,
 * and Hide starts a second one that deactivates the bubble and reports to the manager. Both
 * sequences share _showTween, so each method kills the running one before starting its own.
 * _isVisible tells which half of the cycle the bubble is in.
 */
#include "game/scene/tower/Tooltip.h"

#include "game/scene/tower/TooltipController.h"
#include "game/scene/tower/TooltipManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>

namespace Game {

namespace {
// The text getters return references, so a missing label needs a string that outlives the call.
const std::string kNoText;

float PreferredWidth(const Platform::UI::Label* label)
{
    Platform::Vector2 size;
    return label != nullptr && label->PreferredSize(size) ? size.x : 0.0f;
}
} // namespace

const std::string& Tooltip::ActionText() const
{
    const Platform::UI::Label* label = _actionText.Get();
    return label != nullptr ? label->Text() : kNoText;
}

const std::string& Tooltip::RewardText() const
{
    const Platform::UI::Label* label = _rewardText.Get();
    return label != nullptr ? label->Text() : kNoText;
}

void Tooltip::Setup(
    TooltipController& controller, const std::string& actionText, const std::string& rewardText,
    const std::string& icon)
{
    _tooltipController = &controller;
    if (Platform::UI::Label* action = _actionText.Get())
    {
        action->SetText(actionText);
    }
    if (Platform::UI::Label* reward = _rewardText.Get())
    {
        reward->SetText(rewardText);
    }
    if (Platform::UI::Image* image = _iconImage.Get(); image != nullptr && !icon.empty())
    {
        image->SetSprite(icon);
    }
    if (Platform::RectTransform* rect = RectTransform())
    {
        // Room for the icon beside the reward line, and never narrower than the icon alone.
        const float width =
            std::max({PreferredWidth(_actionText.Get()) + 60.0f, PreferredWidth(_rewardText.Get()) + 110.0f, 120.0f});
        rect->SetSizeDelta({width, rect->SizeDelta().y});
    }
}

void Tooltip::Show(Platform::RectTransform& parent, Platform::Vector2 anchoredPosition)
{
    if (_isVisible)
    {
        return;
    }
    // A pop-out may still be running. Killing it also drops its closing callback, which would
    // otherwise deactivate the bubble that is being shown again.
    _showTween.Kill();
    _isVisible = true;
    Platform::RectTransform* rect = RectTransform();
    if (rect == nullptr)
    {
        return;
    }
    // Scaled to zero before activation, so the bubble does not flash at full size before the
    // pop-in starts.
    rect->SetLocalScale({0.0f, 0.0f, 1.0f});
    rect->SetParent(&parent, false);
    rect->SetAnchoredPosition(anchoredPosition);
    GetGameObject().SetActive(true);
    _showTween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _showTween.Append(Platform::Tween::DoScale(*rect, 1.0f, kScaleDuration));
    // The wait starts after the 0.1 second pop-in, so Hide is called about 2.1 seconds after Show.
    _showTween.AppendInterval(kTooltipDuration);
    _showTween.AppendCallback([self = Platform::Ref<Tooltip>(this)]() {
        if (Tooltip* tooltip = self.Get())
        {
            tooltip->Hide();
        }
    });
}

void Tooltip::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _showTween.Kill();
    // Cleared when the pop-out starts, not when it ends, so Show is accepted again during those
    // 0.1 seconds.
    _isVisible = false;
    Platform::RectTransform* rect = RectTransform();
    if (rect == nullptr)
    {
        return;
    }
    _showTween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _showTween.Append(Platform::Tween::DoScale(*rect, 0.0f, kScaleDuration));
    _showTween.AppendCallback([self = Platform::Ref<Tooltip>(this)]() {
        Tooltip* tooltip = self.Get();
        if (tooltip == nullptr)
        {
            return;
        }
        tooltip->_showTween = {};
        tooltip->GetGameObject().SetActive(false);
        TooltipController* controller = tooltip->_tooltipController.Get();
        TooltipManager* manager = controller != nullptr ? controller->Manager() : nullptr;
        // Back under the manager: the floor it stood on may go.
        if (manager != nullptr)
        {
            // The bubble is moved before the manager is told, so by the time TooltipHidden runs it
            // is inactive and no longer under the floor. Without a controller or manager it stays
            // where it is, inactive.
            tooltip->GetGameObject().GetTransform().SetParent(&manager->GetGameObject().GetTransform(), false);
            manager->TooltipHidden(*controller);
        }
    });
}

void Tooltip::OnDestroy()
{
    _showTween.Kill();
}

void Tooltip::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _actionText.Read(fields, "_actionText");
    _rewardText.Read(fields, "_rewardText");
    _iconImage.Read(fields, "_iconImage");
}

} // namespace Game
