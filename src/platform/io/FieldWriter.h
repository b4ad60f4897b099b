#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

/// Builds a JSON object member by member, in the order written. The counterpart of FieldReader
/// for records that must be written back (configuration records, preferences).
class FieldWriter final
{
public:
    FieldWriter();
    ~FieldWriter();
    FieldWriter(FieldWriter&&) noexcept;
    FieldWriter& operator=(FieldWriter&&) noexcept;

    void Write(std::string_view key, bool value);
    void Write(std::string_view key, int value);
    void Write(std::string_view key, int64_t value);
    void Write(std::string_view key, float value);
    void Write(std::string_view key, double value);
    void Write(std::string_view key, std::string_view value);

    void Write(std::string_view key, const char* value) { Write(key, std::string_view(value)); }

    void Write(std::string_view key, const std::string& value) { Write(key, std::string_view(value)); }

    void Write(std::string_view key, const std::vector<double>& values);
    void Write(std::string_view key, const std::vector<float>& values);
    void Write(std::string_view key, const std::vector<int>& values);
    void Write(std::string_view key, const std::vector<std::string>& values);
    /// A nested object.
    void Write(std::string_view key, const FieldWriter& object);
    /// An array of nested objects.
    void Write(std::string_view key, const std::vector<FieldWriter>& objects);
    void WriteNull(std::string_view key);

    /// Compact JSON text of the object (members in the order written).
    std::string Dump() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
