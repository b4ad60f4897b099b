/*
 * Fills the shop's scrolling list a step at a time and keeps the title bar naming the group in
 * view. StartBuild turns the modules' contents into a queue of steps; a step creates a row or
 * lists a group, then calls its `next`, which makes RunNextStep take the following one a frame
 * later. The final step applies the discount skin, marks the list as built and snaps to the
 * requested group. Hiding the screen empties the queue and changes the opening number, so late
 * asset callbacks no longer drive the build. Deals are looked up again by key when needed, since
 * one may end while its row loads.
 */
#include "screens/shop/ShopScreen.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/CurrencyPack.h"
#include "game/state/GameStateManager.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/ScrollView.h"
#include "screens/shop/CurrencyPackPanel.h"
#include "screens/shop/DealPanel.h"
#include "screens/shop/FreeCurrencyPackPanel.h"
#include "screens/shop/MenuGroup.h"
#include "screens/shop/PiggyBankPanel.h"
#include "screens/shop/SpecialDiscountShopHeader.h"
#include "screens/shop/SpecialDiscountSkinLocator.h"
#include "screens/shop/SpecialDiscountsSkin.h"
#include "screens/shop/TimeJumpPanel.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "ShopScreen";

// Gives null both for a key without a module and for a module of another type, so callers have one
// case to test.
template <typename T>
T* FindModule(const std::string& key)
{
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

/// The top of a rectangle in the space of the canvas it hangs in (y up).
float TopInRoot(const Platform::RectTransform& rect)
{
    // `y` is the bottom edge: a rectangle at 100 with a height of 50 has its top at 150.
    const Platform::Rect r = rect.RectInRoot();
    return r.y + r.height;
}
} // namespace

ShopScreen::ShopScreen() = default;

ShopScreen::~ShopScreen() = default;

Game::ShopModule* ShopScreen::ShopModule() const
{
    return FindModule<Game::ShopModule>(_shopModule);
}

Engagement::Deals::DealsModule* ShopScreen::DealsModule() const
{
    return FindModule<Engagement::Deals::DealsModule>(_dealsModule);
}

Engagement::PiggyBank::PiggyBankModule* ShopScreen::PiggyBankModule() const
{
    return FindModule<Engagement::PiggyBank::PiggyBankModule>(_piggyBankModule);
}

Engagement::RewardedActions::TimerActionRewardedModule* ShopScreen::FreePackModule() const
{
    return FindModule<Engagement::RewardedActions::TimerActionRewardedModule>(_freePackModule);
}

// Both conditions are needed: a hidden shop refuses purchases even while it is enabled.
bool ShopScreen::CanBuy() const
{
    return IsVisible() && _enabled;
}

void ShopScreen::SetEnabled(bool enabled)
{
    // Setting the same state again raises no event, so listeners hear real changes only.
    if (enabled == _enabled)
    {
        return;
    }
    _enabled = enabled;
    if (Platform::UI::ScrollView* scroll = _storeScrollRect.Get())
    {
        scroll->SetEnabled(enabled);
    }
    _onEnableChange.Raise(enabled);
}

