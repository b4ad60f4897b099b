#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/CameraLock.h"
#include "game/tutorials/TutorialSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Rect.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "screens/tutorial/TutorialMask.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Game {
class CurrencyTextEffect;
class GeneratorPanel;
} // namespace Game

namespace Platform {
class GameObject;
class RectTransform;
class Transform;
} // namespace Platform

namespace Platform::UI {
class Canvas;
class EventTrigger;
} // namespace Platform::UI

namespace Screens::Tutorial {

class StoryText;

/// The one overlay every tutorial of the main scene draws with. It dims the scene and takes the
/// taps, except where it lifts what the player must look at or touch: a floor of the tower (a hole
/// in the dimmer that lets touches through), HUD canvases (drawn above it) and interface
/// rectangles (moved under its front canvas). Above it are the story panel, the action panel,
/// the pointing hands and the coin gift, each built from its template the first time it is asked
/// for; what is asked before a piece exists waits for it, in order. It holds the tutorials' lock
/// on the tower camera. Other views wait for `OnHide` while it `IsVisible`. Fields: "_overlay"
/// (the dimmer's object: a `TutorialMask` and an `EventTrigger`), "_frontCanvas" (object),
/// "_liftedCanvasOrder" (the order a lifted canvas draws at, between the dimmer and the front).
/// Template: `assets/tutorials/Tutorials.json`. Main thread only.
class TutorialView final : public Toolkit::UiBehaviour
{
public:
    static constexpr float kOverlayAlpha = 0.8f;
    static constexpr double kOverlayFade = 0.25;
    static constexpr double kPanelSlide = 0.25;
    static constexpr double kActionSlideIn = 0.2;
    static constexpr float kStoryHiddenY = -600.0f;
    static constexpr Platform::Vector2 kActionStart{0.0f, -148.0f};
    static constexpr double kHandPlacementDelay = 0.1;

    static constexpr std::string_view kStoryTextPanelAddress = "StoryTextPanel";
    static constexpr std::string_view kActionTextPanelAddress = "ActionTextPanel";
    static constexpr std::string_view kUiHandAddress = "UiTutorialHand";
    static constexpr std::string_view kGameHandAddress = "GameTutorialHand";
    static constexpr std::string_view kCurrencyGiftAddress = "CurrencyGift";
    static constexpr std::string_view kCurrencyTextEffectAddress = "CurrencyTextEffect";

    TutorialView();
    ~TutorialView() override;
    TutorialView(const TutorialView&) = delete;
    TutorialView& operator=(const TutorialView&) = delete;

    /// The overlay of the running main scene, or null.
    static TutorialView* Current();

    /// Fades the dimmer in; `onComplete` (may be empty) runs once it is up, at once when the
    /// overlay is already visible (also while it still fades in).
    void Show(std::function<void()> onComplete = {});
    /// Fades the dimmer out and raises `OnHide` at the end; nothing when hidden.
    void Hide();

    bool IsVisible() const { return _isVisible; }

    Platform::Sink<> OnHide() { return Platform::Sink<>(_onHide); }

    /// Shows a story; `onStoryEnds` (may be empty) runs when its last line is passed; with
    /// `showOverlay` the dimmer comes first.
    void
    ShowStory(std::vector<Game::Tutorials::StoryTextInfo> texts, std::function<void()> onStoryEnds, bool showOverlay);
    void HideStory();
    /// The story panel with these lines, without the dimmer step or an end callback.
    void ShowStoryPanel(std::vector<Game::Tutorials::StoryTextInfo> texts);

    /// Shows the instruction of term `textKey`.
    void ShowAction(const std::string& textKey, bool showOverlay);
    void HideAction();
    void ShowActionPanel(const std::string& textKey);

    /// Points the interface hand at `target` (its centre plus `offset` world units), turned by
    /// `rotation` degrees and scaled. The hand is drawn on the front canvas, over the dimmer.
    void ShowUiHand(Platform::Transform& target, Platform::Vector3 offset, float rotation, Platform::Vector3 scale);
    void HideUiHand();

    /// Points the world hand at a world object (parented to it).
    void ShowGameHand(
        Platform::Transform& target, Platform::Vector3 localPosition, float rotation, Platform::Vector3 scale,
        int32_t sortingOrder, int maskInteraction);
    void HideGameHand();

    /// A bag of coins the player taps once: `amount` goes to `currency` (exactly once, flying to
    /// its HUD counter), then `onPick` runs after its amount has floated up.
    void
    ShowCurrencyGift(Economy::CurrencyController& currency, double amount, std::function<void()> onPick, bool showHand);

    /// Lifts a floor out of the dimmer (once; again does nothing) / puts it back.
    void ShowGeneratorPanel(Game::GeneratorPanel& panel);
    void HideGeneratorPanel(Game::GeneratorPanel& panel);

    /// Draws the canvases above the dimmer / back at the order they had. A lifted canvas is there
    /// to be seen: touches pass through it to the dimmer (a tap on a presented counter moves the
    /// story on as a tap beside it does).
    void ShowCanvas(const std::vector<Platform::UI::Canvas*>& canvases);
    void HideCanvas(const std::vector<Platform::UI::Canvas*>& canvases);

