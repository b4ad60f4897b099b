#pragma once

#include "economy/currencies/CurrencyModel.h"
#include "framework/assets/Image.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <string>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Economy::Prestige {

/// One place the tower stands in, with its own look; the tower moves on after a number of
/// prestiges. Its key is the asset name, and its pieces are addressed by the key followed by
/// "Roof", "Floor", "TicketsOfficer" (object templates), "Foreground" and "MapIcon" (sprites).
/// Fields: "_prestigesToComplete" (3), "_mapPosition" ([x, y]), "_roofHeight", "_skyColor",
/// "_cloudsColor", "_shelfColor", "_facadeColor" ([r, g, b, a], white). Main thread only.
class Location final : public Platform::DataAsset
{
public:
    /// The table of prestige's English texts (location names first, then the economy's).
    static constexpr std::string_view kPrestigeTermsAsset = "PrestigeTerms";

    int PrestigesToComplete() const { return _prestigesToComplete; }

    Platform::Vector2 MapPosition() const { return _mapPosition; }

    float RoofHeight() const { return _roofHeight; }

    const Color& SkyColor() const { return _skyColor; }

    const Color& CloudsColor() const { return _cloudsColor; }

    const Color& ShelfColor() const { return _shelfColor; }

    const Color& FacadeColor() const { return _facadeColor; }

    /// "Location_" + key + "_Name".
    std::string NameTerm() const { return "Location_" + Key() + "_Name"; }

    /// The English name of the location: its term in "PrestigeTerms", else in the economy's table.
    std::string Name() const;

    /// Builds the roof (key + "Roof") at a world position, on a later frame.
    void InstantiateRoofAsync(Platform::Vector3 position) const;
    /// Builds one floor's look (key + "Floor") at a world position, on a later frame.
    void InstantiateFloorAsync(Platform::Vector3 position) const;
    /// Builds the ticket officer (key + "TicketsOfficer") under `parent`; `callback` gets its
    /// root object (null when the template is missing or the parent went), exactly once.
    void InstantiateTicketsOfficerAsync(
        Platform::Transform& parent, std::function<void(Platform::GameObject*)> callback) const;
    /// Loads the sprite key + "Foreground" into the scenery's foreground image.
    void SetForegroundSprite(Framework::Image& foreground) const;
    /// The same for a floor's world foreground.
    void SetForegroundSprite(Platform::Render::SpriteRenderer& foreground) const;
    /// Loads the sprite key + "MapIcon" into an interface image, resized to the sprite.
    void SetMapIcon(Framework::Image& image) const;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For locations made in code (tests).
    void SetPrestigesToComplete(int prestiges) { _prestigesToComplete = prestiges < 0 ? 0 : prestiges; }

private:
    int _prestigesToComplete = 3;
    Platform::Vector2 _mapPosition;
    float _roofHeight = 0.0f;
    Color _skyColor;
    Color _cloudsColor;
    Color _shelfColor;
    Color _facadeColor;
};

} // namespace Economy::Prestige
