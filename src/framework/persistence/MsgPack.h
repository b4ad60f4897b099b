#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Framework {

/// Writes MessagePack values into a growing byte buffer, always in the smallest encoding that
/// holds the value (fixint, fixstr, fixarray... first). Any thread; one writer per thread.
class MsgPackWriter final
{
public:
    void ArrayHeader(uint32_t count)
    {
        if (count < 16)
        {
            Put(static_cast<uint8_t>(0x90 | count));
        }
        else if (count <= 0xFFFF)
        {
            PutBig<uint16_t>(0xdc, static_cast<uint16_t>(count));
        }
        else
        {
            PutBig<uint32_t>(0xdd, count);
        }
    }

    void MapHeader(uint32_t count)
    {
        if (count < 16)
        {
            Put(static_cast<uint8_t>(0x80 | count));
        }
        else if (count <= 0xFFFF)
        {
            PutBig<uint16_t>(0xde, static_cast<uint16_t>(count));
        }
        else
        {
            PutBig<uint32_t>(0xdf, count);
        }
    }

    void Nil() { Put(0xc0); }

    void Bool(bool value) { Put(value ? 0xc3 : 0xc2); }

    void Int(int64_t value)
    {
        if (value >= 0)
        {
            UInt(static_cast<uint64_t>(value));
        }
        else if (value >= -32)
        {
            Put(static_cast<uint8_t>(value));
        }
        else if (value >= -128)
        {
            PutBig<uint8_t>(0xd0, static_cast<uint8_t>(value));
        }
        else if (value >= -32768)
        {
            PutBig<uint16_t>(0xd1, static_cast<uint16_t>(value));
        }
        else if (value >= -2147483647 - 1)
        {
            PutBig<uint32_t>(0xd2, static_cast<uint32_t>(value));
        }
        else
        {
            PutBig<uint64_t>(0xd3, static_cast<uint64_t>(value));
        }
    }

    void UInt(uint64_t value)
    {
        if (value < 0x80)
        {
            Put(static_cast<uint8_t>(value));
        }
        else if (value <= 0xFF)
        {
            PutBig<uint8_t>(0xcc, static_cast<uint8_t>(value));
        }
        else if (value <= 0xFFFF)
        {
            PutBig<uint16_t>(0xcd, static_cast<uint16_t>(value));
        }
        else if (value <= 0xFFFFFFFFu)
        {
            PutBig<uint32_t>(0xce, static_cast<uint32_t>(value));
        }
        else
        {
            PutBig<uint64_t>(0xcf, value);
        }
    }

    void Float(float value) { PutBig<uint32_t>(0xca, std::bit_cast<uint32_t>(value)); } // float32

    void Double(double value) { PutBig<uint64_t>(0xcb, std::bit_cast<uint64_t>(value)); } // float64

    void String(std::string_view value)
    {
        const size_t length = value.size();
        if (length < 32)
        {
            Put(static_cast<uint8_t>(0xa0 | length));
        }
        else if (length <= 0xFF)
        {
            PutBig<uint8_t>(0xd9, static_cast<uint8_t>(length));
        }
        else if (length <= 0xFFFF)
        {
            PutBig<uint16_t>(0xda, static_cast<uint16_t>(length));
        }
        else
        {
            PutBig<uint32_t>(0xdb, static_cast<uint32_t>(length));
        }
        if (length > 0)
        {
            std::memcpy(Grow(length), value.data(), length);
        }
    }

    void String(const std::string& value) { String(std::string_view(value)); }

    void String(const char* value) { String(std::string_view(value)); }

    /// A str, or nil when absent.
    void String(const std::optional<std::string>& value)
    {
        if (value)
        {
            String(std::string_view(*value));
        }
        else
        {
            Nil();
        }
    }

    /// What has been written so far.
    const std::vector<uint8_t>& Bytes() const
    {
        _buffer.resize(_size);
        return _buffer;
    }

    /// Hands the bytes over and starts again empty.
    std::vector<uint8_t> Take()
    {
        _buffer.resize(_size);
        _size = 0;
        return std::exchange(_buffer, {});
    }

