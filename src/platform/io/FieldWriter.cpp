/*
 * Collects named values into one JSON object held in memory and turns it into text on request. The
 * overloads convert their value and assign it under the key, so writing a key again replaces its
 * value and keeps its first position. Nothing is output until Dump, which leaves the object as it
 * was.
 */
#include "platform/io/FieldWriter.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Platform {

struct FieldWriter::Impl
{
    // Starts as an object because a default JSON value is null: a writer without members dumps as
    // {} and not as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
};

FieldWriter::FieldWriter()
    : _impl(std::make_unique<Impl>())
{ }

// The destructor and moves are defined here, where Impl is complete, as unique_ptr needs. A
// moved-from writer has no Impl and may only be destroyed or assigned to.
FieldWriter::~FieldWriter() = default;
FieldWriter::FieldWriter(FieldWriter&&) noexcept = default;
FieldWriter& FieldWriter::operator=(FieldWriter&&) noexcept = default;

namespace {
// JSON has no NaN or infinity: such a number is written as null and reads back as missing.
nlohmann::ordered_json Number(double value)
{
    if (!std::isfinite(value))
    {
        return nullptr;
    }
    return value;
}
} // namespace

void FieldWriter::Write(std::string_view key, bool value)
{
    _impl->object[std::string(key)] = value;
}

void FieldWriter::Write(std::string_view key, int value)
{
    _impl->object[std::string(key)] = value;
}

void FieldWriter::Write(std::string_view key, int64_t value)
{
    _impl->object[std::string(key)] = value;
}

void FieldWriter::Write(std::string_view key, float value)
{
    // Widening is exact, so 0.1f appears as 0.10000000149011612 and narrows back to the same
    // float.
    _impl->object[std::string(key)] = Number(static_cast<double>(value));
}

void FieldWriter::Write(std::string_view key, double value)
{
    _impl->object[std::string(key)] = Number(value);
}

void FieldWriter::Write(std::string_view key, std::string_view value)
{
    _impl->object[std::string(key)] = std::string(value);
}

void FieldWriter::Write(std::string_view key, const std::vector<double>& values)
{
    // An explicit array makes an empty list come out as [] instead of null.
    auto array = nlohmann::ordered_json::array();
    for (double v : values)
    {
        array.push_back(Number(v));
    }
    _impl->object[std::string(key)] = std::move(array);
}

void FieldWriter::Write(std::string_view key, const std::vector<float>& values)
{
    auto array = nlohmann::ordered_json::array();
    for (float v : values)
    {
        array.push_back(Number(static_cast<double>(v)));
    }
    _impl->object[std::string(key)] = std::move(array);
}

void FieldWriter::Write(std::string_view key, const std::vector<int>& values)
{
    _impl->object[std::string(key)] = values;
}

void FieldWriter::Write(std::string_view key, const std::vector<std::string>& values)
{
    _impl->object[std::string(key)] = values;
}

void FieldWriter::Write(std::string_view key, const FieldWriter& object)
{
    // Copies the nested object as it is now; later writes to that writer do not reach this one.
    _impl->object[std::string(key)] = object._impl->object;
}

void FieldWriter::Write(std::string_view key, const std::vector<FieldWriter>& objects)
{
    auto array = nlohmann::ordered_json::array();
    for (const auto& object : objects)
    {
        array.push_back(object._impl->object);
    }
    _impl->object[std::string(key)] = std::move(array);
}

void FieldWriter::WriteNull(std::string_view key)
{
    _impl->object[std::string(key)] = nullptr;
}

std::string FieldWriter::Dump() const
{
    // Indent -1 gives a single line. Invalid UTF-8 becomes the replacement character, where the
    // default handler would throw.
    return _impl->object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Platform
