#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// One file to put into an archive: read from `source`, stored under `nameInArchive`.
struct ZipSource
{
    std::filesystem::path source;
    std::string nameInArchive;
};

/// One entry of an archive's central directory, as the archive claims it to be.
struct ZipEntryInfo
{
    std::string name;
    /// The uncompressed size the directory declares (a hostile archive may lie).
    uint64_t declaredSize = 0;
    bool isDirectory = false;
    bool isSymlink = false;
};

/// Writes a new standard ZIP archive at `path` (an existing file is replaced) holding every
/// source, Deflate-compressed, in order. The archive is closed also when adding a file failed;
/// false (with `error`) on any failure, and then no archive is left at `path`.
bool WriteZipArchive(const std::filesystem::path& path, std::span<const ZipSource> sources, std::string& error);

/// Reads an archive held in memory. The bytes are untrusted: every read is bounded and checked.
/// Main thread or any one thread at a time.
class ZipReader final
{
public:
    /// Opens the archive and reads its central directory; null (with `error`) when it cannot.
    /// `data` must outlive the reader.
    static std::unique_ptr<ZipReader> Open(std::span<const uint8_t> data, std::string& error);

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<ZipEntryInfo>& Entries() const { return _entries; }

    /// Reads entry `index` whole. Fails (with `error`) when it holds more than `maxBytes`, when
    /// its data is damaged or its checksum does not match; nothing beyond `maxBytes` + 1 bytes
    /// is ever allocated.
    bool ReadEntry(size_t index, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error) const;

private:
    struct Impl;
    explicit ZipReader(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> _impl;
    std::vector<ZipEntryInfo> _entries;
};

} // namespace Platform