// The new opening number invalidates the `next` callbacks handed out during an earlier opening.
void ShopScreen::OnOpen()
{
    _opening++;
    if (Platform::UI::ScrollView* scroll = _storeScrollRect.Get())
    {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    // A finished list is kept for later openings, and a queue that still holds steps is not filled
    // a second time.
    if (!_built && _steps.empty())
    {
        StartBuild();
    }
}

// Only queues the work; RunNextStep at the end starts it. Groups are listed in queue order, which
// OnScrollRectMove relies on, so a new group's step belongs where the group stands on the screen.
// The final step is queued whatever modules are present.
void ShopScreen::StartBuild()
{
    // A build cut short by hiding the screen may have listed some groups already; they would
    // otherwise appear twice.
    _menuGroups.clear();
    // Without a deals module, the piggy bank step and the deals group are left out along with the
    // deals.
    if (Engagement::Deals::DealsModule* deals = DealsModule())
    {
        _steps.emplace_back([this](std::function<void()> next) {
            Platform::Transform* piggy = _piggyBankPanel.Get();
            auto* panel = piggy != nullptr ? piggy->GetGameObject().GetComponent<PiggyBankPanel>() : nullptr;
            // Needs both the module and the panel component; if either is missing, the panel is
            // hidden rather than shown without data.
            if (PiggyBankModule() != nullptr && panel != nullptr)
            {
                panel->Setup(*this);
            }
            else if (piggy != nullptr)
            {
                piggy->GetGameObject().SetActive(false);
            }
            next();
        });
        Engagement::Deals::DealsController* controller = deals->Controller();
        if (controller != nullptr)
        {
            std::vector<Engagement::Deals::DealController*> active = controller->ActiveDeals();
            // Deals with equal indices keep the order in which the controller gave them.
            std::stable_sort(active.begin(), active.end(), [](const auto* a, const auto* b) {
                return a->Model().Index() < b->Model().Index();
            });
            for (Engagement::Deals::DealController* deal : active)
            {
                // A player without adverts is not offered their removal; a deal that becomes
                // active later is added as it comes.
                if (deal == nullptr
                    || (deal->Key() == Engagement::Deals::Deal::kNoAdsKey && Game::GameStateManager::NoAds()))
                {
                    continue;
                }
                // Stores the key, not the pointer, because the step runs some frames later and the
                // deal may have ended by then.
                _steps.emplace_back(DealRowStep(deal->Key()));
            }
            // Subscribed before the first step runs, so a deal that becomes active during the
            // build is caught as well.
            _dealActive = controller->OnDealActive().Subscribe(
                [this](Engagement::Deals::DealController& deal) { AddDeal(deal); });
        }
        _steps.emplace_back([this](std::function<void()> next) {
            ListGroup(_dealsGroup);
            MarkForRebuild();
            next();
        });
    }
    const Game::ShopModule* shop = ShopModule();
    const Game::ShopSettings* settings = shop != nullptr ? shop->Settings() : nullptr;
    if (settings == nullptr)
    {
        Framework::Log::Error(kLogClass, "No shop module \"{0}\": the shop sells no packs", _shopModule);
    }
    if (settings != nullptr)
    {
        AddPanelSteps<CurrencyPackPanel>(
            settings->SpinWheelTicketsPacks(), _spinWheelTicketsPackPanelTemplate, _spinWheelTicketsPacksContainer);
    }
    AddGroupStep(_spinWheelTicketsPacksGroup);
    // Queued ahead of the paid packs and placed in the same container, so the free pack takes the
    // first place.
    if (FreePackModule() != nullptr)
    {
        _steps.emplace_back([this](std::function<void()> next) {
            AddRow(
                _freeHardCurrencyPackPanelTemplate,
                _hardCurrencyPacksContainer.Get(),
                true,
                [this](Platform::GameObject& row) {
                    if (auto* panel = row.GetComponent<FreeCurrencyPackPanel>())
                    {
                        panel->Setup(*this);
                    }
                },
                std::move(next));
        });
    }
    if (settings != nullptr)
    {
        AddPanelSteps<CurrencyPackPanel>(
            settings->HardCurrencyPacks(), _hardCurrencyPackPanelTemplate, _hardCurrencyPacksContainer);
    }
    AddGroupStep(_hardCurrencyPacksGroup);
    if (settings != nullptr)
    {
        AddPanelSteps<TimeJumpPanel>(settings->TimeJumps(), _timeJumpPanelTemplate, _timeJumpsContainer);
    }
    // The order matters here. The last group is listed before the skin recolours the groups, and
    // the snap waits until the rows are in place. With no group to snap to, SnapTo returns without
    // moving, so OnScrollRectMove is called directly to set the title.
    _steps.emplace_back([this](std::function<void()> next) {
        ListGroup(_timeJumpsGroup);
        ApplyDiscountSkin();
        MarkForRebuild();
        _built = true;
        const EStoreGroup snap = _snapToGroupOnShow;
        _snapToGroupOnShow = EStoreGroup::None;
        SnapTo(snap);
        OnScrollRectMove();
        next();
    });
    RunNextStep();
}

// Queues one step per item. The item is held through a Ref and tested again when its row arrives,
// since loading may finish much later. `container` is captured by reference and read when the step
// runs, so pass a member of the screen and not a local.
template <typename Panel, typename Item>
void ShopScreen::AddPanelSteps(
    const std::vector<Item*>& items, const std::string& templateKey,
    Game::ComponentLink<Platform::Transform>& container)
{
    for (Item* item : items)
    {
        Platform::Ref<Item> ref(item);
        _steps.emplace_back([this, ref, templateKey, &container](std::function<void()> next) {
            AddRow(
                templateKey,
                container.Get(),
                true,
                [this, ref](Platform::GameObject& row) {
                    auto* panel = row.GetComponent<Panel>();
                    if (panel != nullptr && ref.Get() != nullptr)
                    {
                        panel->Setup(*this, *ref.Get());
                    }
                },
                std::move(next));
        });
    }
}

// Missing groups are left out, so code that walks `_menuGroups` need not test for null.
void ShopScreen::ListGroup(const Game::ComponentLink<MenuGroup>& group)
{
    if (MenuGroup* listed = group.Get())
    {
        _menuGroups.push_back(listed);
    }
}

// `group` is captured by reference and has to outlive the queue, as the screen's own members do.
void ShopScreen::AddGroupStep(const Game::ComponentLink<MenuGroup>& group)
{
    _steps.emplace_back([this, &group](std::function<void()> next) {
        ListGroup(group);
        next();
    });
}

// Runs one step and lets that step's `next` schedule the following one. A step that did not call
// `next` would stop the build there.
void ShopScreen::RunNextStep()
{
    _setupRoutine = {};
    if (_steps.empty())
    {
        return;
    }
    // Taken off the queue before it runs: AddDeal may put a new step at the front while this one
    // is still loading, and a later pop would remove the wrong one.
    Step step = std::move(_steps.front());
    _steps.pop_front();
    const uint64_t opening = _opening;
    step([this, opening]() {
        // An asset may arrive after the shop was hidden or reopened. The opening number then
        // differs, and the old chain ends here.
        if (opening != _opening || !IsAlive())
        {
            return;
        }
        // One row a frame: opening the shop never stalls a frame on the whole list.
        _setupRoutine = Platform::Engine::Current().GetScheduler().NextFrame([this]() { RunNextStep(); }, this);
    });
}

// Creates a row and calls `next` on success and failure alike, so one bad template costs a row and
// not the rest of the list. With `lined`, rows are packed into horizontal lines; otherwise they go
// straight into the container.
void ShopScreen::AddRow(
    const std::string& templateKey, Platform::Transform* container, bool lined,
    std::function<void(Platform::GameObject&)> setup, std::function<void()> next)
{
    if (container == nullptr)
    {
        Framework::Log::Error(kLogClass, "The shop has no container for {0}", templateKey);
        next();
        return;
    }
    Platform::Ref<Platform::Transform> parent(container);
    // Keeps its own copies of the key and both callbacks, because it may run later, once a new
    // line has been created.
    const auto place = [templateKey, setup = std::move(setup), next](Platform::Transform& into) {
        Framework::AssetsHelper::Instantiate<Platform::UI::LayoutElement>(
            templateKey, into, [setup, next](Platform::UI::LayoutElement* row) {
                if (row != nullptr)
                {
                    setup(row->GetGameObject());
                }
                next();
            });
    };
    if (!lined)
    {
        place(*container);
        return;
    }
    // Only the last line is checked for space, as lines are filled in order. With three rows per
    // line, the fourth row finds the first line full and opens a second. This works because steps
    // run one after another: two rows loading together could both see the same free place.
    const auto& lines = container->Children();
    Platform::Transform* last = lines.empty() ? nullptr : lines.back();
    if (last != nullptr && last->Children().size() < static_cast<size_t>(kRowsPerLine))
    {
        place(*last);
        return;
    }
    // A new line of three: the group grows by one line.
    Framework::AssetsHelper::Instantiate<Platform::UI::HorizontalLayoutGroup>(
        _lineTemplate, *container, [place, next](Platform::UI::HorizontalLayoutGroup* line) {
            // Without a line the row is dropped, but the build goes on.
            if (line == nullptr)
            {
                next();
                return;
            }
            place(line->GetGameObject().GetTransform());
        });
}

// Returns a step that finds the deal again by its key. If the deal has ended meanwhile, the step
// adds nothing and moves on.
ShopScreen::Step ShopScreen::DealRowStep(std::string key)
{
    return [this, key = std::move(key)](std::function<void()> next) {
        Engagement::Deals::DealsModule* module = DealsModule();
        Engagement::Deals::DealController* live =
            module != nullptr && module->Controller() != nullptr ? module->Controller()->GetDealByKey(key) : nullptr;
        if (live == nullptr)
        {
            next();
            return;
        }
        AddDealRow(*live, std::move(next));
    };
}

void ShopScreen::AddDeal(Engagement::Deals::DealController& deal)
{
    // During the build the row goes through the queue, so it does not load alongside another step.
    // At the front it also comes before the final step, which takes the list as complete.
    if (!_built)
    {
        // Joins the build after the deals already listed.
        _steps.emplace_front(DealRowStep(deal.Key()));
        return;
    }
    // The queue is finished by now, so there is nothing to continue with.
    AddDealRow(deal, []() {});
}

// The callback keeps a copy of the key and looks the deal up once more, because the deal may end
// while the panel loads. `next` is called even if the panel could not be created.
void ShopScreen::AddDealRow(Engagement::Deals::DealController& deal, std::function<void()> next)
{
    Platform::Transform* container = _dealsContainer.Get();
    if (container == nullptr)
    {
        next();
        return;
    }
    container->GetGameObject().SetActive(true);
    const std::string& key = deal.Key();
    Framework::AssetsHelper::Instantiate<DealPanel>(
        _dealPanelTemplate, *container, [this, key, next = std::move(next)](DealPanel* panel) {
            Engagement::Deals::DealsModule* module = DealsModule();
            Engagement::Deals::DealController* live = module != nullptr && module->Controller() != nullptr
                ? module->Controller()->GetDealByKey(key)
                : nullptr;
            if (panel != nullptr && live != nullptr)
            {
                panel->Setup(*this, *live);
            }
            MarkForRebuild();
            next();
        });
}

// Works in three stages: a delay, a fold to zero height, then destruction. The panel is held
// through a Ref and tested again at each stage, as it may be destroyed by other means in between.
void ShopScreen::RemoveDeal(DealPanel& panel)
{
    Platform::Ref<DealPanel> row(&panel);
    Platform::Engine::Current().GetScheduler().Delay(
        kRemoveDealDelay,
        [this, row]() {
            DealPanel* live = row.Get();
            if (live == nullptr)
            {
                return;
            }
            // The row folds up, and the deals group with it, before it goes.
            auto* element = live->GetGameObject().GetComponent<Platform::UI::LayoutElement>();
            // Written as a negation so that NaN is caught too, besides zero and negative heights.
            // Such a row has no height to fold, so it is destroyed at once.
            if (element == nullptr || !(element->PreferredHeight() > 0.0f))
            {
                Platform::Engine::Current().Destroy(live->GetGameObject());
                MarkForRebuild();
                return;
            }
            // The tween reads and writes through this Ref, so a layout element destroyed halfway
            // is left alone.
            Platform::Ref<Platform::UI::LayoutElement> folding(element);
            Platform::Tween::DoFloat(
                &live->GetGameObject(),
                [folding]() { return folding ? folding->PreferredHeight() : 0.0f; },
                [this, folding](float height) {
                    if (folding)
                    {
                        folding->SetPreferredHeight(height);
                        // Marked at each change of height, so that the rows below move up along
                        // with the fold.
                        MarkForRebuild();
                    }
                },
                0.0f,
                kRemoveDealDuration)
                .OnComplete([this, row]() {
                    if (DealPanel* gone = row.Get())
                    {
                        Platform::Engine::Current().Destroy(gone->GetGameObject());
                        MarkForRebuild();
                    }
                });
        },
        this);
}

// Run from the final build step, once the groups are listed, because the recolouring loop reaches
// just the groups in `_menuGroups`. It should run once per list: each run lowers the top of the
// list by another banner height.
void ShopScreen::ApplyDiscountSkin()
{
    const SpecialDiscountSkinLocator* locator = SpecialDiscountSkinLocator::Find();
    if (locator == nullptr || !locator->HasSpecialDiscountSkin())
    {
        return;
    }
    const SpecialDiscountsSkin* skin = locator->CurrentSpecialDiscountSkin();
    if (skin == nullptr)
    {
        return;
    }
    if (skin->HasShopColors())
    {
        if (Platform::UI::Image* background = _backgroundImage.Get())
        {
            background->SetColor(skin->ShopBackgroundColor());
        }
        if (Platform::RectTransform* bar = _titlePanel.Get())
        {
            if (auto* image = bar->GetGameObject().GetComponent<Platform::UI::Image>())
            {
                image->SetColor(skin->ShopTitlePanelColor());
            }
        }
        for (MenuGroup* group : _menuGroups)
        {
            group->SetColor(skin->ShopTitlePanelColor());
        }
    }
    Platform::Transform* header = _headerContainer.Get();
    if (skin->HasShopHeader() && header != nullptr)
    {
        header->GetGameObject().SetActive(true);
        // The list makes room for the banner above it.
        Platform::UI::ScrollView* scroll = _storeScrollRect.Get();
        Platform::RectTransform* list = scroll != nullptr ? scroll->GetGameObject().GetTransform().AsRect() : nullptr;
        const Platform::RectTransform* room = header->AsRect();
        if (list != nullptr && room != nullptr)
        {
            // Lowers the top edge and leaves the bottom where it is: from an offset of 0, a banner
            // 200 high gives -200, and the list is 200 shorter.
            Platform::Vector2 top = list->OffsetMax();
            top.y -= room->SizeDelta().y;
            list->SetOffsetMax(top);
        }
        // The banner loads asynchronously, so the skin is held through a Ref and tested before
        // use.
        Platform::Ref<const SpecialDiscountsSkin> kept(skin);
        Services::Purchases::DiscountController* discount = locator->CurrentDiscount();
        Framework::AssetsHelper::Instantiate<SpecialDiscountShopHeader>(
            skin->ShopHeaderKey(), *header, [kept, discount](SpecialDiscountShopHeader* banner) {
                if (banner != nullptr && kept.Get() != nullptr)
                {
                    banner->Setup(*kept.Get(), discount);
                }
            });
    }
}

// Only marks the layout as dirty, so it can be called for each row or animation frame. SnapTo,
// which needs positions at once, rebuilds the layouts itself.
void ShopScreen::MarkForRebuild()
{
    if (Platform::RectTransform* content = _storeContainer.Get())
    {
        content->MarkLayoutDirty();
    }
}

// Gives null for `None` and for a group that is not linked; SnapTo then leaves the list where it
// is.
Platform::RectTransform* ShopScreen::SnapTarget(EStoreGroup group) const
{
    const auto rectOf = [](const Platform::Component* component) {
        return component != nullptr ? component->GetGameObject().GetTransform().AsRect() : nullptr;
    };
    switch (group)
    {
        case EStoreGroup::HardCurrencyPacks:
            return rectOf(_hardCurrencyPacksGroup.Get());
        case EStoreGroup::SpinWheelTickets:
            return rectOf(_spinWheelTicketsPacksGroup.Get());
        case EStoreGroup::TimeJumps:
            return rectOf(_timeJumpsGroup.Get());
        case EStoreGroup::PiggyBank:
        {
            Platform::Transform* piggy = _piggyBankPanel.Get();
            return piggy != nullptr ? piggy->AsRect() : nullptr;
        }
        case EStoreGroup::None:
            break;
    }
    return nullptr;
}

// Scrolls by moving the content up. With the viewport's top at 1000 and the target's at 400, the
// shift is 600, which is added to the content's present position.
void ShopScreen::SnapTo(EStoreGroup group)
{
    _snapToGroupOnShow = EStoreGroup::None;
    Platform::RectTransform* target = SnapTarget(group);
    Platform::RectTransform* content = _storeContainer.Get();
    Platform::UI::ScrollView* scroll = _storeScrollRect.Get();
    Platform::RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
    if (target == nullptr || content == nullptr || viewport == nullptr)
    {
        return;
    }
    // Rows added this frame may not have been laid out yet, and the rectangles measured below
    // would be out of date.
    Platform::UI::RebuildLayouts(content->GetGameObject().GetTransform());
    // The target's top goes to the top of the list; the content never moves past its own end.
    const float shift = TopInRoot(*viewport) - TopInRoot(*target);
    // Content 2000 high in a viewport of 800 can move by 1200, so a target asking for 1500 stops
    // at 1200. Content shorter than the viewport gives 0 and stays at the top.
    const float room = std::max(0.0f, content->RectInRoot().height - viewport->RectInRoot().height);
    const float y = std::clamp(content->AnchoredPosition().y + shift, 0.0f, room);
    // The earlier snap is ended first, or two tweens would pull the content to different
    // positions.
    _snap.Kill();
    _snap = Platform::Tween::DoAnchorPosY(*content, y, kSnapDuration).OnComplete([this]() { OnScrollRectMove(); });
}

// Walks the groups from top to bottom, so the last one that has reached the bar wins. With the
// bar's bottom at 900 and titles at 950, 899.8 and 500, the first two have reached it: the bar
// names the second, both are hidden, and the third is drawn.
void ShopScreen::OnScrollRectMove()
{
    Platform::RectTransform* bar = _titlePanel.Get();
    Platform::UI::LocalizedText* title = _titleText.Get();
    if (bar == nullptr || title == nullptr || _menuGroups.empty())
    {
        return;
    }
    // The title bar names the last group whose own title has reached it. A title that has
    // reached the bar is not drawn, so that a list stopped with a title partly under the bar
    // (a snap near the end) shows the group's name once; below the bar it is drawn again.
    const float barBottom = bar->RectInRoot().y;
    // The first group is the fallback while no title has reached the bar, as at the top of the
    // list.
    const MenuGroup* current = _menuGroups.front();
    for (MenuGroup* group : _menuGroups)
    {
        const Platform::UI::Image* panel = group->TitlePanel();
        const Platform::RectTransform* rect =
            panel != nullptr ? panel->GetGameObject().GetTransform().AsRect() : nullptr;
        // The margin of 0.3 lets a title count as reached when it stops a fraction below the edge.
        // A group without a title panel never counts as reached.
        const bool reached = rect != nullptr && TopInRoot(*rect) >= barBottom - 0.3f;
        if (reached)
        {
            current = group;
        }
        group->SetTitleShown(!reached);
    }
    // An empty term leaves the present title standing, and an unchanged one is not set again, as
    // this may run often while the list moves.
    const std::string term = current->TitleTerm();
    if (!term.empty() && term != title->Term())
    {
        title->SetTerm(term);
    }
}

std::string ShopScreen::TitleTerm() const
{
    const Platform::UI::LocalizedText* title = _titleText.Get();
    return title != nullptr ? title->Term() : std::string();
}

// Stops the build in both states it can be in: a step waiting for its frame is cancelled, while
// one waiting for an asset is cut off by the changed opening number. `done` is called at once,
// without waiting for the sound.
void ShopScreen::PlayHideAnimation(std::function<void()> done)
{
    _opening++;
    _steps.clear();
    Platform::Engine::Current().GetScheduler().Cancel(_setupRoutine);
    _dealActive.Reset();
    _snap.Kill();
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayPanelCloseSound();
    }
    done();
}

