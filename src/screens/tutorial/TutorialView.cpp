/*
 * Stages what a tutorial shows over the game: a dimmer, a story panel and an action panel, two
 * pointing hands, a currency gift, and game elements lifted above the dimmer. Work that needs the
 * dimmer is passed to `Show`, which runs it once the fade is done, and template pieces are built
 * on first use through `ExecuteWhen`. Both can finish later, so callbacks fetch pieces and targets
 * again and check them for null. Lifting saves an element's old state, and the matching hide call
 * puts it back. `Clean` releases the built pieces but leaves the dimmer and the lifted elements
 * alone.
 */
#include "screens/tutorial/TutorialView.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/scene/effects/CurrencyTextEffect.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/IGeneratorPanel.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialMask.h"

#include <cmath>

namespace Screens::Tutorial {

namespace {

// The view that woke last. It is set in `Awake` and cleared when that view goes, so it is null
// while no view is awake.
TutorialView* s_current = nullptr;

Platform::Render::Camera* TowerCamera()
{
    return Platform::Engine::Current().GetRenderPipeline().MainCamera();
}

} // namespace

TutorialView::TutorialView() = default;

TutorialView::~TutorialView()
{
    // The comparison matters when a second view has woken before this one dies: clearing without
    // it would unregister the newer view.
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

TutorialView* TutorialView::Current()
{
    return s_current;
}

void TutorialView::Awake()
{
    s_current = this;
    const auto& layers = Platform::Render::RenderPipeline::CurrentLayers();
    // Looked up once here; `ShowGeneratorPanel` moves floors onto this layer.
    _tutorialLayer = layers.IdOf("Tutorial");
    if (TutorialMask* mask = _overlayMask.Get())
    {
        // Starts transparent and switched off, so the first `Show` fades in from nothing and no
        // touch is taken before it.
        mask->SetAlpha(0.0f);
        mask->GetGameObject().SetActive(false);
    }
}

void TutorialView::OnDestroy()
{
    if (s_current == this)
    {
        s_current = nullptr;
    }
    // A tutorial can end with the scene while the camera is still locked, so the lock is given
    // back here as well as in `SetCameraLocked(false)`.
    _cameraLock.Release();
}

// ---- the dimmer ----

void TutorialView::Show(std::function<void()> onComplete)
{
    // `_isVisible` turns true when the fade starts, not when it ends. A second call during the
    // fade therefore runs its callback at once, ahead of the first call's callback.
    if (_isVisible)
    {
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    TutorialMask* mask = _overlayMask.Get();
    // Without an overlay there is no fade to wait for: the view stays marked as hidden and
    // `onComplete` is not run.
    if (mask == nullptr)
    {
        Framework::Log::Error("TutorialView", "It has no overlay");
        return;
    }
    _isVisible = true;
    mask->GetGameObject().SetActive(true);
    // The fade of an earlier `Hide` ends by switching the dimmer off, so it is killed before this
    // one starts.
    _overlayTweener.Kill();
    Platform::Ref<TutorialView> self(this);
    _overlayTweener = Platform::UI::DoFade(*mask, kOverlayAlpha, kOverlayFade)
                          .OnComplete([self, onComplete = std::move(onComplete)]() {
                              if (TutorialView* view = self.Get())
                              {
                                  // The handle is emptied before the callback runs, because the
                                  // callback may itself call `Hide` and store a new fade there,
                                  // which a later reset would lose.
                                  view->_overlayTweener = {};
                                  if (onComplete)
                                  {
                                      onComplete();
                                  }
                              }
                          });
}

void TutorialView::Hide()
{
    // A repeated call does nothing, so it neither restarts the fade nor raises `_onHide` again.
    if (!_isVisible)
    {
        return;
    }
    // Cleared at the start of the fade out, so a `Show` that comes meanwhile counts as a new one
    // and fades back in.
    _isVisible = false;
    _overlayTweener.Kill();
    TutorialMask* mask = _overlayMask.Get();
    if (mask == nullptr)
    {
        return;
    }
    Platform::Ref<TutorialView> self(this);
    _overlayTweener = Platform::UI::DoFade(*mask, 0.0f, kOverlayFade).OnComplete([self]() {
        if (TutorialView* view = self.Get())
        {
            if (TutorialMask* dimmer = view->_overlayMask.Get())
            {
                dimmer->GetGameObject().SetActive(false);
            }
            view->_overlayTweener = {};
            // Raised last, with the dimmer off and the handle empty, so a listener can call `Show`
            // straight away without this completion undoing it.
            view->_onHide.Raise();
        }
    });
}

// ---- pieces ----

void TutorialView::ExecuteWhen(Piece& piece, std::function<void()> callback)
{
    // Already built: the callback runs before this method returns. Callers must be ready for both
    // timings, now or some time later.
    if (piece.instance.Get() != nullptr)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // A queue that isn't empty is the sign that a build is under way. Three calls before the piece
    // arrives give one instantiation and three callbacks, run in the order they came.
    const bool first = piece.queue.empty();
    // An empty callback is queued too, since the entry itself marks the build as started; it is
    // skipped when the queue runs.
    piece.queue.push_back(std::move(callback));
    if (!first)
    {
        return;
    }
    Platform::Ref<TutorialView> self(this);
    // Points at a member of this view, so the completion may use it only after `self` has proved
    // that the view still lives.
    Piece* slot = &piece;
    auto arrived = [self, slot](Platform::GameObject* instance) {
        TutorialView* view = self.Get();
        if (view == nullptr)
        {
            // The view went while the template was loading. Nothing else holds the new instance,
            // so it is released here or it would stay in the scene.
            if (instance != nullptr)
            {
                Framework::AssetsHelper::ReleaseInstance(*instance);
            }
            return;
        }
        slot->instance = instance;
        if (instance == nullptr)
        {
            Framework::Log::Error("TutorialView", "The template {0} could not be built", slot->address);
            // The waiting callbacks are dropped without being run. The emptied queue also lets the
            // next request try the build again.
            slot->queue.clear();
            return;
        }
        // Pieces are handed over switched off, and the show methods switch them on once they are
        // placed, so a piece isn't seen at its template position.
        instance->SetActive(false);
        // The callbacks are moved out before they run because one may ask for the same piece
        // again, as `ShowStory` does through `ShowStoryPanel`. The instance is already set by
        // then, so that inner request runs at once and the loop isn't disturbed.
        auto queue = std::move(slot->queue);
        slot->queue.clear();
        for (auto& call : queue)
        {
            if (call)
            {
                call();
            }
        }
    };
    Platform::UI::Canvas* front = _frontCanvas.Get();
    // A piece marked `underFront` is built as a child of the front canvas; without that canvas it
    // is built with no parent given, like the others.
    if (piece.underFront && front != nullptr)
    {
        Framework::AssetsHelper::Instantiate<Platform::GameObject>(piece.address, front->GetTransform(), arrived);
    }
    else
    {
        Framework::AssetsHelper::Instantiate<Platform::GameObject>(piece.address, arrived);
    }
}

void TutorialView::Destroy(Piece& piece)
{
    if (Platform::GameObject* instance = piece.instance.Get())
    {
        Framework::AssetsHelper::ReleaseInstance(*instance);
    }
    // With the reference empty, the next `ExecuteWhen` builds a fresh instance.
    piece.instance.Reset();
}

void TutorialView::ExecuteWhenStoryTextPanelInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_storyTextPanel, std::move(callback));
}

void TutorialView::ExecuteWhenActionTextPanelInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_actionTextPanel, std::move(callback));
}

void TutorialView::ExecuteWhenUIHandInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_uiHand, std::move(callback));
}

void TutorialView::ExecuteWhenGameHandInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_gameHand, std::move(callback));
}

void TutorialView::ExecuteWhenCurrencyGiftInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_currencyGift, std::move(callback));
}

void TutorialView::ExecuteWhenCurrencyTextEffectInstantiate(std::function<void()> callback)
{
    ExecuteWhen(_currencyTextEffect, std::move(callback));
}

// Null until the panel is built, after `Clean`, or when the instance has no `StoryText`. The other
// piece getters likewise give null without an instance, so callers test the result even inside an
// `ExecuteWhen` callback.
StoryText* TutorialView::StoryTextPanel() const
{
    Platform::GameObject* instance = _storyTextPanel.instance.Get();
    return instance != nullptr ? instance->GetComponent<StoryText>() : nullptr;
}

Platform::RectTransform* TutorialView::ActionTextPanel() const
{
    Platform::GameObject* instance = _actionTextPanel.instance.Get();
    return instance != nullptr ? instance->GetTransform().AsRect() : nullptr;
}

Platform::RectTransform* TutorialView::UiHand() const
{
    Platform::GameObject* instance = _uiHand.instance.Get();
    return instance != nullptr ? instance->GetTransform().AsRect() : nullptr;
}

Platform::Transform* TutorialView::GameHand() const
{
    Platform::GameObject* instance = _gameHand.instance.Get();
    return instance != nullptr ? &instance->GetTransform() : nullptr;
}

Platform::GameObject* TutorialView::CurrencyGift() const
{
    return _currencyGift.instance.Get();
}

// ---- story and action ----

void TutorialView::ShowStory(
    std::vector<Game::Tutorials::StoryTextInfo> texts, std::function<void()> onStoryEnds, bool showOverlay)
{
    ExecuteWhenStoryTextPanelInstantiate(
        [this, texts = std::move(texts), onStoryEnds = std::move(onStoryEnds), showOverlay]() mutable {
            if (onStoryEnds)
            {
                if (StoryText* story = StoryTextPanel())
                {
                    // The listener is added before the dimmer fades and before the lines begin, so
                    // even a very short story can't end unheard.
                    story->AddStoryEndListener(std::move(onStoryEnds));
                }
            }
            if (showOverlay)
            {
                // With the overlay the panel waits for the fade to finish; if the dimmer is
                // already up, `Show` calls back at once and there is no wait.
                Show([this, texts = std::move(texts)]() mutable { ShowStoryPanel(std::move(texts)); });
            }
            else
            {
                ShowStoryPanel(std::move(texts));
            }
        });
}

