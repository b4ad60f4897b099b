#pragma once

namespace Screens::Progress {

class MapScreen;

/// The special-event islands on the prestige map, as the map sees them: a component on the
/// object the map's "_specialEventIslands" names (the map works without one). The map calls
/// `Setup` once, when the special events' module has initialised (at once when it already has);
/// from there the islands read what they need from the map: its container
/// (`MapScreen::MapContainer`), the map's scroll (`MapScreen::OnMapScroll`, raised after every
/// scroll change) and the view's modules and popups (`MapScreen::View`). `Hide` is called when
/// the prestige sequence begins; the islands leave the map then. Main thread only.
class ISpecialEventIslands
{
public:
    virtual ~ISpecialEventIslands() = default;

    virtual void Setup(MapScreen& map) = 0;
    virtual void Hide() = 0;

protected:
    ISpecialEventIslands() = default;
    ISpecialEventIslands(const ISpecialEventIslands&) = default;
    ISpecialEventIslands& operator=(const ISpecialEventIslands&) = default;
};

} // namespace Screens::Progress
