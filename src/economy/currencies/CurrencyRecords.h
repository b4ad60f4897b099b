#pragma once

#include "platform/FieldReader.h"

#include <cmath>
#include <string_view>

namespace Economy {

/// Reads the members of a currency record from untrusted JSON. A missing member keeps its value;
/// a member of the wrong type, or an amount that is not a finite number, marks the record bad
/// (logged), so that hostile data builds nothing rather than something half-read.
class RecordFields final
{
public:
    explicit RecordFields(const Platform::FieldReader& data)
        : _data(data)
    {
    }

    template <typename T>
    RecordFields& operator()(std::string_view key, T& out)
    {
        if (_data.Has(key) && !_data.Read(key, out))
        {
            _ok = false;
        }
        return *this;
    }

    template <typename T>
    RecordFields& Amount(std::string_view key, T& out)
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

    const Platform::FieldReader& Data() const { return _data; }
    bool Ok() const { return _ok; }

private:
    const Platform::FieldReader& _data;
    bool _ok = true;
};

} // namespace Economy
