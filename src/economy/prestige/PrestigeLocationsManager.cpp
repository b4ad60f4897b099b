/*
 * Splits the total prestige count over the list of locations and caches the result as an index and
 * the prestiges made there. Init fills the cache and subscribes to the controller; the queries
 * refill it only while the index is -1. When a prestige is announced, the handler compares the
 * cached values with what the location needs and raises the change event. Dispose ends the
 * subscription, and the destructor calls it too.
 */
#include "economy/prestige/PrestigeLocationsManager.h"

#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeLocationsSettings.h"
#include "economy/prestige/PrestigeModule.h"

namespace Economy::Prestige {

PrestigeLocationsManager::PrestigeLocationsManager(PrestigeLocationsModule& context)
    : _context(context)
{
}

PrestigeLocationsManager::~PrestigeLocationsManager()
{
    Dispose();
}

// Subtracts what each location needs until the rest fits. With needs of 3, 5 and 4, a count of 6
// gives index 1 with 3 prestiges, and a count of 3 gives index 1 with 0. Without a controller, or
// with a negative count, the cached values stay as they were.
void PrestigeLocationsManager::SetPrestigeValues()
{
    PrestigeModule* prestige = _context.Prestige();
    const PrestigeController* controller = prestige != nullptr ? prestige->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    int n = controller->PrestigesCount();
    if (n < 0)
    {
        return;
    }
    // Matters when the list is empty: the loop does not run, the index stays and the whole count
    // is kept.
    _currentLocationPrestiges = n;
    const auto& locations = _context.Settings().Locations();
    const int count = static_cast<int>(locations.size());
    for (int i = 0; i < count; i++)
    {
        const int needed = locations[static_cast<size_t>(i)]->PrestigesToComplete();
        if (n < needed)
        {
            _currentLocationIndex = i;
            _currentLocationPrestiges = n;
            return;
        }
        // Past the end the last location stays current and its prestiges are capped at its need:
        // with needs of 3, 5 and 4, a count of 20 gives index 2 with 4 prestiges.
        if (i == count - 1)
        {
            _currentLocationIndex = i;
            _currentLocationPrestiges = needed;
            return;
        }
        n -= needed;
        _currentLocationPrestiges = n;
    }
}

void PrestigeLocationsManager::EnsureValues()
{
    if (_currentLocationIndex == -1)
    {
        SetPrestigeValues();
    }
}

int PrestigeLocationsManager::CurrentLocationIndex()
{
    EnsureValues();
    return _currentLocationIndex;
}

int PrestigeLocationsManager::CurrentLocationPrestiges()
{
    EnsureValues();
    return _currentLocationPrestiges;
}

Location* PrestigeLocationsManager::CurrentLocation()
{
    EnsureValues();
    return GetLocation(_currentLocationIndex);
}

Location* PrestigeLocationsManager::GetLocation(int index) const
{
    const auto& locations = _context.Settings().Locations();
    if (index < 0 || index >= static_cast<int>(locations.size()))
    {
        return nullptr;
    }
    return locations[static_cast<size_t>(index)];
}

bool PrestigeLocationsManager::IsNotLastLocation(int index) const
{
    return index < static_cast<int>(_context.Settings().Locations().size()) - 1;
}

bool PrestigeLocationsManager::NextPrestigeIsLastOfLocation()
{
    // Called before the cached prestiges are read, because it fills them while the index is still
    // -1.
    const Location* location = CurrentLocation();
    return location != nullptr && location->PrestigesToComplete() == _currentLocationPrestiges + 1;
}

bool PrestigeLocationsManager::IsLastPrestigeOfLocation(int locationPrestige)
{
    const Location* location = CurrentLocation();
    return location != nullptr && location->PrestigesToComplete() == locationPrestige;
}

bool PrestigeLocationsManager::NextPrestigeChangeLocation()
{
    // The left side has to run first, since it brings the index up to date for the right side.
    return NextPrestigeIsLastOfLocation() && IsNotLastLocation(_currentLocationIndex);
}

void PrestigeLocationsManager::Init()
{
    SetPrestigeValues();
    PrestigeModule* prestige = _context.Prestige();
    PrestigeController* controller = prestige != nullptr ? prestige->Controller() : nullptr;
    // A repeated Init recomputes the values but keeps the one subscription, so a prestige is not
    // handled twice.
    if (controller != nullptr && !_prestigeSubscription.IsConnected())
    {
        _prestigeSubscription = controller->OnPrestige().Subscribe([this]() { OnPrestige(); });
    }
}

// Works from the cached values and does not refresh them. With needs of 3 and 5, index 0 and 2
// prestiges, 2 + 1 equals 3 and the event carries index 1 with the second location. At the last
// location there is no next one, so nothing is raised.
void PrestigeLocationsManager::OnPrestige()
{
    if (_onBeforeLocationChange.Count() == 0)
    {
        return;
    }
    const auto& locations = _context.Settings().Locations();
    if (_currentLocationIndex == -1)
    {
        if (!locations.empty())
        {
            _onBeforeLocationChange.Raise(0, *locations.front());
        }
        return;
    }
    const Location* current = GetLocation(_currentLocationIndex);
    Location* next = GetLocation(_currentLocationIndex + 1);
    if (current != nullptr && next != nullptr && _currentLocationPrestiges + 1 == current->PrestigesToComplete())
    {
        _onBeforeLocationChange.Raise(_currentLocationIndex + 1, *next);
    }
}

void PrestigeLocationsManager::Dispose()
{
    // The subscribed handler captures this, so the subscription must end before the manager is
    // destroyed.
    _prestigeSubscription.Reset();
    _onBeforeLocationChange.Clear();
}

} // namespace Economy::Prestige
