#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstddef>

namespace Game {

/// Reads a positional record element by element: an element the array does not hold keeps its
/// default, and the elements past the ones read are skipped by `End`.
class RecordElements final
{
public:
    explicit RecordElements(Framework::MsgPackReader& reader)
        : _reader(reader)
    { }

    /// Opens the array; false when the value is not one.
    bool Begin() { return Framework::BeginRecord(_reader, 0, _count); }

    template <typename T>
    bool Next(T& out)
    {
        if (_read >= _count)
        {
            return true;
        }
        if (!Framework::MsgPackFormatter<T>::Read(_reader, out))
        {
            return false;
        }
        _read++;
        return true;
    }

    bool End() { return Framework::EndRecord(_reader, _count, _read); }

    size_t Count() const { return _count; }

    Framework::MsgPackReader& Reader() { return _reader; }

    /// For an element read by hand.
    void Advance() { _read++; }

    bool HasNext() const { return _read < _count; }

private:
    Framework::MsgPackReader& _reader;
    size_t _count = 0;
    size_t _read = 0;
};

} // namespace Game