void TutorialView::ShowStoryPanel(std::vector<Game::Tutorials::StoryTextInfo> texts)
{
    // A `HideStory` still sliding out would end by clearing the panel and switching it off, so its
    // tween is stopped before the panel is used again.
    _storyTweener.Kill();
    ExecuteWhenStoryTextPanelInstantiate([this, texts = std::move(texts)]() mutable {
        StoryText* story = StoryTextPanel();
        Platform::RectTransform* rect = story != nullptr ? story->GetGameObject().GetTransform().AsRect() : nullptr;
        if (rect == nullptr)
        {
            return;
        }
        // Starts the panel its own height below its resting place at y 0: a panel 300 high starts
        // at -300 and slides up.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -rect->SizeDelta().y});
        if (Platform::UI::EventTrigger* trigger = _overlayTrigger.Get())
        {
            // An entry left by an earlier story is removed first; with two entries one tap would
            // call `Next` twice and skip text.
            if (_storyTriggerEntry != 0)
            {
                trigger->RemoveEntry(_storyTriggerEntry);
            }
            Platform::Ref<TutorialView> self(this);
            _storyTriggerEntry =
                trigger->AddEntry(Platform::UI::EPointerEvent::PointerClick, [self](Platform::UI::PointerEventData&) {
                    if (TutorialView* view = self.Get())
                    {
                        if (StoryText* panel = view->StoryTextPanel())
                        {
                            panel->Next();
                        }
                    }
                });
        }
        // Switched on only after it has been moved down, so it doesn't flash at its old place.
        story->GetGameObject().SetActive(true);
        Platform::Ref<TutorialView> self(this);
        _storyTweener = Platform::Tween::DoAnchorPosY(*rect, 0.0f, kPanelSlide)
                            .OnComplete([self, texts = std::move(texts)]() mutable {
                                if (TutorialView* view = self.Get())
                                {
                                    view->_storyTweener = {};
                                    if (StoryText* panel = view->StoryTextPanel())
                                    {
                                        // The lines are handed over when the slide ends, so typing
                                        // starts with the panel in place and the player doesn't
                                        // miss the first characters.
                                        panel->SetLines(std::move(texts));
                                        panel->Begin();
                                    }
                                }
                            });
    });
}

void TutorialView::HideStory()
{
    _storyTweener.Kill();
    StoryText* story = StoryTextPanel();
    if (story == nullptr)
    {
        return;
    }
    // Taps are cut off before the slide out begins, so a tap on the leaving panel can't move the
    // story on.
    if (Platform::UI::EventTrigger* trigger = _overlayTrigger.Get(); trigger != nullptr && _storyTriggerEntry != 0)
    {
        trigger->RemoveEntry(_storyTriggerEntry);
    }
    _storyTriggerEntry = 0;
    Platform::RectTransform* rect = story->GetGameObject().GetTransform().AsRect();
    if (rect == nullptr)
    {
        return;
    }
    Platform::Ref<TutorialView> self(this);
    _storyTweener = Platform::Tween::DoAnchorPosY(*rect, kStoryHiddenY, kPanelSlide).OnComplete([self]() {
        if (TutorialView* view = self.Get())
        {
            view->_storyTweener = {};
            if (StoryText* panel = view->StoryTextPanel())
            {
                // Clearing waits until the panel is out of sight, so the text doesn't vanish
                // during the slide. It also drops the story-end listeners, which would otherwise
                // fire at the end of the next story.
                panel->Clear();
                panel->GetGameObject().SetActive(false);
            }
        }
    });
}

void TutorialView::ShowAction(const std::string& textKey, bool showOverlay)
{
    if (showOverlay)
    {
        // The key is captured by value, because the fade can end after the caller's string has
        // gone.
        Show([this, textKey]() { ShowActionPanel(textKey); });
        return;
    }
    ShowActionPanel(textKey);
}

void TutorialView::ShowActionPanel(const std::string& textKey)
{
    // Stops a `HideAction` in progress, whose completion would switch off the panel that is about
    // to be shown.
    _actionTweener.Kill();
    ExecuteWhenActionTextPanelInstantiate([this, textKey]() {
        Platform::RectTransform* rect = ActionTextPanel();
        if (rect == nullptr)
        {
            return;
        }
        rect->SetAnchoredPosition(kActionStart);
        if (auto* localize = rect->GetGameObject().GetComponentInChildren<Platform::UI::LocalizedText>())
        {
            // The text is set while a newly built panel is still off, so the template's own
            // wording isn't seen.
            localize->SetTerm(textKey);
        }
        rect->GetGameObject().SetActive(true);
        Platform::Ref<TutorialView> self(this);
        _actionTweener = Platform::Tween::DoAnchorPosY(*rect, 0.0f, kActionSlideIn).OnComplete([self]() {
            if (TutorialView* view = self.Get())
            {
                view->_actionTweener = {};
            }
        });
    });
}

void TutorialView::HideAction()
{
    _actionTweener.Kill();
    Platform::RectTransform* rect = ActionTextPanel();
    if (rect == nullptr)
    {
        return;
    }
    Platform::Ref<TutorialView> self(this);
    // Slides down by the panel's own height, then switches it off. The instance is kept, so the
    // next action reuses it until `Clean` releases it.
    _actionTweener = Platform::Tween::DoAnchorPosY(*rect, -rect->SizeDelta().y, kPanelSlide).OnComplete([self]() {
        if (TutorialView* view = self.Get())
        {
            view->_actionTweener = {};
            if (Platform::RectTransform* panel = view->ActionTextPanel())
            {
                panel->GetGameObject().SetActive(false);
            }
        }
    });
}

// ---- hands ----

std::optional<Platform::Vector2> TutorialView::ScreenPoint(const Platform::Transform& target) const
{
    // A UI target gives the middle of its rectangle in window pixels: x 100 and width 40 give 120.
    // Anything else, or a rectangle with no canvas above it, is projected from its world position
    // by the main camera; with no camera there is no point to give.
    if (const Platform::RectTransform* rect = target.AsRect())
    {
        if (const Platform::UI::Canvas* canvas = Platform::UI::NearestCanvas(target))
        {
            const Platform::Render::RectF screen = canvas->RootRectToScreen(rect->RectInRoot());
            return Platform::Vector2{screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f};
        }
    }
    if (Platform::Render::Camera* camera = TowerCamera())
    {
        const Platform::Vector3 world = target.Position();
        return camera->WorldToScreen({world.x, world.y});
    }
    return std::nullopt;
}

