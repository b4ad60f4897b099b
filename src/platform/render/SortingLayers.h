#pragma once

#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

/// The named sorting layers, back to front. Renderers name a layer by its 32-bit id; a layer
/// further down the list draws over the ones before it. Without an asset the game's four layers
/// are there: "Default" (id 0), "Layout" (1), "UI" (2), "Tutorial" (3). Stored as the asset
/// "SortingLayers": `{"layers": [{"name": "Default", "id": 0}, ...]}`.
class SortingLayers final : public DataAsset
{
public:
    struct Layer
    {
        std::string name;
        int32_t id = 0;
    };

    SortingLayers();

    const std::vector<Layer>& Layers() const { return _layers; }

    /// The id of a named layer; the default layer's id (0) for an unknown name.
    int32_t IdOf(std::string_view name) const;
    /// Whether a layer of that name exists.
    bool Has(std::string_view name) const;
    /// The layer's place back to front; an unknown id sorts as the default layer.
    int IndexOf(int32_t id) const;
    /// The layer's name, empty for an unknown id.
    std::string_view NameOf(int32_t id) const;

    /// Replaces the list. Layers with a repeated name or id, or an empty name, are logged and
    /// skipped; an empty list keeps the built-in one.
    void SetLayers(std::vector<Layer> layers);

    void Deserialize(const FieldReader& fields) override;

private:
    std::vector<Layer> _layers;
};

} // namespace Platform::Render
