/*
 * Keeps an ordered list of layers and answers look-ups between name, id and place by walking it
 * from the start. The place in the list, not the id, gives the drawing order. Loaded data goes
 * through SetLayers, which filters it before replacing the list, so names and ids stay unique and
 * the list is not empty.
 */
#include "platform/render/SortingLayers.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SortingLayers";

std::vector<SortingLayers::Layer> BuiltIn()
{
    return {{"Default", 0}, {"Layout", 1}, {"UI", 2}, {"Tutorial", 3}};
}
} // namespace

SortingLayers::SortingLayers()
    : _layers(BuiltIn())
{ }

int32_t SortingLayers::IdOf(std::string_view name) const
{
    for (const Layer& layer : _layers)
    {
        if (layer.name == name)
        {
            return layer.id;
        }
    }
    return 0;
}

bool SortingLayers::Has(std::string_view name) const
{
    return std::any_of(_layers.begin(), _layers.end(), [&](const Layer& layer) { return layer.name == name; });
}

int SortingLayers::IndexOf(int32_t id) const
{
    for (size_t i = 0; i < _layers.size(); i++)
    {
        if (_layers[i].id == id)
        {
            return static_cast<int>(i);
        }
    }
    // An unknown id takes the place of id 0, which need not come first: with Back (5) then Default
    // (0), id 9 gives 1.
    for (size_t i = 0; i < _layers.size(); i++)
    {
        if (_layers[i].id == 0)
        {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The view points into the stored list, so it must not be kept across SetLayers.
std::string_view SortingLayers::NameOf(int32_t id) const
{
    for (const Layer& layer : _layers)
    {
        if (layer.id == id)
        {
            return layer.name;
        }
    }
    return {};
}

void SortingLayers::SetLayers(std::vector<Layer> layers)
{
    std::vector<Layer> kept;
    for (Layer& layer : layers)
    {
        // Repeats are looked for among the kept layers: of A 1, A 2, C 2 the second is dropped and
        // the third stays.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const Layer& other) {
            return other.name == layer.name || other.id == layer.id;
        });
        if (layer.name.empty() || repeated)
        {
            LogLine(
                ELogLevel::Error,
                kLogClass,
                "Skipping sorting layer '" + layer.name + "' (id " + std::to_string(layer.id)
                    + "): empty or repeated name or id");
            continue;
        }
        kept.push_back(std::move(layer));
    }
    if (kept.empty())
    {
        LogLine(ELogLevel::Error, kLogClass, "No usable sorting layer; keeping the built-in ones");
        return;
    }
    _layers = std::move(kept);
}

void SortingLayers::Deserialize(const FieldReader& fields)
{
    std::vector<Layer> layers;
    for (const FieldReader& item : fields.Items("layers"))
    {
        Layer layer;
        item.Read("name", layer.name);
        int id = 0;
        item.Read("id", id);
        layer.id = id;
        layers.push_back(std::move(layer));
    }
    // Without the field the list stays as it is and nothing is logged; a present but empty one
    // goes to SetLayers, which logs it.
    if (fields.Has("layers"))
    {
        SetLayers(std::move(layers));
    }
}

} // namespace Platform::Render
