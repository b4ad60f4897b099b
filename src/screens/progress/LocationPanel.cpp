/*
 * Draws a single location on the prestige map and plays the three stages of its life: filled at
 * once, grown in as a new arrival, and lit counter by counter. Every path starts with Place, which
 * stores the screen and the index that the later calls depend on. A location already behind or
 * under the tower goes through Initialize; a new one goes through InitializeWithAnimation and,
 * once the plane has landed, ShowPrestigeProgress. Location data is looked up again through the
 * current MapView on each call, so a closed view makes a call do less instead of keeping stale
 * pointers.
 */
#include "screens/progress/LocationPanel.h"

#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "framework/assets/AssetsHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/progress/MapScreen.h"
#include "screens/progress/MapView.h"
#include "screens/progress/PrestigeCounter.h"

namespace Screens::Progress {

void LocationPanel::Place(MapScreen& screen, int locationIndex)
{
    // Stored before the location is looked up: AddCounters takes the counter template from the
    // screen and ShowPrestigeProgress uses the index, even if the lookup below finds nothing.
    _screen = &screen;
    _locationIndex = locationIndex;
    const MapView* view = MapView::Current();
    const Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::Prestige::Location* location =
        locations != nullptr ? locations->GetLocation(locationIndex) : nullptr;
    if (location == nullptr)
    {
        return;
    }
    if (auto* rect = GetGameObject().GetTransform().AsRect())
    {
        // The screen converts the location's own map coordinates into the container's, so panels,
        // pointer and plane share one coordinate space.
        rect->SetAnchoredPosition(screen.MapPositionOf(*location));
    }
    if (Platform::UI::LocalizedText* name = _locationNameText.Get())
    {
        name->SetTerm(location->NameTerm());
    }
    if (Platform::UI::Image* icon = _locationIcon.Get())
    {
        // The sprite name is the location's key with "MapIcon" added, so a location with key
        // "Reef" needs a sprite called "ReefMapIcon".
        icon->SetSprite(location->Key() + "MapIcon");
    }
}

// Adds to whatever the container already holds and clears nothing, so a panel should be filled
// once. The first `unlocked` counters are created lit: with count 5 and unlocked 2, k = 0 and 1
// are on and 2 to 4 are off. A count of zero or less adds none.
void LocationPanel::AddCounters(int count, int unlocked)
{
    Platform::Transform* container = _countersContainer.Get();
    const MapScreen* screen = _screen.Get();
    if (container == nullptr || screen == nullptr)
    {
        return;
    }
    for (int k = 0; k < count; k++)
    {
        const bool on = k < unlocked;
        Framework::AssetsHelper::Instantiate<PrestigeCounter>(
            screen->PrestigeCounterTemplate(), *container, [on](PrestigeCounter* counter) {
                if (counter != nullptr)
                {
                    counter->Initialize(on);
                }
            });
    }
}

void LocationPanel::Initialize(MapScreen& screen, int locationIndex)
{
    Place(screen, locationIndex);
    MapView* view = MapView::Current();
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::Prestige::Location* location =
        locations != nullptr ? locations->GetLocation(locationIndex) : nullptr;
    if (location == nullptr)
    {
        return;
    }
    // Before the first counted prestige the current index is below every panel's index, so the
    // first location takes the unfinished branch at the end.
    const int current = locations->CurrentLocationIndex();
    if (locationIndex < current)
    {
        _completed = true;
        if (Platform::UI::Image* stroke = _strokeImage.Get())
        {
            stroke->SetColor(kCompletedColor);
        }
        if (Platform::UI::LocalizedText* name = _locationNameText.Get())
        {
            if (auto* label = name->GetGameObject().GetComponent<Platform::UI::Label>())
            {
                label->SetColor(kCompletedColor);
            }
        }
        // A completed location has all its counters lit whatever the manager's prestige count
        // says, because that count belongs to the current location.
        AddCounters(location->PrestigesToComplete(), location->PrestigesToComplete());
        return;
    }
    AddCounters(location->PrestigesToComplete(), locations->CurrentLocationPrestiges());
}

void LocationPanel::InitializeWithAnimation(MapScreen& screen, int locationIndex, std::function<void()> onComplete)
{
    // Adds no counters; those come with ShowPrestigeProgress after the landing.
    Place(screen, locationIndex);
    Platform::Transform& self = GetGameObject().GetTransform();
    // Flattened to zero width before the tween starts, so the panel opens sideways from its centre
    // line and is not seen at full size first.
    self.SetLocalScale({0.0f, 1.0f, 1.0f});
    _animation.Kill();
    _animation = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    Platform::Tween::Tween grow = Platform::Tween::DoScale(self, Platform::Vector3{1.0f, 1.0f, 1.0f}, kGrowDuration);
    grow.SetEase(Platform::Tween::EEase::OutBack);
    _animation.Append(grow);
    if (Platform::UI::Image* icon = _locationIcon.Get())
    {
        // The icon starts slightly wide and with no height. Its pop is appended, so it begins
        // after the 0.5 s growth and the whole sequence takes 0.7 s.
        icon->GetGameObject().GetTransform().SetLocalScale({1.1f, 0.0f, 1.0f});
        Platform::Tween::Tween pop =
            Platform::Tween::DoScale(icon->GetGameObject().GetTransform(), 1.0f, kIconDuration);
        pop.SetEase(Platform::Tween::EEase::OutBack);
        _animation.Append(pop);
    }
    _animation.AppendCallback([onComplete = std::move(onComplete)]() {
        // An empty callback is accepted; MapScreen passes nullptr because the flight does not wait
        // for this sequence.
        if (onComplete)
        {
            onComplete();
        }
    });
}

void LocationPanel::ShowPrestigeProgress(std::function<void()> onComplete)
{
    MapView* view = MapView::Current();
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::Prestige::Location* location =
        locations != nullptr ? locations->GetLocation(_locationIndex) : nullptr;
    const int count = location != nullptr ? location->PrestigesToComplete() : 0;
    AddCounters(count, 0);
    // The grow animation and this one share `_animation`, so starting here ends a growth that is
    // still running.
    _animation.Kill();
    _animation = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    const std::vector<PrestigeCounter*> counters = Counters();
    for (size_t i = 0; i < counters.size(); i++)
    {
        Platform::Tween::Tween show = counters[i]->Show();
        // The tweens are joined, so they would all start together; the delay spreads them out.
        // With four counters the starts are at 0, 0.15, 0.3 and 0.45 s.
        show.SetDelay(static_cast<double>(i) * kCounterStagger);
        _animation.Join(show);
    }
    _animation.AppendInterval(kCountersPause);
    _animation.AppendCallback([onComplete = std::move(onComplete)]() {
        if (onComplete)
        {
            onComplete();
        }
    });
}

void LocationPanel::SetPrestigeProgress(bool lastOfLocation, int locationPrestiges, std::function<void()> onComplete)
{
    const std::vector<PrestigeCounter*> counters = Counters();
    // `locationPrestiges` is the zero-based index of the counter to light: with three counters, 2
    // lights the third and 3 is out of range. The callback still runs then, because the prestige
    // sequence would stop here without it.
    if (locationPrestiges < 0 || static_cast<size_t>(locationPrestiges) >= counters.size())
    {
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    counters[static_cast<size_t>(locationPrestiges)]->Unlock(
        [this, life = LifeToken(), lastOfLocation, onComplete = std::move(onComplete)]() {
            // The token only guards the panel's own completion look; the caller's callback runs
            // even if the panel has been destroyed in the meantime.
            if (lastOfLocation && !life.expired())
            {
                PlayProgressAnimation();
            }
            if (onComplete)
            {
                onComplete();
            }
        });
}

void LocationPanel::PlayProgressAnimation()
{
    // Gives the same look as the completed branch of Initialize, set at once without a tween. The
    // flag is set even when the stroke or the label is not bound.
    _completed = true;
    if (Platform::UI::Image* stroke = _strokeImage.Get())
    {
        stroke->SetColor(kCompletedColor);
    }
    if (Platform::UI::LocalizedText* name = _locationNameText.Get())
    {
        if (auto* label = name->GetGameObject().GetComponent<Platform::UI::Label>())
        {
            label->SetColor(kCompletedColor);
        }
    }
}

// Reads the container's direct children in order, skipping those without a counter component. That
// order is what lets SetPrestigeProgress use a prestige number as an index.
std::vector<PrestigeCounter*> LocationPanel::Counters() const
{
    std::vector<PrestigeCounter*> counters;
    if (const Platform::Transform* container = _countersContainer.Get())
    {
        for (Platform::Transform* child : container->Children())
        {
            if (auto* counter = child->GetGameObject().GetComponent<PrestigeCounter>())
            {
                counters.push_back(counter);
            }
        }
    }
    return counters;
}

void LocationPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _locationNameText.Read(fields, "_locationNameText");
    _locationIcon.Read(fields, "_locationIcon");
    _backgroundImage.Read(fields, "_backgroundImage");
    _strokeImage.Read(fields, "_strokeImage");
    _countersContainer.Read(fields, "_countersContainer");
}

} // namespace Screens::Progress
