#pragma once

#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/persistence/IPersistenceProvider.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Deprecated {

/// What reading an old save file found.
enum class EOldFileRead : int
{
    Missing = 0,
    Read = 1,
    Unreadable = 2,
};

/// The shared frame of the upgraders that turn a first-version save file into the current one:
/// they work only when the old file exists and the new one does not, read the old file without
/// ever moving or changing it, and after a successful write move it to "<name>.bak". A file that
/// cannot be read is left where it is, untouched, and nothing is written for it. Failures are
/// logged and never stop the load chain. Main thread only.
class SaveFileUpgrader : public Framework::Upgrader
{
public:
    int TotalSteps() const override { return 1; }

    /// The name of the file in the data folder, with ".bak" appended.
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

protected:
    explicit SaveFileUpgrader(std::string_view logClass)
        : _logClass(logClass)
    { }

    /// A file of that name in the application's data folder.
    static std::filesystem::path DataPath(std::string_view name);
    /// The old file exists and the new one does not.
    bool ShouldUpgrade(const std::filesystem::path& oldFile, const std::filesystem::path& newFile) const;
    /// The provider named by the asset, or the game's own.
    static Framework::IPersistenceProvider& ProviderOr(Framework::IPersistenceProvider* provider);

    /// Reads the old record; a file that cannot be read is logged as an error and left in place.
    template <Framework::HasMsgPackFormatter T>
    EOldFileRead ReadOld(Framework::IPersistenceProvider* provider, const std::filesystem::path& file, T& out) const
    {
        out = T{};
        std::vector<uint8_t> bytes;
        const Framework::ELoadStatus status = ProviderOr(provider).ReadBytes(file, bytes);
        if (status == Framework::ELoadStatus::Missing)
        {
            return EOldFileRead::Missing;
        }
        std::string error;
        if (status == Framework::ELoadStatus::Unreadable
            || !Framework::MsgPackDecode(std::span<const uint8_t>(bytes), out, &error))
        {
            out = T{};
            Framework::Log::Error(
                _logClass,
                "{0} cannot be read ({1}); it is kept as it is and not migrated",
                file.string(),
                error.empty() ? std::string("the file cannot be opened") : error);
            return EOldFileRead::Unreadable;
        }
        return EOldFileRead::Read;
    }

    /// Writes the new record; false (logged) when it could not be written.
    template <Framework::HasMsgPackFormatter T>
    bool WriteNew(Framework::IPersistenceProvider* provider, const T& record, const std::filesystem::path& file) const
    {
        if (ProviderOr(provider).SaveData(record, file))
        {
            return true;
        }
        Framework::Log::Error(_logClass, "{0} could not be written; the old file stays", file.string());
        return false;
    }

    /// Replaces any earlier "<old>.bak" with the old file; false (logged) when it could not.
    bool MoveToBackup(const std::filesystem::path& oldFile) const;

    std::string_view LogClass() const { return _logClass; }

    /// Reads a provider field ("_...Provider"): an asset that is a persistence provider.
    static void
    ReadProvider(const Platform::FieldReader& fields, std::string_view key, Framework::IPersistenceProvider*& out);

private:
    std::string_view _logClass;
};

} // namespace Game::Deprecated
