#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <cstddef>

namespace Game {
class PickedFish;
class SpecialFishModel;
class WeeklySpecialFishesModule;
} // namespace Game

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Store {
class WatchVideoButton;
}

namespace Screens::Progress {

class SpecialFishesWidget;

/// One of today's special-fish offers on the fishes tab, in its rarity's colours: bought at once
/// for pearls, or owned after the rarity's number of rewarded adverts ("specialFish"), one at a
/// time with its count (2/5); once owned it shows the owned mark, and the moment it becomes owned
/// the reward popup shows the fish. Fields: "_background", "_stroke", "_fishIcon",
/// "_generatorIcon", "_fishNameText", "_infoButton", "_infoButtonPanel", "_purchaseButton"
/// (binds "SpecialFishDealPanel.Purchase"), "_purchaseButtonText", "_watchVideoButton" (the
/// object with the `WatchVideoButton`), "_watchVideoText", "_ownedIcon", "_nextPickText"
/// (localised, "DAYS"). The info button binds "SpecialFishDealPanel.ShowFishInfo". Main thread
/// only.
class SpecialFishDealPanel final : public Platform::Component
{
public:
    static constexpr const char* kAdKey = "specialFish";

    /// Shows today's offer at `index` of the weekly offers.
    void Setup(SpecialFishesWidget& widget, size_t index);

    void Purchase();
    void ShowFishInfo();
    /// A rewarded advert of this offer ended.
    void AdEndCallback(bool rewarded);

    /// The offer shown, or null.
    Game::PickedFish* Picked() const;

    /// After a pearl offer was bought and its fish shown.
    static Platform::Sink<Game::SpecialFishModel&, Game::WeeklySpecialFishesModule&> OnPurchase()
    {
        return Platform::Sink<Game::SpecialFishModel&, Game::WeeklySpecialFishesModule&>(s_onPurchase);
    }

    /// After the advert that completed an advert offer, once its fish is owned and shown.
    static Platform::Sink<Game::SpecialFishModel&> OnAdRewarded()
    {
        return Platform::Sink<Game::SpecialFishModel&>(s_onAdRewarded);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void Refresh();
    void SetOwned(bool showReward);
    void SetAdsText();
    void ArmAdvert();
    void ApplyNextPick();

    Platform::ComponentRef<Platform::UI::Image> _background;
    Platform::ComponentRef<Platform::UI::Image> _stroke;
    Platform::ComponentRef<Platform::UI::Image> _fishIcon;
    Platform::ComponentRef<Platform::UI::Image> _generatorIcon;
    Platform::ComponentRef<Platform::UI::LocalizedText> _fishNameText;
    Platform::ComponentRef<Platform::UI::Button> _infoButton;
    Platform::ObjectRef _infoButtonPanel;
    Platform::ComponentRef<Platform::UI::Button> _purchaseButton;
    Platform::ComponentRef<Platform::UI::Label> _purchaseButtonText;
    Platform::ComponentRef<Store::WatchVideoButton> _watchVideoButton;
    Platform::ComponentRef<Platform::UI::Label> _watchVideoText;
    Platform::ObjectRef _ownedIcon;
    Platform::ComponentRef<Platform::UI::LocalizedText> _nextPickText;
    Platform::Ref<SpecialFishesWidget> _widget;
    size_t _index = 0;
    bool _hasPick = false;
    Platform::Subscription _enableChange;
    Platform::Subscription _tutorialChange;
    Platform::Subscription _counterChange;

    static inline Platform::Event<Game::SpecialFishModel&, Game::WeeklySpecialFishesModule&> s_onPurchase;
    static inline Platform::Event<Game::SpecialFishModel&> s_onAdRewarded;
};

} // namespace Screens::Progress
