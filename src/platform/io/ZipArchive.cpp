/*
 * Writes and reads ZIP archives through libzip. Writing registers each source with an open archive
 * handle and leaves the real work to the closing call; any failure discards the handle and removes
 * the file. Reading wraps a caller's memory buffer, copies the directory into a list of entries
 * once, and later unpacks single entries by their position in that list, under a byte limit given
 * by the caller.
 */
#include "platform/io/ZipArchive.h"

#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <zip.h>

namespace Platform {

namespace {

std::string ArchiveError(zip_t* archive)
{
    const char* text = archive != nullptr ? zip_strerror(archive) : nullptr;
    return text != nullptr ? std::string(text) : std::string("unknown archive error");
}

std::string ErrorText(int code)
{
    // A failed zip_open leaves no archive to ask, only a code, so a temporary error object turns
    // it into text. The text is copied before zip_error_fini, which may free it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

bool WriteZipArchive(const std::filesystem::path& path, std::span<const ZipSource> sources, std::string& error)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
    {
        error = "cannot create " + path.string() + ": " + ErrorText(code);
        return false;
    }
    zip_set_archive_comment(archive, "", 0);
    bool ok = true;
    for (const ZipSource& source : sources)
    {
        // Length -1 means up to the end of the file. libzip reads the data when the archive is
        // closed, so the source files must stay in place until zip_close returns.
        zip_source_t* file = zip_source_file(archive, source.source.c_str(), 0, -1);
        if (file == nullptr)
        {
            error = "cannot read " + source.source.string() + ": " + ArchiveError(archive);
            ok = false;
            break;
        }
        // A second file of the same name replaces the first, as unpacking both in order would.
        const zip_int64_t index =
            zip_file_add(archive, source.nameInArchive.c_str(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0)
        {
            // The archive owns the source only after a successful add; after a failed one it must
            // be freed here.
            zip_source_free(file);
            error = "cannot add " + source.nameInArchive + ": " + ArchiveError(archive);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
        zip_file_set_comment(archive, static_cast<zip_uint64_t>(index), "", 0, 0);
    }
    if (!ok)
    {
        // Discarding drops all pending changes without writing. The removal then also deletes a
        // file that stood at the path before the call, and its own error is ignored so that the
        // first message survives.
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    // An empty archive is written as a bare end-of-directory record, which libzip would skip.
    if (sources.empty())
    {
        zip_discard(archive);
        static constexpr uint8_t kEmptyArchive[22] = {0x50, 0x4b, 0x05, 0x06};
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(kEmptyArchive, 1, sizeof(kEmptyArchive), out) != sizeof(kEmptyArchive))
        {
            if (out != nullptr)
            {
                std::fclose(out);
            }
            error = "cannot write " + path.string();
            return false;
        }
        return std::fclose(out) == 0;
    }
    // This is where the sources are read, compressed and written, so an unreadable file may show
    // up only now. A failed zip_close leaves the handle open, hence the discard after the error
    // text has been taken from it.
    if (zip_close(archive) != 0)
    {
        error = "cannot write " + path.string() + ": " + ArchiveError(archive);
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

struct ZipReader::Impl
{
    zip_t* archive = nullptr;

    ~Impl()
    {
        if (archive != nullptr)
        {
            // The archive is opened read-only, so there is nothing to write back and discarding is
            // enough.
            zip_discard(archive);
        }
    }
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl))
{ }

ZipReader::~ZipReader() = default;

std::unique_ptr<ZipReader> ZipReader::Open(std::span<const uint8_t> data, std::string& error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It is not copied either, which is why the
    // caller's bytes must outlive the reader.
    zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &zipError);
    if (source == nullptr)
    {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (archive == nullptr)
    {
        error = std::string("not a readable archive: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        // On success the archive takes over the source; on failure it still belongs to this
        // function.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&zipError);

    auto impl = std::make_unique<Impl>();
    impl->archive = archive;
    // The reader owns the archive before the directory is walked, so the early returns below close
    // it through the destructor.
    std::unique_ptr<ZipReader> reader(new ZipReader(std::move(impl)));

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
    {
        error = "cannot read the archive's directory";
        return nullptr;
    }
    reader->_entries.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &stat) != 0
            || (stat.valid & ZIP_STAT_NAME) == 0)
        {
            error = "cannot read entry " + std::to_string(i) + " of the archive's directory";
            return nullptr;
        }
        ZipEntryInfo info;
        info.name = stat.name;
        // 0 stands both for an empty entry and for one whose size is not declared.
        info.declaredSize = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        info.isDirectory = !info.name.empty() && info.name.back() == '/';
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
        {
            // Archives made on Unix keep the file mode in the upper 16 bits. For example,
            // attributes 0xA1FF0000 give mode 0xA1FF, octal 120777, which is a symlink.
            const auto mode = static_cast<mode_t>(attributes >> 16);
            info.isSymlink = S_ISLNK(mode);
            info.isDirectory = info.isDirectory || S_ISDIR(mode);
        }
        reader->_entries.push_back(std::move(info));
    }
    return reader;
}

bool ZipReader::ReadEntry(size_t index, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error) const
{
    // The output is emptied first and again on failure, so a caller never sees half an entry.
    out.clear();
    if (index >= _entries.size())
    {
        error = "no such entry";
        return false;
    }
    // Open adds exactly one list element per archive index, so the same index is valid for both.
    zip_file_t* file = zip_fopen_index(_impl->archive, index, 0);
    if (file == nullptr)
    {
        error = "cannot open " + _entries[index].name + ": " + ArchiveError(_impl->archive);
        return false;
    }
    // Read in chunks and never trust the declared size: a small archive can claim or hold gigabytes.
    uint8_t chunk[64 * 1024];
    bool ok = true;
    while (true)
    {
        const zip_int64_t got = zip_fread(file, chunk, sizeof(chunk));
        if (got < 0)
        {
            error = "damaged entry " + _entries[index].name + ": " + std::string(zip_file_strerror(file));
            ok = false;
            break;
        }
        if (got == 0)
        {
            break;
        }
        // Checked before the chunk is appended, so the output never grows past the limit. With
        // maxBytes 100000 and full chunks, the first 65536 bytes are kept and the second chunk
        // fails, as 131072 is too much.
        if (out.size() + static_cast<uint64_t>(got) > maxBytes)
        {
            error = "entry " + _entries[index].name + " is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    // The entry is closed on every path, but a close error is reported only if no earlier error
    // has already filled in the message.
    if (zip_fclose(file) != 0 && ok)
    {
        error = "damaged entry " + _entries[index].name;
        ok = false;
    }
    if (!ok)
    {
        out.clear();
    }
    return ok;
}

} // namespace Platform