    void Reserve(size_t bytes)
    {
        if (_buffer.size() < bytes)
        {
            _buffer.resize(bytes);
        }
    }

private:
    /// Room for `count` more bytes; the buffer's size is its capacity, `_size` what is written.
    uint8_t* Grow(size_t count)
    {
        if (_buffer.size() - _size < count)
        {
            _buffer.resize(std::max({_buffer.size() * 2, _size + count, size_t{256}}));
        }
        uint8_t* at = _buffer.data() + _size;
        _size += count;
        return at;
    }

    void Put(uint8_t byte) { *Grow(1) = byte; }

    template <typename TUnsigned>
    void PutBig(uint8_t tag, TUnsigned value)
    {
        uint8_t* at = Grow(1 + sizeof(TUnsigned));
        at[0] = tag;
        if constexpr (sizeof(TUnsigned) > 1 && std::endian::native == std::endian::little)
        {
            if constexpr (sizeof(TUnsigned) == 2)
            {
                value = __builtin_bswap16(value);
            }
            else if constexpr (sizeof(TUnsigned) == 4)
            {
                value = __builtin_bswap32(value);
            }
            else
            {
                value = __builtin_bswap64(value);
            }
        }
        std::memcpy(at + 1, &value, sizeof(TUnsigned));
    }

    mutable std::vector<uint8_t> _buffer;
    size_t _size = 0;
};

/// Reads untrusted bytes; every failure is sticky (Ok() stays false) and never allocates more than
/// the input justifies: a count or length is refused when the bytes left cannot hold it. Strings
/// must be valid UTF-8. Any thread; one reader per thread.
class MsgPackReader final
{
public:
    /// How deep arrays and maps may nest before the input counts as hostile.
    static constexpr int kMaxDepth = 64;

    explicit MsgPackReader(std::span<const uint8_t> bytes);

    bool Ok() const { return _ok; }

    bool IsNil() const; // the next value is nil (not consumed)
    bool Nil();         // consumes a nil
    bool ArrayHeader(size_t& count);
    bool MapHeader(size_t& count);
    bool Read(bool& out);
    bool Read(int32_t& out); // any integer encoding, range-checked
    bool Read(int64_t& out);
    bool Read(uint32_t& out);
    bool Read(uint64_t& out);
    bool Read(float& out);  // float32, float64 (range-checked) or integer
    bool Read(double& out); // float32, float64 or integer
    bool Read(std::string& out);
    bool Read(std::optional<std::string>& out); // str or nil
    bool Skip();                                // one whole value, nested, depth-limited

    size_t Position() const { return _position; }

    size_t Remaining() const { return _bytes.size() - _position; }

    bool AtEnd() const { return _position >= _bytes.size(); }

    /// Marks the input as bad (a formatter found a value it cannot accept); answers false.
    bool Fail();

    /// Why reading stopped, for the log ("" while Ok()).
    const std::string& Error() const { return _error; }

private:
    bool Fail(const char* reason);
    bool Need(size_t count);
    uint64_t Big(size_t width);
    bool ReadInteger(int64_t& asSigned, uint64_t& asUnsigned, bool& isUnsigned);
    bool ReadStringLength(size_t& length);
    bool SkipValue(int depth);

    std::span<const uint8_t> _bytes;
    size_t _position = 0;
    bool _ok = true;
    std::string _error;
};

/// Specialise per record: static void Write(MsgPackWriter&, const T&); static bool Read(MsgPackReader&, T&);
/// The set of specialisations is the game's table of record formatters: a record type without
/// one cannot be saved (a compile-time error rather than a failure at run time).
template <typename T>
struct MsgPackFormatter;

/// Whether a type has a record formatter.
template <typename T>
concept HasMsgPackFormatter = requires(MsgPackWriter& writer, MsgPackReader& reader, const T& in, T& out)
{
    MsgPackFormatter<T>::Write(writer, in);
    {
        MsgPackFormatter<T>::Read(reader, out)
        } -> std::same_as<bool>;
};

// Formatters of the plain values a record holds.
template <>
struct MsgPackFormatter<bool>
{
    static void Write(MsgPackWriter& w, bool v) { w.Bool(v); }

