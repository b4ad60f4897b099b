/*
 * Puts the advert panel into the persistent scene and finds its label and button by object name.
 * Show first hides an earlier panel, Tick rewrites the countdown, and a click on the button asks
 * the SDK to close the advert. Without the layout or one of the named objects, the calls still
 * work and just show less.
 */
#include "platform/app/AdPanelPresenter.h"

#include "platform/app/Engine.h"
#include "platform/core/LogSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <cstdio>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "AdPanelPresenter";

// Searches depth first, starting with the root itself, and returns the first match or null.
GameObject* FindChild(GameObject& root, std::string_view name)
{
    if (root.Name() == name)
    {
        return &root;
    }
    for (Transform* child : root.GetTransform().Children())
    {
        if (GameObject* found = FindChild(child->GetGameObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

AdPanelPresenter::AdPanelPresenter(Engine& engine, AdMediationSdk& sdk)
    : _engine(engine)
    , _sdk(sdk)
{ }

AdPanelPresenter::~AdPanelPresenter()
{
    // The click handler captures this, so it must not outlive the presenter.
    _close.Reset();
}

void AdPanelPresenter::Show(EAdFormat format, double duration)
{
    Hide();
    _format = format;
    auto* layout = _engine.GetResources().Load<SceneLayout>(kLayout);
    if (layout == nullptr)
    {
        LogLine(ELogLevel::Warning, kLogClass, "The advert panel's layout is missing; the advert plays unseen");
        return;
    }
    auto roots = _engine.GetScenes().Instantiate(*layout, _engine.GetScenes().Persistent());
    if (roots.empty())
    {
        return;
    }
    _root = roots.front();
    if (GameObject* time = FindChild(*roots.front(), "Time"))
    {
        _time = time->GetComponent<UI::Label>();
    }
    if (GameObject* close = FindChild(*roots.front(), "Close"))
    {
        if (auto* button = close->GetComponent<UI::Button>())
        {
            _close = button->OnClick().Subscribe([this]() { _sdk.CloseShowingAd(); });
        }
    }
    _engine.GetUi().Refresh();
    // Fills the label at once instead of leaving the layout's own text until the next tick.
    Tick(duration);
}

void AdPanelPresenter::Tick(double secondsLeft)
{
    if (auto* label = _time.Get())
    {
        char text[64];
        // For a rewarded advert 4.5 gives "Reward in 4.5 s"; a negative time shows as 0.0.
        std::snprintf(
            text,
            sizeof(text),
            _format == EAdFormat::Rewarded ? "Reward in %.1f s" : "%.1f s",
            std::max(0.0, secondsLeft));
        label->SetText(text);
    }
}

void AdPanelPresenter::Hide()
{
    _close.Reset();
    if (GameObject* root = _root.Get())
    {
        _engine.Destroy(*root);
    }
    // The engine removes the object later, so the references are dropped here for IsShowing() to
    // turn false at once.
    _root.Reset();
    _time.Reset();
}

} // namespace Platform