void TutorialView::ShowUiHand(
    Platform::Transform& target, Platform::Vector3 offset, float rotation, Platform::Vector3 scale)
{
    Platform::Ref<Platform::Transform> targetRef(&target);
    // Each showing takes a new number, and `HideUiHand`, the gift and `Clean` raise it too. If
    // this call gets 4 and a later one makes it 5, the repeating placement below finds 4 out of
    // date and leaves the hand alone.
    const uint64_t request = ++_uiHandRequest;
    ExecuteWhenUIHandInstantiate([this, targetRef, offset, rotation, scale, request]() {
        // The hand follows its target while it shows (the camera may still glide, and a world
        // canvas learns where it is on screen only once drawn).
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        // One handle serves the hand, so an earlier follow is cancelled before a new one is
        // stored; otherwise two targets would pull at it in turn.
        scheduler.Cancel(_uiHandFollow);
        // Placed once right away, so the hand doesn't wait for the first repeat to appear.
        PlaceUiHand(targetRef, offset, rotation, scale);
        _uiHandFollow = scheduler.Every(
            kHandPlacementDelay,
            [this, targetRef, offset, rotation, scale, request]() {
                if (request == _uiHandRequest)
                {
                    PlaceUiHand(targetRef, offset, rotation, scale);
                }
            },
            &GetGameObject());
    });
}

void TutorialView::PlaceUiHand(
    const Platform::Ref<Platform::Transform>& targetRef, Platform::Vector3 offset, float rotation,
    Platform::Vector3 scale)
{
    {
        Platform::RectTransform* hand = UiHand();
        Platform::Transform* aim = targetRef.Get();
        Platform::UI::Canvas* front = _frontCanvas.Get();
        // A target that has gone, or a missing hand or canvas, leaves the hand as it stands; the
        // same holds below when no position can be worked out. The next repeat simply tries again.
        if (hand == nullptr || aim == nullptr || front == nullptr)
        {
            return;
        }
        std::optional<Platform::Vector2> screen = ScreenPoint(*aim);
        Platform::Vector2 root;
        // The position goes from the target's own space to window pixels and then into the front
        // canvas's units, since target and hand can belong to different canvases or to the world.
        if (!screen || !front->ScreenToRoot(*screen, root))
        {
            return;
        }
        // The offset is in world units: a unit of the tower is as many pixels as the camera says.
        if (Platform::Render::Camera* camera = TowerCamera())
        {
            // Pixels per world unit divided by pixels per canvas unit gives canvas units per world
            // unit. With 100 pixels per unit and a scale factor of 2 that is 50, so an offset of
            // 0.25 moves the hand 12.5 units. The lower bound keeps a zero scale factor from
            // dividing by zero.
            const float units =
                camera->PixelsPerUnit(camera->CurrentOutput()) / std::max(0.0001f, front->ScaleFactor());
            root.x += offset.x * units;
            root.y += offset.y * units;
        }
        hand->SetParent(&front->GetTransform(), false);
        hand->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // Anchored at the middle of the front canvas, which covers the window.
        if (const Platform::RectTransform* frontRect = front->GetTransform().AsRect())
        {
            // The hand's anchors sit at the middle, so its position must be counted from there: a
            // root x of 700 on a canvas centred at 540 becomes 160.
            const Platform::Vector2 middle = frontRect->RectInRoot().Center();
            root = {root.x - middle.x, root.y - middle.y};
        }
        hand->SetAnchoredPosition(root);
        hand->SetLocalRotation(rotation);
        hand->SetLocalScale({scale.x, scale.y, 1.0f});
        // Later siblings are drawn on top, and lifted elements share this canvas, so the hand goes
        // last again at every placement.
        hand->SetAsLastSibling();
        hand->GetGameObject().SetActive(true);
    }
}

void TutorialView::HideUiHand()
{
    // The number is raised and the follow cancelled before the hand goes off, as another placement
    // would switch it on again.
    ++_uiHandRequest;
    Platform::Engine::Current().GetScheduler().Cancel(_uiHandFollow);
    if (Platform::RectTransform* hand = UiHand())
    {
        hand->GetGameObject().SetActive(false);
    }
}

void TutorialView::ShowGameHand(
    Platform::Transform& target, Platform::Vector3 localPosition, float rotation, Platform::Vector3 scale,
    int32_t sortingOrder, int maskInteraction)
{
    // Building the hand can take a while, so the target is held by a reference that can be checked
    // when the hand arrives.
    Platform::Ref<Platform::Transform> targetRef(&target);
    ExecuteWhenGameHandInstantiate([this, targetRef, localPosition, rotation, scale, sortingOrder, maskInteraction]() {
        Platform::Transform* hand = GameHand();
        Platform::Transform* aim = targetRef.Get();
        if (hand == nullptr || aim == nullptr)
        {
            return;
        }
        // Made a child of the target, so it moves along with it and needs no repeated placement,
        // unlike the UI hand. The position, rotation and scale that follow are in the target's
        // space.
        hand->SetParent(aim, false);
        hand->SetLocalPosition(localPosition);
        hand->SetLocalRotation(rotation);
        hand->SetLocalScale(scale);
        // With both values 0 the sprite keeps the settings it has. If one is not 0 both are
        // written, so order 5 with interaction 0 also sets the interaction to 0.
        if (sortingOrder != 0 || maskInteraction != 0)
        {
            if (auto* sprite = hand->GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>())
            {
                sprite->SetSortingOrder(sortingOrder);
                sprite->SetMaskInteraction(static_cast<Platform::Render::EMaskInteraction>(maskInteraction));
            }
        }
        hand->GetGameObject().SetActive(true);
    });
}