    /// Moves a rectangle under the front canvas (keeping its place on screen) at `siblingIndex` /
    /// puts it back under its parent, at its sibling place and local position.
    void ShowRectTransform(Platform::RectTransform& component, int siblingIndex);
    void HideRectTransform(Platform::RectTransform& component);

    void ShowComponents(const std::vector<Platform::GameObject*>& objects);
    void HideComponents(const std::vector<Platform::GameObject*>& objects);

    /// Destroys the pieces (a sliding story or action panel at the end of its slide). Leaves the
    /// dimmer, lifted floors, canvases and rectangles as they are.
    void Clean();

    /// Keeps the tower camera still (the tutorials' own hold) or lets it go.
    void SetCameraLocked(bool locked);

    bool IsCameraLocked() const { return _cameraLock.IsTaken(); }

    void ExecuteWhenStoryTextPanelInstantiate(std::function<void()> callback);
    void ExecuteWhenActionTextPanelInstantiate(std::function<void()> callback);
    void ExecuteWhenUIHandInstantiate(std::function<void()> callback);
    void ExecuteWhenGameHandInstantiate(std::function<void()> callback);
    void ExecuteWhenCurrencyGiftInstantiate(std::function<void()> callback);
    void ExecuteWhenCurrencyTextEffectInstantiate(std::function<void()> callback);

    StoryText* StoryTextPanel() const;
    Platform::RectTransform* ActionTextPanel() const;
    Platform::RectTransform* UiHand() const;
    Platform::Transform* GameHand() const;
    Platform::GameObject* CurrencyGift() const;

    TutorialMask* Mask() const { return _overlayMask.Get(); }

    /// Whether the floor is lifted.
    bool IsLifted(const Game::GeneratorPanel& panel) const;

    /// Whether the rectangle is lifted.
    bool IsLifted(const Platform::RectTransform& component) const { return _visibleComponents.contains(&component); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// A piece built from a template on first need, with what waits for it.
    struct Piece
    {
        Piece(std::string_view templateAddress, bool front)
            : address(templateAddress)
            , underFront(front)
        { }

        std::string_view address;
        bool underFront = true;
        Platform::Ref<Platform::GameObject> instance;
        std::vector<std::function<void()>> queue;
    };

    struct RectTransformOrigin
    {
        Platform::Ref<Platform::Transform> parent;
        int siblingIndex = 0;
        Platform::Vector3 localPosition;
        Platform::Vector2 anchoredPosition;
        Platform::Vector2 anchorMin;
        Platform::Vector2 anchorMax;
        Platform::Vector2 sizeDelta;

        void Return(Platform::RectTransform& component) const;
    };

    void ExecuteWhen(Piece& piece, std::function<void()> callback);
    void Destroy(Piece& piece);
    void PlaceUiHand(
        const Platform::Ref<Platform::Transform>& targetRef, Platform::Vector3 offset, float rotation,
        Platform::Vector3 scale);
    /// Where a transform shows on the window (pixels).
    std::optional<Platform::Vector2> ScreenPoint(const Platform::Transform& target) const;

    Game::ComponentLink<TutorialMask> _overlayMask;
    Game::ComponentLink<Platform::UI::EventTrigger> _overlayTrigger;
    Game::ComponentLink<Platform::UI::Canvas> _frontCanvas;
    int _liftedCanvasOrder = 33;
    int32_t _tutorialLayer = 3;
    Piece _gameHand{kGameHandAddress, false};
    Piece _uiHand{kUiHandAddress, true};
    Piece _storyTextPanel{kStoryTextPanelAddress, true};
    Piece _actionTextPanel{kActionTextPanelAddress, true};
    Piece _currencyGift{kCurrencyGiftAddress, true};
    Piece _currencyTextEffect{kCurrencyTextEffectAddress, true};
    uint64_t _storyTriggerEntry = 0;
    uint64_t _giftEntry = 0;
    uint64_t _uiHandRequest = 0;
    Platform::ScheduleHandle _uiHandFollow;
    bool _isVisible = false;
    Platform::Tween::Tween _overlayTweener;
    Platform::Tween::Tween _storyTweener;
    Platform::Tween::Tween _actionTweener;

    /// A lifted floor and the sorting layers it goes back to.
    struct LiftedFloor
    {
        Platform::Ref<Game::GeneratorPanel> panel;
        int32_t layer = 0;
        int32_t canvasLayer = 0;
    };

    std::vector<LiftedFloor> _visibleGeneratorsPanels;
    std::map<const Platform::RectTransform*, RectTransformOrigin> _visibleComponents;

    /// A lifted canvas: the order it draws at again, and whether its group took touches.
    struct LiftedCanvas
    {
        int sortingOrder = 0;
        bool blocksRaycasts = true;
    };

    std::map<const Platform::UI::Canvas*, LiftedCanvas> _liftedCanvases;
    Game::CameraLock _cameraLock{"Tutorial"};
    Platform::Event<> _onHide;
};

} // namespace Screens::Tutorial
