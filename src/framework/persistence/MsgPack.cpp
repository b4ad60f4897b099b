/*
 * Decodes MessagePack values from a byte span by moving one cursor forward, and steps over values
 * the caller has no use for. The public reads look at the tag byte under the cursor, have Need
 * confirm that the tag and its payload are present, and then take the payload through Big, which
 * does no checking itself. Numeric reads share ReadInteger and narrow its result, while string
 * reads share ReadStringLength. A failure goes through Fail, which keeps the first reason and
 * makes later Need calls refuse. Record formatters call BeginRecord first, then read the elements
 * they know, then call EndRecord with the number read, so that the cursor lands just after the
 * record.
 */
#include "framework/persistence/MsgPack.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Framework {

namespace {
/// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(const uint8_t* text, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const uint8_t c = text[i];
        if (c < 0x80)
        {
            i++;
            continue;
        }
        // The lead byte gives the number of continuation bytes, its own payload bits and the
        // smallest code point that needs this length. For E2 82 AC, code goes from 0x02 to 0x82 to
        // 0x20AC, which is above the minimum of 0x800 and is accepted.
        size_t extra = 0;
        uint32_t code = 0;
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            code = c & 0x1Fu;
            min = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            code = c & 0x0Fu;
            min = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            code = c & 0x07u;
            min = 0x10000;
        }
        else
        {
            return false;
        }
        // The lead byte and its continuation bytes need extra + 1 bytes. Since i < length here,
        // the subtraction cannot wrap, and the loop below stays inside the text.
        if (length - i <= extra)
        {
            return false;
        }
        for (size_t k = 1; k <= extra; k++)
        {
            const uint8_t next = text[i + k];
            if ((next & 0xC0) != 0x80)
            {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. The four-byte
        // pattern can express more than 0x10FFFF, so the upper bound is needed as well.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            return false;
        }
        i += extra + 1;
    }
    return true;
}
} // namespace

// ---- Reader ----

MsgPackReader::MsgPackReader(std::span<const uint8_t> bytes)
    : _bytes(bytes)
{ }

// Only the first failure is recorded, so the error names the original cause and not a follow-up.
// It returns false so that callers can fail and return in one statement.
bool MsgPackReader::Fail(const char* reason)
{
    if (_ok)
    {
        _ok = false;
        _error = std::string(reason) + " at byte " + std::to_string(_position);
    }
    return false;
}

bool MsgPackReader::Fail()
{
    return Fail("unexpected value");
}

// Checks for count bytes from the cursor without moving it. Reads that have not yet consumed their
// tag must count it too, hence the 1 + width in the callers.
bool MsgPackReader::Need(size_t count)
{
    if (!_ok)
    {
        return false;
    }
    if (Remaining() < count)
    {
        return Fail("unexpected end of data");
    }
    return true;
}

// Takes width bytes, most significant first: 01 2C gives 1 * 256 + 44 = 300. There is no bounds
// check, so Need must have succeeded for these bytes. A width of 0 consumes nothing and gives 0,
// which SkipValue relies on.
uint64_t MsgPackReader::Big(size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; i++)
    {
        value = (value << 8) | _bytes[_position + i];
    }
    _position += width;
    return value;
}

// Also false at the end of the data or after a failure, so a caller that then tries an ordinary
// read gets the error from there.
bool MsgPackReader::IsNil() const
{
    return _ok && !AtEnd() && _bytes[_position] == 0xc0;
}

bool MsgPackReader::Nil()
{
    if (!Need(1))
    {
        return false;
    }
    if (_bytes[_position] != 0xc0)
    {
        return Fail("expected nil");
    }
    _position++;
    return true;
}

bool MsgPackReader::ArrayHeader(size_t& count)
{
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    uint64_t value = 0;
    // The short form carries the count in the low four bits of the tag: 0x93 is an array of 3.
    if ((tag & 0xF0) == 0x90)
    {
        _position++;
        value = tag & 0x0Fu;
    }
    else if (tag == 0xdc || tag == 0xdd)
    {
        const size_t width = tag == 0xdc ? 2 : 4;
        if (!Need(1 + width))
        {
            return false;
        }
        _position++;
        value = Big(width);
    }
    else
    {
        return Fail("expected an array");
    }
    // Every element takes at least one byte: a count beyond the bytes left is a lie.
    if (value > Remaining())
    {
        return Fail("array longer than the data");
    }
    // Set only on success. The cursor is now at the first element, and the caller has to read or
    // skip exactly this many values.
    count = static_cast<size_t>(value);
    return true;
}

