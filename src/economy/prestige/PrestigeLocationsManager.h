#pragma once

#include "platform/core/Event.h"

namespace Economy::Prestige {

class Location;
class PrestigeLocationsModule;

/// Derives the current location, and the prestiges made in it, from the prestige count, and
/// announces a prestige that moves the tower to the next location. Rebuilt at every set-up of
/// its module. Main thread only.
class PrestigeLocationsManager final
{
public:
    explicit PrestigeLocationsManager(PrestigeLocationsModule& context);
    ~PrestigeLocationsManager();
    PrestigeLocationsManager(const PrestigeLocationsManager&) = delete;
    PrestigeLocationsManager& operator=(const PrestigeLocationsManager&) = delete;

    /// -1 while no location is current (before the first prestige of a game that starts at -1,
    /// or without locations). The three queries recompute the values while the index is -1.
    int CurrentLocationIndex();
    int CurrentLocationPrestiges();
    /// Null while no location is current.
    Location* CurrentLocation();
    /// The location at `index`; null out of range.
    Location* GetLocation(int index) const;
    bool IsNotLastLocation(int index) const;
    /// The next prestige completes the current location (false without one).
    bool NextPrestigeIsLastOfLocation();
    /// `locationPrestige` equals what the current location needs (false without one).
    bool IsLastPrestigeOfLocation(int locationPrestige);
    /// The next prestige completes the current location and another one follows.
    bool NextPrestigeChangeLocation();

    /// Computes the values and starts listening to prestiges.
    void Init();
    /// Computes the index and the prestiges made in it from the prestige count.
    void SetPrestigeValues();
    /// Stops listening and drops the subscribers of `OnBeforeLocationChange`.
    void Dispose();

    /// Raised by a prestige that completes a location, with the index and the location that
    /// come next (the first one after the first prestige of a game that starts at -1).
    Platform::Sink<int, Location&> OnBeforeLocationChange()
    {
        return Platform::Sink<int, Location&>(_onBeforeLocationChange);
    }

private:
    void OnPrestige();
    void EnsureValues();

    PrestigeLocationsModule& _context;
    int _currentLocationIndex = -1;
    int _currentLocationPrestiges = 0;
    Platform::Subscription _prestigeSubscription;
    Platform::Event<int, Location&> _onBeforeLocationChange;
};

} // namespace Economy::Prestige