void ShopScreen::OnDestroy()
{
    _steps.clear();
    _dealActive.Reset();
    // The engine may already be gone when the screen is destroyed, and there is then no scheduler
    // to cancel with.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_setupRoutine);
    }
    Screen::OnDestroy();
}

// Besides the links, this reads the template keys used to create rows and the module keys.
// FindModule looks modules up by those keys on each call, so they must be read before the first
// opening.
void ShopScreen::Deserialize(const Platform::FieldReader& fields)
{
    Screen::Deserialize(fields);
    _storePanel.Read(fields, "_storePanel");
    _titlePanel.Read(fields, "_titlePanel");
    _titleText.Read(fields, "_titleText");
    _storeContainer.Read(fields, "_storeContainer");
    _storeScrollRect.Read(fields, "_storeScrollRect");
    _timeJumpsGroup.Read(fields, "_timeJumpsGroup");
    _dealsGroup.Read(fields, "_dealsGroup");
    _hardCurrencyPacksGroup.Read(fields, "_hardCurrencyPacksGroup");
    _spinWheelTicketsPacksGroup.Read(fields, "_spinWheelTicketsPacksGroup");
    _timeJumpsContainer.Read(fields, "_timeJumpsContainer");
    _dealsContainer.Read(fields, "_dealsContainer");
    _hardCurrencyPacksContainer.Read(fields, "_hardCurrencyPacksContainer");
    _spinWheelTicketsPacksContainer.Read(fields, "_spinWheelTicketsPacksContainer");
    fields.Read("_timeJumpPanelTemplate", _timeJumpPanelTemplate);
    fields.Read("_freeHardCurrencyPackPanelTemplate", _freeHardCurrencyPackPanelTemplate);
    fields.Read("_hardCurrencyPackPanelTemplate", _hardCurrencyPackPanelTemplate);
    fields.Read("_spinWheelTicketsPackPanelTemplate", _spinWheelTicketsPackPanelTemplate);
    fields.Read("_dealPanelTemplate", _dealPanelTemplate);
    fields.Read("_lineTemplate", _lineTemplate);
    _piggyBankPanel.Read(fields, "_piggyBankPanel");
    _headerContainer.Read(fields, "_headerContainer");
    _backgroundImage.Read(fields, "_backgroundImage");
    fields.Read("_shopModule", _shopModule);
    fields.Read("_dealsModule", _dealsModule);
    fields.Read("_piggyBankModule", _piggyBankModule);
    fields.Read("_freePackModule", _freePackModule);
}

} // namespace Screens::Shop