    static bool Read(MsgPackReader& r, bool& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<int32_t>
{
    static void Write(MsgPackWriter& w, int32_t v) { w.Int(v); }

    static bool Read(MsgPackReader& r, int32_t& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<int64_t>
{
    static void Write(MsgPackWriter& w, int64_t v) { w.Int(v); }

    static bool Read(MsgPackReader& r, int64_t& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<uint32_t>
{
    static void Write(MsgPackWriter& w, uint32_t v) { w.UInt(v); }

    static bool Read(MsgPackReader& r, uint32_t& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<float>
{
    static void Write(MsgPackWriter& w, float v) { w.Float(v); }

    static bool Read(MsgPackReader& r, float& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<double>
{
    static void Write(MsgPackWriter& w, double v) { w.Double(v); }

    static bool Read(MsgPackReader& r, double& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<std::string>
{
    static void Write(MsgPackWriter& w, const std::string& v) { w.String(v); }

    static bool Read(MsgPackReader& r, std::string& v) { return r.Read(v); }
};

template <>
struct MsgPackFormatter<std::optional<std::string>>
{
    static void Write(MsgPackWriter& w, const std::optional<std::string>& v) { w.String(v); }

    static bool Read(MsgPackReader& r, std::optional<std::string>& v) { return r.Read(v); }
};

/// An array of records: the element count, then each element through its formatter. Nil reads
/// as an empty array (a record written before the array existed).
template <typename T>
struct MsgPackFormatter<std::vector<T>>
{
    static void Write(MsgPackWriter& w, const std::vector<T>& values)
    {
        w.ArrayHeader(static_cast<uint32_t>(values.size()));
        for (const T& value : values)
        {
            MsgPackFormatter<T>::Write(w, value);
        }
    }

    static bool Read(MsgPackReader& r, std::vector<T>& values)
    {
        values.clear();
        if (r.IsNil())
        {
            return r.Nil();
        }
        size_t count = 0;
        if (!r.ArrayHeader(count))
        {
            return false;
        }
        // The reader has checked that the bytes left can hold `count` elements.
        values.reserve(count);
        for (size_t i = 0; i < count; i++)
        {
            T value{};
            if (!MsgPackFormatter<T>::Read(r, value))
            {
                return r.Fail();
            }
            values.push_back(std::move(value));
        }
        return true;
    }
};

/// A record that may be missing: nil, or the record.
template <typename T>
struct MsgPackFormatter<std::optional<T>>
{
    static void Write(MsgPackWriter& w, const std::optional<T>& value)
    {
        if (value)
        {
            MsgPackFormatter<T>::Write(w, *value);
        }
        else
        {
            w.Nil();
        }
    }

    static bool Read(MsgPackReader& r, std::optional<T>& value)
    {
        if (r.IsNil())
        {
            value.reset();
            return r.Nil();
        }
        value.emplace();
        return MsgPackFormatter<T>::Read(r, *value);
    }
};

/// Opens a record's array and checks its element count. Records written by an older game may
/// have fewer elements and a newer game more: `minCount` must be there; what lies beyond
/// `knownCount` is skipped by `EndRecord`.
bool BeginRecord(MsgPackReader& reader, size_t minCount, size_t& count);
/// Skips the elements of a record past the ones read.
bool EndRecord(MsgPackReader& reader, size_t count, size_t read);

/// One record as bytes.
template <HasMsgPackFormatter T>
std::vector<uint8_t> MsgPackEncode(const T& value)
{
    MsgPackWriter writer;
    MsgPackFormatter<T>::Write(writer, value);
    return writer.Take();
}

/// Decodes one record from the start of `bytes` into `out`. On failure answers false, `error`
/// says why and `out` may hold a partly read record (callers take a new record instead).
/// Bytes after the value are left unread; `consumed` says where the value ended.
template <HasMsgPackFormatter T>
bool MsgPackDecode(std::span<const uint8_t> bytes, T& out, std::string* error = nullptr, size_t* consumed = nullptr)
{
    MsgPackReader reader(bytes);
    const bool ok = MsgPackFormatter<T>::Read(reader, out) && reader.Ok();
    if (!ok && error != nullptr)
    {
        *error = reader.Error().empty() ? "the record is not valid" : reader.Error();
    }
    if (consumed != nullptr)
    {
        *consumed = reader.Position();
    }
    return ok;
}

} // namespace Framework