bool MsgPackReader::MapHeader(size_t& count)
{
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    uint64_t value = 0;
    if ((tag & 0xF0) == 0x80)
    {
        _position++;
        value = tag & 0x0Fu;
    }
    else if (tag == 0xde || tag == 0xdf)
    {
        const size_t width = tag == 0xde ? 2 : 4;
        if (!Need(1 + width))
        {
            return false;
        }
        _position++;
        value = Big(width);
    }
    else
    {
        return Fail("expected a map");
    }
    // An entry is a key and a value, so at least two bytes: with 5 bytes left, at most 2 entries
    // are accepted. Halving what is left avoids doubling a count from the input.
    if (value > Remaining() / 2)
    {
        return Fail("map longer than the data");
    }
    count = static_cast<size_t>(value);
    return true;
}

bool MsgPackReader::Read(bool& out)
{
    if (!Need(1))
    {
        return false;
    }
    // Only the two boolean tags are accepted; the integers 0 and 1 are refused.
    const uint8_t tag = _bytes[_position];
    if (tag != 0xc2 && tag != 0xc3)
    {
        return Fail("expected a boolean");
    }
    out = tag == 0xc3;
    _position++;
    return true;
}

// Accepts every integer encoding and fills just one of the two outputs, chosen by isUnsigned. That
// flag describes the encoding and not the sign: a positive number stored in a signed format
// arrives in asSigned. Callers have to handle both cases.
bool MsgPackReader::ReadInteger(int64_t& asSigned, uint64_t& asUnsigned, bool& isUnsigned)
{
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    if (tag < 0x80)
    {
        _position++;
        isUnsigned = true;
        asUnsigned = tag;
        return true;
    }
    // The tag is itself the number here, from 0xe0 for -32 to 0xff for -1.
    if (tag >= 0xe0)
    {
        _position++;
        isUnsigned = false;
        asSigned = static_cast<int8_t>(tag); // NOLINT(bugprone-signed-char-misuse): an int8 is sign-extended
        return true;
    }
    size_t width = 0;
    switch (tag)
    {
        case 0xcc:
        case 0xd0:
            width = 1;
            break;
        case 0xcd:
        case 0xd1:
            width = 2;
            break;
        case 0xce:
        case 0xd2:
            width = 4;
            break;
        case 0xcf:
        case 0xd3:
            width = 8;
            break;
        default:
            return Fail("expected an integer");
    }
    if (!Need(1 + width))
    {
        return false;
    }
    // Steps over the tag only now that the payload is known to be there, because Big reads from
    // the cursor.
    _position++;
    const uint64_t raw = Big(width);
    if (tag >= 0xcc && tag <= 0xcf)
    {
        isUnsigned = true;
        asUnsigned = raw;
        return true;
    }
    isUnsigned = false;
    // Big leaves the upper bits zero, so the value must pass through the signed type of its own
    // width to regain its sign: D1 FF 38 gives raw 65336, which becomes -200 as an int16.
    switch (width)
    {
        case 1:
            asSigned = static_cast<int8_t>(raw); // NOLINT(bugprone-signed-char-misuse): an int8 is sign-extended
            break;
        case 2:
            asSigned = static_cast<int16_t>(raw);
            break;
        case 4:
            asSigned = static_cast<int32_t>(raw);
            break;
        default:
            asSigned = static_cast<int64_t>(raw);
            break;
    }
    return true;
}

bool MsgPackReader::Read(int64_t& out)
{
    int64_t s = 0;
    uint64_t u = 0;
    bool isUnsigned = false;
    if (!ReadInteger(s, u, isUnsigned))
    {
        return false;
    }
    if (isUnsigned)
    {
        // The upper half of the unsigned range has no int64 equivalent and would turn negative in
        // the cast. The integer is already consumed here, so the error position is the byte after
        // it.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        {
            return Fail("integer out of range");
        }
        out = static_cast<int64_t>(u);
        return true;
    }
    out = s;
    return true;
}