void TutorialView::HideGameHand()
{
    if (Platform::Transform* hand = GameHand())
    {
        hand->GetGameObject().SetActive(false);
    }
}

// ---- the gift ----

void TutorialView::ShowCurrencyGift(
    Economy::CurrencyController& currency, double amount, std::function<void()> onPick, bool showHand)
{
    const Economy::CurrencyModel* model = currency.Model();
    // Text and material are worked out now and carried through the whole chain, so the closing
    // effect doesn't need the currency to be alive. Without a model the amount is plain
    // `std::to_string` output: 5 becomes "5.000000".
    const std::string text = model != nullptr ? model->FormatCurrency(amount, true) : std::to_string(amount);
    const std::string material = model != nullptr ? model->GameplayMaterial() : std::string();
    Platform::Ref<Economy::CurrencyController> currencyRef(&currency);
    // The stages run one after another: the dimmer fades in, the gift is built and pops up, then
    // the hand and the tap are set, and the tap pays, plays the text effect and finally calls
    // `onPick`.
    Show([this, currencyRef, amount, onPick = std::move(onPick), showHand, text, material]() mutable {
        ExecuteWhenCurrencyGiftInstantiate(
            [this, currencyRef, amount, onPick = std::move(onPick), showHand, text, material]() mutable {
                Platform::GameObject* gift = CurrencyGift();
                if (gift == nullptr)
                {
                    return;
                }
                // Scaled to nothing before it is switched on, so the pop starts from an unseen
                // gift, also when one left from an earlier showing is reused.
                gift->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
                gift->SetActive(true);
                Platform::Ref<TutorialView> self(this);
                // Runs when the pop is over; the tap is connected here, so a gift that is still
                // growing can't be picked.
                auto popped =
                    [self, currencyRef, amount, onPick = std::move(onPick), showHand, text, material]() mutable {
                        TutorialView* view = self.Get();
                        if (view == nullptr)
                        {
                            return;
                        }
                        view->ExecuteWhenUIHandInstantiate([self, showHand]() {
                            TutorialView* v = self.Get();
                            Platform::GameObject* bag = v != nullptr ? v->CurrencyGift() : nullptr;
                            Platform::RectTransform* hand = v != nullptr ? v->UiHand() : nullptr;
                            if (!showHand || bag == nullptr || hand == nullptr)
                            {
                                return;
                            }
                            // The gift borrows the hand `ShowUiHand` uses. Ending that follow
                            // first keeps the next repeat from pulling the hand back to its old
                            // target.
                            ++v->_uiHandRequest;
                            Platform::Engine::Current().GetScheduler().Cancel(v->_uiHandFollow);
                            // As a child of the gift the hand keeps its place beside it: 30 left
                            // of the middle and 60 off it vertically, in the gift's units.
                            hand->SetParent(&bag->GetTransform(), false);
                            hand->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                            hand->SetAnchoredPosition({-30.0f, -60.0f});
                            hand->SetLocalRotation(0.0f);
                            hand->SetLocalScale({2.0f, 2.0f, 1.0f});
                            hand->GetGameObject().SetActive(true);
                        });
                        Platform::GameObject* bag = view->CurrencyGift();
                        auto* trigger = bag != nullptr ? bag->GetComponent<Platform::UI::EventTrigger>() : nullptr;
                        if (trigger == nullptr)
                        {
                            Framework::Log::Error("TutorialView", "The gift takes no taps");
                            return;
                        }
                        view->_giftEntry = trigger->AddEntry(
                            Platform::UI::EPointerEvent::PointerClick,
                            [self, currencyRef, amount, onPick = std::move(onPick), showHand, text, material](
                                Platform::UI::PointerEventData& data) mutable {
                                TutorialView* v = self.Get();
                                // Zero means that the gift was already picked or that `Clean` has
                                // run, so a further tap pays nothing.
                                if (v == nullptr || v->_giftEntry == 0)
                                {
                                    return;
                                }
                                Platform::GameObject* giftObject = v->CurrencyGift();
                                if (auto* giftTrigger = giftObject != nullptr
                                        ? giftObject->GetComponent<Platform::UI::EventTrigger>()
                                        : nullptr)
                                {
                                    giftTrigger->RemoveEntry(v->_giftEntry);
                                }
                                // Only the first tap pays.
                                v->_giftEntry = 0;
                                if (showHand)
                                {
                                    v->HideUiHand();
                                }
                                if (Economy::CurrencyController* paid = currencyRef.Get())
                                {
                                    // Paid before any animation starts, so the amount doesn't
                                    // depend on an effect being built or played to its end.
                                    paid->Add(amount);
                                    // The burst of currency needs a counter to fly to; without one
                                    // the payment stands and the burst is left out.
                                    if (Game::CurrencyView* counter = Game::CurrencyView::Of(paid))
                                    {
                                        Platform::Vector3 from{};
                                        if (Platform::Render::Camera* camera = TowerCamera())
                                        {
                                            // The tap is in window pixels, while the burst starts
                                            // from a world point. Without a camera it starts from
                                            // the world's origin.
                                            const Platform::Vector2 world = camera->ScreenToWorld(data.position);
                                            from = {world.x, world.y, 0.0f};
                                        }
                                        counter->CurrencyExplossion(amount, from);
                                    }
                                }
                                v->ExecuteWhenCurrencyTextEffectInstantiate([self, onPick, text, material]() mutable {
                                    TutorialView* w = self.Get();
                                    Platform::GameObject* effectObject =
                                        w != nullptr ? w->_currencyTextEffect.instance.Get() : nullptr;
                                    auto* effect = effectObject != nullptr
                                        ? effectObject->GetComponent<Game::CurrencyTextEffect>()
                                        : nullptr;
                                    // With no effect to play, its end can't call `onPick`, so it
                                    // is called here and the tutorial still moves on.
                                    if (effect == nullptr)
                                    {
                                        if (onPick)
                                        {
                                            onPick();
                                        }
                                        return;
                                    }
                                    if (Platform::GameObject* giftNow = w->CurrencyGift())
                                    {
                                        if (auto* from = giftNow->GetTransform().AsRect(); from != nullptr)
                                        {
                                            if (auto* to = effectObject->GetTransform().AsRect())
                                            {
                                                // Takes over the gift's anchored position, so the
                                                // text rises from where the gift was tapped.
                                                to->SetAnchoredPosition(from->AnchoredPosition());
                                            }
                                        }
                                    }
                                    effectObject->SetActive(true);
                                    effect->Play(text, material, false, [self, onPick]() mutable {
                                        if (TutorialView* x = self.Get())
                                        {
                                            if (Platform::GameObject* done = x->_currencyTextEffect.instance.Get())
                                            {
                                                done->SetActive(false);
                                            }
                                        }
                                        // Outside the check for the view on purpose: the listener
                                        // is told that the effect ended even if the view has gone
                                        // by then.
                                        if (onPick)
                                        {
                                            onPick();
                                        }
                                    });
                                });
                                if (Platform::GameObject* giftNow = v->CurrencyGift())
                                {
                                    // The shrinking tween needs nothing but the gift itself, so it
                                    // holds a reference to that and not to the view. The gift ends
                                    // switched off and stays built for another showing.
                                    Platform::Ref<Platform::GameObject> giftRef(giftNow);
                                    Platform::Tween::DoScale(giftNow->GetTransform(), 0.0f, 0.15)
                                        .OnComplete([giftRef]() {
                                            if (Platform::GameObject* g = giftRef.Get())
                                            {
                                                g->SetActive(false);
                                            }
                                        });
                                }
                            });
                    };
                Platform::Tween::DoScale(gift->GetTransform(), 1.0f, 0.5)
                    .SetEase(Platform::Tween::EEase::OutBack)
                    .OnComplete(std::move(popped));
            });
    });
}

