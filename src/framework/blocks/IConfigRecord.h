#pragma once

#include <string_view>

namespace Platform {
class FieldReader;
class FieldWriter;
} // namespace Platform

namespace Framework {

/// A kind-specific configuration record: a plain value record with a JSON form. Every
/// `I<Kind>Config` is one.
class IConfigRecord
{
public:
    virtual ~IConfigRecord() = default;
    /// The record's full stored class name, e.g. "com.Orvanta.VantrelFramework.CountdownTimerConfig".
    virtual std::string_view TypeName() const = 0;
    /// Reads the record's JSON; missing members keep their zero values. False on bad data.
    virtual bool Read(const Platform::FieldReader& data) = 0;
    /// Writes one member per field, in declaration order.
    virtual void Write(Platform::FieldWriter& data) const = 0;
};

} // namespace Framework
