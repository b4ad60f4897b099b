/*
 * Turns stored text or numbers into colours and sorting layer ids for the components being read.
 * Both functions return true only when they set `out`; a missing key fails silently, while text
 * that does not parse or names no known layer is also logged.
 */
#include "platform/render/RenderFields.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SortingLayers.h"

#include <string>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "RenderFields";
}

bool ReadColor(const FieldReader& fields, std::string_view key, Color& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    std::string text;
    if (!fields.Read(key, text))
    {
        return false;
    }
    auto parsed = Color::ParseHex(text);
    if (!parsed)
    {
        LogLine(
            ELogLevel::Error,
            kLogClass,
            fields.Context() + "." + std::string(key) + ": '" + text + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        return false;
    }
    out = *parsed;
    return true;
}

bool ReadSortingLayer(const FieldReader& fields, std::string_view key, const SortingLayers& layers, int32_t& out)
{
    if (!fields.Has(key))
    {
        return false;
    }
    const FieldReader value = fields.Child(key);
    if (value.IsString())
    {
        std::string name;
        fields.Read(key, name);
        if (!layers.Has(name))
        {
            LogLine(
                ELogLevel::Error,
                kLogClass,
                fields.Context() + "." + std::string(key) + ": unknown sorting layer '" + name + "'");
            return false;
        }
        out = layers.IdOf(name);
        return true;
    }
    // A numeric id is taken as it stands, without asking the layers whether they hold it. It is
    // read into a local first, so a failed read leaves `out` untouched.
    int id = out;
    if (!fields.Read(key, id))
    {
        return false;
    }
    out = id;
    return true;
}

} // namespace Platform::Render