// ---- lifting ----

void TutorialView::ShowGeneratorPanel(Game::GeneratorPanel& panel)
{
    Platform::Ref<Game::GeneratorPanel> panelRef(&panel);
    Show([this, panelRef]() {
        Game::GeneratorPanel* floor = panelRef.Get();
        // The floor may have gone during the fade. One that is already lifted must be skipped, or
        // the tutorial layer would be saved as its own and `HideGeneratorPanel` would leave it
        // there.
        if (floor == nullptr || IsLifted(*floor))
        {
            return;
        }
        // Both layers are recorded before they are changed, as they can't be read back afterwards.
        _visibleGeneratorsPanels.push_back({panelRef, floor->SortingLayerId(), floor->CanvasSortingLayerId()});
        floor->SetSortingLayerId(_tutorialLayer);
        floor->SetCanvasSortingLayerId(_tutorialLayer);
        if (TutorialMask* mask = _overlayMask.Get())
        {
            // The hole is the floor's panel: the tank and its buttons.
            mask->AddHole(floor, [panelRef]() -> std::optional<Platform::Render::RectF> {
                // The floor, its current panel and the canvas are looked up at every call, so the
                // hole follows a floor that moves or swaps its panel. If a link is missing the
                // empty result makes the mask skip this hole.
                Game::GeneratorPanel* lifted = panelRef.Get();
                Game::IGeneratorPanel* current = lifted != nullptr ? lifted->CurrentPanel() : nullptr;
                Platform::UI::Canvas* canvas = current != nullptr ? current->Canvas() : nullptr;
                const Platform::RectTransform* rect =
                    canvas != nullptr ? canvas->GetGameObject().GetTransform().AsRect() : nullptr;
                if (rect == nullptr)
                {
                    return std::nullopt;
                }
                return canvas->RootRectToScreen(rect->RectInRoot());
            });
        }
    });
}

void TutorialView::HideGeneratorPanel(Game::GeneratorPanel& panel)
{
    auto it =
        std::find_if(_visibleGeneratorsPanels.begin(), _visibleGeneratorsPanels.end(), [&panel](const auto& lifted) {
            return lifted.panel.Get() == &panel;
        });
    if (it == _visibleGeneratorsPanels.end())
    {
        return;
    }
    // Back to the layers it was lifted from: the floor's panel is drawn over its tank only while
    // both keep their own order.
    const LiftedFloor lifted = *it;
    // The entry was copied first because erasing it invalidates `it`, and the saved layers are
    // still needed below.
    _visibleGeneratorsPanels.erase(it);
    panel.SetSortingLayerId(lifted.layer);
    panel.SetCanvasSortingLayerId(lifted.canvasLayer);
    if (TutorialMask* mask = _overlayMask.Get())
    {
        // The floor's address is the key given to `AddHole`, so it must be the same object here.
        // The dimmer itself stays up until `Hide`.
        mask->RemoveHole(&panel);
    }
}