bool MsgPackReader::Read(int32_t& out)
{
    int64_t value = 0;
    if (!Read(value))
    {
        return false;
    }
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    {
        return Fail("integer out of range");
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool MsgPackReader::Read(uint64_t& out)
{
    int64_t s = 0;
    uint64_t u = 0;
    bool isUnsigned = false;
    if (!ReadInteger(s, u, isUnsigned))
    {
        return false;
    }
    if (!isUnsigned)
    {
        // A signed encoding is fine as long as the number is not negative: D0 05 reads as 5, while
        // FF, which is -1, is refused.
        if (s < 0)
        {
            return Fail("integer out of range");
        }
        u = static_cast<uint64_t>(s);
    }
    out = u;
    return true;
}

bool MsgPackReader::Read(uint32_t& out)
{
    uint64_t value = 0;
    if (!Read(value))
    {
        return false;
    }
    if (value > std::numeric_limits<uint32_t>::max())
    {
        return Fail("integer out of range");
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool MsgPackReader::Read(double& out)
{
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    if (tag == 0xca)
    {
        // Five bytes are the tag and a four-byte float; the eight-byte form below needs nine for
        // the same reason.
        if (!Need(5))
        {
            return false;
        }
        _position++;
        out = std::bit_cast<float>(static_cast<uint32_t>(Big(4)));
        return true;
    }
    if (tag == 0xcb)
    {
        if (!Need(9))
        {
            return false;
        }
        _position++;
        out = std::bit_cast<double>(Big(8));
        return true;
    }
    int64_t s = 0;
    uint64_t u = 0;
    bool isUnsigned = false;
    if (!ReadInteger(s, u, isUnsigned))
    {
        return Fail("expected a number");
    }
    // Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold all of them
    // exactly.
    out = isUnsigned ? static_cast<double>(u) : static_cast<double>(s);
    return true;
}

bool MsgPackReader::Read(float& out)
{
    double value = 0.0;
    if (!Read(value))
    {
        return false;
    }
    // A finite double such as 1e39 is refused because it does not fit a float. Infinity and NaN
    // skip the check and carry over as they are. Lost precision is not an error.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return Fail("number out of range");
    }
    out = static_cast<float>(value);
    return true;
}

// Consumes only the tag and the length, leaving the cursor on the first text byte. The length is
// checked against the bytes left, so the caller may use the text directly.
bool MsgPackReader::ReadStringLength(size_t& length)
{
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    uint64_t value = 0;
    if ((tag & 0xE0) == 0xa0)
    {
        _position++;
        value = tag & 0x1Fu;
    }
    else if (tag == 0xd9 || tag == 0xda || tag == 0xdb)
    {
        const size_t width = tag == 0xd9 ? 1 : (tag == 0xda ? 2 : 4);
        if (!Need(1 + width))
        {
            return false;
        }
        _position++;
        value = Big(width);
    }
    else
    {
        return Fail("expected a string");
    }
    if (value > Remaining())
    {
        return Fail("string longer than the data");
    }
    length = static_cast<size_t>(value);
    return true;
}

bool MsgPackReader::Read(std::string& out)
{
    size_t length = 0;
    if (!ReadStringLength(length))
    {
        return false;
    }
    const uint8_t* text = _bytes.data() + _position;
    // Checked before the cursor moves and before out is assigned: a bad string leaves out
    // unchanged, and the error points at the start of its text.
    if (!IsValidUtf8(text, length))
    {
        return Fail("string is not valid UTF-8");
    }
    out.assign(reinterpret_cast<const char*>(text), length);
    _position += length;
    return true;
}

bool MsgPackReader::Read(std::optional<std::string>& out)
{
    if (IsNil())
    {
        _position++;
        out.reset();
        return true;
    }
    // Read into a local first, so that a failure leaves the caller's previous value in place.
    std::string value;
    if (!Read(value))
    {
        return false;
    }
    out = std::move(value);
    return true;
}

bool MsgPackReader::Skip()
{
    return SkipValue(0);
}

// Recursion happens only for arrays and maps, one level deeper for each. The outermost value has
// depth 0, so a value inside 64 containers still passes and one inside 65 fails, which bounds the
// stack used whatever the input.
bool MsgPackReader::SkipValue(int depth)
{
    if (depth > kMaxDepth)
    {
        return Fail("values nested too deeply");
    }
    if (!Need(1))
    {
        return false;
    }
    const uint8_t tag = _bytes[_position];
    // After the tag: a big-endian length of `lengthWidth` bytes (none for fixed-size values),
    // then that many bytes plus `fixed` more.
    auto skipBytes = [this](size_t lengthWidth, size_t fixed) {
        if (!Need(1 + lengthWidth))
        {
            return false;
        }
        _position++;
        // The sum is 64 bits wide, so a four-byte length plus the fixed part cannot wrap. For C7
        // 03, the length 3 plus one type byte gives 4 bytes to pass over.
        const uint64_t body = Big(lengthWidth) + fixed;
        if (body > Remaining())
        {
            return Fail("value longer than the data");
        }
        _position += static_cast<size_t>(body);
        return true;
    };
    // Each element takes at least the byte of its tag, so the work is bounded by the size of the
    // data.
    auto skipElements = [this, depth](uint64_t elements) {
        for (uint64_t i = 0; i < elements; i++)
        {
            if (!SkipValue(depth + 1))
            {
                return false;
            }
        }
        return true;
    };
    if (tag < 0x80 || tag >= 0xe0 || tag == 0xc0 || tag == 0xc2 || tag == 0xc3)
    {
        _position++;
        return true;
    }
    // Short strings keep their length in the tag: A5 is followed by 5 bytes. Skipping goes by
    // length alone and does not look at the text.
    if ((tag & 0xE0) == 0xa0)
    {
        const size_t length = tag & 0x1Fu;
        _position++;
        if (length > Remaining())
        {
            return Fail("value longer than the data");
        }
        _position += length;
        return true;
    }
    if ((tag & 0xF0) == 0x90 || tag == 0xdc || tag == 0xdd)
    {
        // The cursor is still on the tag, so the header method can read it again and apply its own
        // count check.
        size_t count = 0;
        return ArrayHeader(count) && skipElements(count);
    }
    if ((tag & 0xF0) == 0x80 || tag == 0xde || tag == 0xdf)
    {
        size_t count = 0;
        // Keys and values are skipped alike, as two elements per entry. Widening before the
        // multiplication keeps a large count from overflowing where size_t has 32 bits.
        return MapHeader(count) && skipElements(static_cast<uint64_t>(count) * 2);
    }
    switch (tag)
    {
        case 0xcc:
        case 0xd0:
            return skipBytes(0, 1);
        case 0xcd:
        case 0xd1:
            return skipBytes(0, 2);
        case 0xca:
        case 0xce:
        case 0xd2:
            return skipBytes(0, 4);
        case 0xcb:
        case 0xcf:
        case 0xd3:
            return skipBytes(0, 8);
        case 0xc4: // bin and str: length, then data
        case 0xd9:
            return skipBytes(1, 0);
        case 0xc5:
        case 0xda:
            return skipBytes(2, 0);
        case 0xc6:
        case 0xdb:
            return skipBytes(4, 0);
        case 0xd4: // fixext 1..16: type byte, then data
            // The fixed sizes include the type byte: 1 + 1 here, up to 1 + 16 for the largest.
            return skipBytes(0, 2);
        case 0xd5:
            return skipBytes(0, 3);
        case 0xd6:
            return skipBytes(0, 5);
        case 0xd7:
            return skipBytes(0, 9);
        case 0xd8:
            return skipBytes(0, 17);
        case 0xc7: // ext 8/16/32: length, type byte, then data
            return skipBytes(1, 1);
        case 0xc8:
            return skipBytes(2, 1);
        case 0xc9:
            return skipBytes(4, 1);
        // Only 0xc1 gets here, a tag that MessagePack leaves unused.
        default:
            return Fail("unknown value type");
    }
}

bool BeginRecord(MsgPackReader& reader, size_t minCount, size_t& count)
{
    if (!reader.ArrayHeader(count))
    {
        return false;
    }
    // Too few elements marks the whole reader as failed, so the formatter cannot go on to take the
    // following bytes for its missing fields. A higher count is passed back for EndRecord.
    if (count < minCount)
    {
        return reader.Fail();
    }
    return true;
}

bool EndRecord(MsgPackReader& reader, size_t count, size_t read)
{
    // With 5 elements present and 3 read, two are skipped. When read is equal to or above count,
    // nothing is skipped.
    for (size_t i = read; i < count; i++)
    {
        if (!reader.Skip())
        {
            return false;
        }
    }
    // Also reports an earlier failure whose result the formatter did not check.
    return reader.Ok();
}

} // namespace Framework
