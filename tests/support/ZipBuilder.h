/*
 * Turns a list of named entries into a complete ZIP archive in memory. Build makes one pass: each
 * entry's local header, name and data go to the output, while its directory record, which needs
 * the offset of that header, gathers in a second buffer that is appended afterwards, followed by
 * the end record. Building does not change the entries, so doing it again gives the same bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

/// Builds ZIP archives byte by byte (stored entries), so tests can make the hostile ones no
/// well-behaved writer would: names with parent steps, link entries, wrong checksums.
class ZipBuilder final
{
public:
    struct Entry
    {
        std::string name;
        std::string data;
        /// Unix mode in the external attributes (0: none recorded).
        uint32_t unixMode = 0100644;
        /// Replaces the real checksum when non-zero.
        uint32_t crcOverride = 0;
    };

    ZipBuilder& Add(Entry entry)
    {
        _entries.push_back(std::move(entry));
        return *this;
    }

    ZipBuilder& Add(std::string name, std::string data) { return Add(Entry{std::move(name), std::move(data)}); }

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> out;
        std::vector<uint8_t> directory;
        for (const Entry& entry : _entries)
        {
            const uint32_t crc = entry.crcOverride != 0 ? entry.crcOverride : Crc32(entry.data);
            const auto size = static_cast<uint32_t>(entry.data.size());
            const auto offset = static_cast<uint32_t>(out.size());
            Put32(out, 0x04034b50);
            Put16(out, 20);
            Put16(out, 0);
            Put16(out, 0);
            Put16(out, 0);
            // Day 1 of month 1 in the DOS date format (1 << 5 | 1), where neither may be zero.
            Put16(out, 0x21);
            Put32(out, crc);
            Put32(out, size);
            Put32(out, size);
            Put16(out, static_cast<uint16_t>(entry.name.size()));
            Put16(out, 0);
            out.insert(out.end(), entry.name.begin(), entry.name.end());
            out.insert(out.end(), entry.data.begin(), entry.data.end());

            Put32(directory, 0x02014b50);
            // The high byte 3 names Unix as the maker, so that readers look for a mode in the
            // external attributes.
            Put16(directory, (3 << 8) | 20);
            Put16(directory, 20);
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0x21);
            Put32(directory, crc);
            Put32(directory, size);
            Put32(directory, size);
            Put16(directory, static_cast<uint16_t>(entry.name.size()));
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            // The mode sits in the upper half: 0100644 is 0x81a4 and becomes 0x81a40000.
            Put32(directory, entry.unixMode << 16);
            Put32(directory, offset);
            directory.insert(directory.end(), entry.name.begin(), entry.name.end());
        }
        // Taken before the directory is appended: a single entry with a 5-byte name and 3 bytes of
        // data fills 30 + 5 + 3, so the directory starts at 38.
        const auto directoryOffset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), directory.begin(), directory.end());
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, static_cast<uint16_t>(_entries.size()));
        Put16(out, static_cast<uint16_t>(_entries.size()));
        Put32(out, static_cast<uint32_t>(directory.size()));
        Put32(out, directoryOffset);
        Put16(out, 0);
        return out;
    }

    static uint32_t Crc32(const std::string& data)
    {
        uint32_t crc = 0xffffffffu;
        // Unsigned, as a negative char would spread its sign bit over the upper bytes of the
        // checksum.
        for (unsigned char byte : data)
        {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
            {
                // The mask is all ones when the low bit is set and zero otherwise, so the
                // polynomial goes in without a branch.
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
            }
        }
        return ~crc;
    }

private:
    // Low byte first, as ZIP wants: 0x1234 gives 34 12. Bits above the sixteenth are dropped.
    static void Put16(std::vector<uint8_t>& out, uint32_t value)
    {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }

    static void Put32(std::vector<uint8_t>& out, uint32_t value)
    {
        Put16(out, value & 0xffff);
        Put16(out, value >> 16);
    }

    std::vector<Entry> _entries;
};

} // namespace Testing