bool TutorialView::IsLifted(const Game::GeneratorPanel& panel) const
{
    return std::any_of(_visibleGeneratorsPanels.begin(), _visibleGeneratorsPanels.end(), [&panel](const auto& lifted) {
        return lifted.panel.Get() == &panel;
    });
}

void TutorialView::ShowCanvas(const std::vector<Platform::UI::Canvas*>& canvases)
{
    std::vector<Platform::Ref<Platform::UI::Canvas>> refs;
    for (Platform::UI::Canvas* canvas : canvases)
    {
        if (canvas != nullptr)
        {
            // The lift waits for the fade, and a canvas may be destroyed in that time, so the raw
            // pointers are not kept.
            refs.emplace_back(canvas);
        }
    }
    Show([this, refs]() {
        for (const auto& ref : refs)
        {
            if (Platform::UI::Canvas* canvas = ref.Get())
            {
                auto* group = canvas->GetGameObject().GetComponent<Platform::UI::CanvasGroup>();
                if (group == nullptr)
                {
                    // The group is what lets a whole canvas ignore touches. One added here stays
                    // on the canvas after `HideCanvas`.
                    group = &canvas->GetGameObject().AddComponent<Platform::UI::CanvasGroup>();
                }
                // `try_emplace` records a canvas on its first lift only. If order 3 were raised to
                // 50 and then recorded again, 50 would pass for the original and the canvas would
                // never come back down.
                const auto [lifted, added] =
                    _liftedCanvases.try_emplace(canvas, LiftedCanvas{canvas->SortingOrder(), group->BlocksRaycasts()});
                (void)lifted;
                if (added)
                {
                    canvas->SetSortingOrder(_liftedCanvasOrder);
                    // The canvas is lifted to be seen, not used: touches pass through it while it
                    // is up.
                    group->SetBlocksRaycasts(false);
                }
            }
        }
    });
}

void TutorialView::HideCanvas(const std::vector<Platform::UI::Canvas*>& canvases)
{
    for (Platform::UI::Canvas* canvas : canvases)
    {
        if (canvas == nullptr)
        {
            continue;
        }
        // A canvas that isn't recorded was not lifted, so its order and touch setting are left as
        // they are.
        if (auto it = _liftedCanvases.find(canvas); it != _liftedCanvases.end())
        {
            canvas->SetSortingOrder(it->second.sortingOrder);
            if (auto* group = canvas->GetGameObject().GetComponent<Platform::UI::CanvasGroup>())
            {
                group->SetBlocksRaycasts(it->second.blocksRaycasts);
            }
            _liftedCanvases.erase(it);
        }
    }
}

void TutorialView::RectTransformOrigin::Return(Platform::RectTransform& component) const
{
    // The parent goes back first, since sibling index, anchors and positions are all relative to
    // it. The anchored position comes last because it is measured from the anchors restored before
    // it.
    component.SetParent(parent.Get(), true);
    component.SetSiblingIndex(siblingIndex);
    component.SetAnchors(anchorMin, anchorMax);
    component.SetSizeDelta(sizeDelta);
    component.SetLocalPosition(localPosition);
    component.SetAnchoredPosition(anchoredPosition);
}

void TutorialView::ShowRectTransform(Platform::RectTransform& component, int siblingIndex)
{
    Platform::UI::Canvas* front = _frontCanvas.Get();
    // An element that is already lifted is left alone; saving it again would record its place on
    // the front canvas as the origin to return to.
    if (front == nullptr || _visibleComponents.contains(&component))
    {
        return;
    }
    RectTransformOrigin origin;
    origin.parent = component.Parent();
    origin.siblingIndex = component.SiblingIndex();
    origin.localPosition = component.LocalPosition();
    origin.anchoredPosition = component.AnchoredPosition();
    origin.anchorMin = component.AnchorMin();
    origin.anchorMax = component.AnchorMax();
    origin.sizeDelta = component.SizeDelta();
    // Recorded before the first change, so `HideRectTransform` can restore the element even when
    // the placement below stops early.
    _visibleComponents.emplace(&component, origin);
    // Where it shows now, in window pixels: the HUD, the menu and the overlay are separate roots,
    // so the move keeps that place itself rather than through the parents' spaces.
    // Measured at its own scale 1 (a button may be popping in from 0), which it gets back after.
    const Platform::Vector3 scale = component.LocalScale();
    component.SetLocalScale({1.0f, 1.0f, 1.0f});
    const Platform::UI::Canvas* canvas = Platform::UI::NearestCanvas(component);
    const std::optional<Platform::Render::RectF> before =
        canvas != nullptr ? std::optional(canvas->RootRectToScreen(component.RectInRoot())) : std::nullopt;
    component.SetParent(&front->GetTransform(), true);
    // Decides what it covers among the front canvas's children: 0, as the Menu button uses, puts
    // it behind the others, the hand included.
    component.SetSiblingIndex(siblingIndex);
    Platform::Vector2 topLeft;
    Platform::Vector2 bottomRight;
    if (!before || !front->ScreenToRoot({before->x, before->y}, topLeft)
        || !front->ScreenToRoot({before->x + before->w, before->y + before->h}, bottomRight))
    {
        // Its old place can't be expressed on the front canvas, so it stays where the change of
        // parent left it, with its scale given back.
        component.SetLocalScale(scale);
        return;
    }
    // Fixed anchors at the front's middle, of the size it had on screen, then moved to its place.
    const Platform::Vector2 middle{0.5f, 0.5f};
    component.SetAnchors(middle, middle);
    // Sized by its two corners in the front canvas's units: 200 by 80 pixels at a scale factor of
    // 2 become 100 by 40. The absolute value keeps the size positive whichever way the vertical
    // axes run.
    component.SetSizeDelta({std::abs(bottomRight.x - topLeft.x), std::abs(bottomRight.y - topLeft.y)});
    // Measured again after the resize, so the shift below needs no knowledge of the element's
    // pivot.
    const Platform::Render::RectF now = front->RootRectToScreen(component.RectInRoot());
    Platform::Vector2 nowCorner;
    if (front->ScreenToRoot({now.x, now.y}, nowCorner))
    {
        const Platform::Vector2 at = component.AnchoredPosition();
        // Moves it by the gap between the wanted corner and the present one: wanted x 300, present
        // x 540 and position 0 give -240.
        component.SetAnchoredPosition({at.x + topLeft.x - nowCorner.x, at.y + topLeft.y - nowCorner.y});
    }
    component.SetLocalScale(scale);
}

