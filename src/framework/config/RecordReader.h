#pragma once

#include "platform/io/FieldReader.h"

#include <cmath>
#include <string_view>

namespace Framework {

/// Reads the members of a kind-specific configuration record. A missing member keeps its zero
/// value; a member that is present but of the wrong type (logged by the reader) marks the whole
/// record as bad, so that hostile data builds nothing rather than something half-read.
class RecordReader final
{
public:
    explicit RecordReader(const Platform::FieldReader& data)
        : _data(data)
    { }

    template <typename T>
    RecordReader& operator()(std::string_view key, T& out)
    {
        if (_data.Has(key) && !_data.Read(key, out))
        {
            _ok = false;
        }
        return *this;
    }

    /// Reads an amount: like any member, and it must also be a finite number.
    template <typename T>
    RecordReader& Amount(std::string_view key, T& out)
    {
        T value = out;
        (*this)(key, value);
        if (!std::isfinite(value))
        {
            _data.Child(key).Error("an amount should be a finite number");
            _ok = false;
            return *this;
        }
        out = value;
        return *this;
    }

    /// Marks the record as bad (for checks the typed reads cannot make).
    void Fail() { _ok = false; }

    bool Ok() const { return _ok; }

    const Platform::FieldReader& Data() const { return _data; }

private:
    const Platform::FieldReader& _data;
    bool _ok = true;
};

} // namespace Framework
