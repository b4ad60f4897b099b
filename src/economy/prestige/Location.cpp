/*
 * Gives a tower location its look and texts by deriving asset names and the name term from its own
 * key. The instantiate and sprite methods only build a name and hand the work to the assets
 * helper, so renaming a location asset means renaming its pieces as well. Loading checks each
 * field separately, so one bad field does not stop the others from being read.
 */
#include "economy/prestige/Location.h"

#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <vector>

namespace Economy::Prestige {

namespace {
// Changes `out` only when the array holds exactly four finite numbers. An absent key is silently
// accepted, whereas [1, 0, 0] is reported and the earlier colour stays.
void ReadColor(const Platform::FieldReader& fields, std::string_view key, Color& out)
{
    std::vector<float> values;
    if (!fields.Has(key) || !fields.Read(key, values))
    {
        return;
    }
    if (values.size() != 4)
    {
        fields.Child(key).Error("a colour should be [r, g, b, a]");
        return;
    }
    for (float v : values)
    {
        if (!std::isfinite(v))
        {
            fields.Child(key).Error("a colour should hold finite numbers");
            return;
        }
    }
    out = Color{values[0], values[1], values[2], values[3]};
}
} // namespace

std::string Location::Name() const
{
    const std::string term = NameTerm();
    // The prestige table can be reached only through a running engine; without one, or when the
    // table is absent or lacks the term, the lookup falls through to the economy's texts.
    if (Platform::Engine::HasCurrent())
    {
        auto& resources = Platform::Engine::Current().GetResources();
        if (resources.Exists(kPrestigeTermsAsset))
        {
            if (const TermsTable* table = resources.Load<TermsTable>(kPrestigeTermsAsset);
                table != nullptr && table->Has(term))
            {
                return table->Get(term);
            }
        }
    }
    return TermsTable::Translate(term);
}

void Location::InstantiateRoofAsync(Platform::Vector3 position) const
{
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(Key() + "Roof", position, 0.0f, nullptr);
}

void Location::InstantiateFloorAsync(Platform::Vector3 position) const
{
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(Key() + "Floor", position, 0.0f, nullptr);
}

void Location::InstantiateTicketsOfficerAsync(
    Platform::Transform& parent, std::function<void(Platform::GameObject*)> callback) const
{
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(Key() + "TicketsOfficer", parent, std::move(callback));
}

void Location::SetForegroundSprite(Framework::Image& foreground) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Foreground", foreground);
}

void Location::SetForegroundSprite(Platform::Render::SpriteRenderer& foreground) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Foreground", foreground);
}

void Location::SetMapIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "MapIcon", image, true, nullptr);
}

void Location::Deserialize(const Platform::FieldReader& fields)
{
    // An absent field keeps the current count, while a negative one such as -2 is reported and
    // stored as 0, matching `SetPrestigesToComplete`.
    int prestiges = _prestigesToComplete;
    if (fields.Read("_prestigesToComplete", prestiges))
    {
        if (prestiges < 0)
        {
            fields.Child("_prestigesToComplete").Error("a location cannot need fewer than 0 prestiges; 0 is used");
            prestiges = 0;
        }
        _prestigesToComplete = prestiges;
    }
    std::vector<float> position;
    if (fields.Has("_mapPosition") && fields.Read("_mapPosition", position))
    {
        // A bad position is reported and the previous one kept; both coordinates are checked
        // before either is stored, so they change together.
        if (position.size() == 2 && std::isfinite(position[0]) && std::isfinite(position[1]))
        {
            _mapPosition = {position[0], position[1]};
        }
        else
        {
            fields.Child("_mapPosition").Error("a map position should be [x, y]");
        }
    }
    float roofHeight = _roofHeight;
    // A height that is infinite or not a number is ignored, keeping the previous one.
    if (fields.Read("_roofHeight", roofHeight) && std::isfinite(roofHeight))
    {
        _roofHeight = roofHeight;
    }
    ReadColor(fields, "_skyColor", _skyColor);
    ReadColor(fields, "_cloudsColor", _cloudsColor);
    ReadColor(fields, "_shelfColor", _shelfColor);
    ReadColor(fields, "_facadeColor", _facadeColor);
}

} // namespace Economy::Prestige