void TutorialView::HideRectTransform(Platform::RectTransform& component)
{
    auto it = _visibleComponents.find(&component);
    if (it == _visibleComponents.end())
    {
        return;
    }
    // Copied before the entry is erased, as erasing frees the stored origin. With the entry gone
    // the element can be lifted again.
    const RectTransformOrigin origin = it->second;
    _visibleComponents.erase(it);
    origin.Return(component);
}

void TutorialView::ShowComponents(const std::vector<Platform::GameObject*>& objects)
{
    for (Platform::GameObject* object : objects)
    {
        if (object != nullptr)
        {
            object->SetActive(true);
        }
    }
}

// No earlier state is kept here, unlike the lifts: the objects are switched off whether or not
// `ShowComponents` switched them on.
void TutorialView::HideComponents(const std::vector<Platform::GameObject*>& objects)
{
    for (Platform::GameObject* object : objects)
    {
        if (object != nullptr)
        {
            object->SetActive(false);
        }
    }
}

void TutorialView::SetCameraLocked(bool locked)
{
    if (locked)
    {
        _cameraLock.Take();
    }
    else
    {
        _cameraLock.Release();
    }
}

// ---- cleaning up ----

void TutorialView::Clean()
{
    // The follow is ended before the hand is released, so no repeat tries to place it.
    ++_uiHandRequest;
    Platform::Engine::Current().GetScheduler().Cancel(_uiHandFollow);
    Destroy(_gameHand);
    // Released before the gift further down, because the hand may still be the gift's child.
    Destroy(_uiHand);
    if (_storyTextPanel.instance.Get() != nullptr)
    {
        if (_storyTweener.IsActive())
        {
            // Let it slide out, then go without being cleared.
            Platform::Ref<TutorialView> self(this);
            // The panel gets a reference of its own, as the view's is emptied below while the
            // slide is still running.
            Platform::Ref<Platform::GameObject> panel = _storyTextPanel.instance;
            _storyTweener.OnComplete([self, panel]() {
                if (Platform::GameObject* object = panel.Get())
                {
                    Framework::AssetsHelper::ReleaseInstance(*object);
                }
                if (TutorialView* view = self.Get())
                {
                    view->_storyTweener = {};
                }
            });
            // Forgotten at once, so a new story builds a fresh panel while the old one is still
            // sliding and later releases itself.
            _storyTextPanel.instance.Reset();
        }
        else
        {
            if (Platform::UI::EventTrigger* trigger = _overlayTrigger.Get();
                trigger != nullptr && _storyTriggerEntry != 0)
            {
                trigger->RemoveEntry(_storyTriggerEntry);
            }
            // Zero means that no entry is connected, which keeps `ShowStoryPanel` and `HideStory`
            // from removing this one again.
            _storyTriggerEntry = 0;
            Destroy(_storyTextPanel);
        }
    }
    if (_actionTextPanel.instance.Get() != nullptr)
    {
        // Handled like the story panel: a sliding panel is released when its tween ends, a resting
        // one right away. It has no tap entry to remove.
        if (_actionTweener.IsActive())
        {
            Platform::Ref<TutorialView> self(this);
            Platform::Ref<Platform::GameObject> panel = _actionTextPanel.instance;
            _actionTweener.OnComplete([self, panel]() {
                if (Platform::GameObject* object = panel.Get())
                {
                    Framework::AssetsHelper::ReleaseInstance(*object);
                }
                if (TutorialView* view = self.Get())
                {
                    view->_actionTweener = {};
                }
            });
            _actionTextPanel.instance.Reset();
        }
        else
        {
            Destroy(_actionTextPanel);
        }
    }
    Destroy(_currencyGift);
    // Makes a tap handler that still gets called return before it pays.
    _giftEntry = 0;
    Destroy(_currencyTextEffect);
}

void TutorialView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    // The mask and the tap trigger are both read from "_overlay", so the two components have to
    // sit on the same object.
    _overlayMask.Read(fields, "_overlay");
    _overlayTrigger.Read(fields, "_overlay");
    _frontCanvas.Read(fields, "_frontCanvas");
    fields.Read("_liftedCanvasOrder", _liftedCanvasOrder);
}

} // namespace Screens::Tutorial
