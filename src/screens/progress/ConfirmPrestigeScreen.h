#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Progress {

/// The confirmation of a prestige, opened from the map: the shells held and the bonus now, what
/// the move brings and the bonus after it, a title naming the next location when the move
/// completes this one, and two ways to confirm: moving with a fresh tower, or keeping the tower
/// for pearls ("Free" when a special fish waives the price). The first accepted tap switches
/// both off, so a double tap moves once; once the popup has closed the map plays the move.
/// Fields: "_prestigeCurrencyText", "_bonusText", "_titleText", "_rewardText",
/// "_confirmPrestigeButton" (binds "ConfirmPrestigeScreen.Prestige"),
/// "_confirmPrestigeWithoutResetProgressButton" ("ConfirmPrestigeScreen.PrestigeWithoutResetProgress"),
/// "_withoutResetPriceText" (its label, "PRICE"), "_fishPanel", "_fishIcon",
/// "_prestigeWithoutResetFish" (the special fish's key, optional), "_closeButton",
/// "_closeTrigger" (the area around the panel), "_mapView" (the map's template key). Template:
/// `assets/screens/progress/PrestigeConfirmation.json`. Main thread only.
class ConfirmPrestigeScreen final : public Game::Popup
{
public:
    static constexpr const char* kChangeLocationTitle = "Prestige_Confirm_ChangeLocationTitle";
    static constexpr const char* kFreeTerm = "Store_Free";

    void Prestige();
    void PrestigeWithoutResetProgress();
    void ShowFishInfo();

    bool CloseLocked() const { return _closeLocked; }

    /// Locked, the popup shows no close button and the area around it does not close it.
    void SetCloseLocked(bool locked);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void PlayHideAnimation(std::function<void()> done) override;

private:
    void Accept(bool resetProgress, bool payPrice);
    void SetButtons(bool enabled);

    Platform::ComponentRef<Platform::UI::Label> _prestigeCurrencyText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _bonusText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _titleText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _rewardText;
    Platform::ComponentRef<Platform::UI::Button> _confirmPrestigeButton;
    Platform::ComponentRef<Platform::UI::Button> _confirmPrestigeWithoutResetProgressButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _withoutResetPriceText;
    Platform::ObjectRef _fishPanel;
    Platform::ComponentRef<Platform::UI::Image> _fishIcon;
    std::string _prestigeWithoutResetFish;
    std::string _specialFishesModule = "SpecialFishes";
    Platform::ObjectRef _closeButton;
    Platform::ComponentRef<Platform::UI::Button> _closeTrigger;
    std::string _mapView = "Map";
    std::string _titleTerm;
    bool _closeLocked = false;
    bool _accepted = false;
    bool _resetProgress = true;
    bool _payPrice = false;
};

} // namespace Screens::Progress
