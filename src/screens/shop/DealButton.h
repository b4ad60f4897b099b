#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <string>

namespace Engagement::Deals {
class DealController;
}

namespace Platform::UI {
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Shop {

/// A deal's button on the HUD's side panel: its name and the time it stays on sale (refreshed
/// every second, "Deal_TimeInfo_End" once over); a tap opens the deal's popup, and the button
/// goes once the deal is no longer on sale. Fields: "_titleText", "_timerContainer",
/// "_timeInfoText", "_dealsModule".
class DealButton final : public Platform::Component
{
public:
    void Setup(Engagement::Deals::DealController& deal);

    /// The button's press.
    void GoToDeal();

    const std::string& DealKey() const { return _dealKey; }

    static Platform::Sink<Engagement::Deals::DealController&> OnInteract()
    {
        return Platform::Sink<Engagement::Deals::DealController&>(s_onInteract);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Engagement::Deals::DealController* Deal() const;
    void SetTimeInfo();

    Game::ComponentLink<Platform::UI::LocalizedText> _titleText;
    Game::ComponentLink<Platform::Transform> _timerContainer;
    Game::ComponentLink<Platform::UI::Label> _timeInfoText;
    std::string _dealsModule = "Deals";
    std::string _dealKey;
    Platform::ScheduleHandle _checkTimeRoutine;
    Platform::Subscription _inactive;

    static inline Platform::Event<Engagement::Deals::DealController&> s_onInteract;
};

/// The HUD's side panel of deals: one `DealButton` (template "_buttonTemplate") per deal on sale,
/// those on sale at start in their index order, a deal that starts later on top; the no-ads deal
/// is never offered to a player who has no adverts. Fields: "_dealsModule", "_buttonTemplate". Main thread only.
class DealsSidePanel final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void AddButton(Engagement::Deals::DealController& deal, bool onTop);
    static bool Offered(const Engagement::Deals::DealController& deal);

    std::string _dealsModule = "Deals";
    std::string _buttonTemplate = "DealSideButton";
    Platform::Subscription _initialize;
    Platform::Subscription _dealActive;
};

} // namespace Screens::Shop
