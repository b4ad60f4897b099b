#pragma once

#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Game {

class TooltipController;

/// The tower's tooltip bubble: what to do (the action line), what it brings (the reward line)
/// and an icon. It pops in under a controller's rectangle, stays two seconds and pops out, then
/// tells its controller's manager it has hidden. Fields: "_actionText", "_rewardText" (labels),
/// "_iconImage". Main thread only.
class Tooltip final : public Toolkit::UiBehaviour
{
public:
    static constexpr double kTooltipDuration = 2.0;
    static constexpr double kScaleDuration = 0.1;

    /// Remembers the controller and sets the texts and icon (also while shown); the bubble is as
    /// wide as its longer line needs.
    void Setup(
        TooltipController& controller, const std::string& actionText, const std::string& rewardText,
        const std::string& icon);
    /// Ignored while visible; otherwise pops in under `parent` at `anchoredPosition`.
    void Show(Platform::RectTransform& parent, Platform::Vector2 anchoredPosition);
    /// Ignored while hidden; otherwise pops out, then leaves its parent.
    void Hide();

    bool IsVisible() const { return _isVisible; }

    TooltipController* Controller() const { return _tooltipController.Get(); }

    const std::string& ActionText() const;
    const std::string& RewardText() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Platform::ComponentRef<Platform::UI::Label> _actionText;
    Platform::ComponentRef<Platform::UI::Label> _rewardText;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::Tween::Sequence _showTween;
    Platform::Ref<TooltipController> _tooltipController;
    bool _isVisible = false;
};

} // namespace Game
