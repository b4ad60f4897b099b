/*
 * Supplies the file handling the save upgraders share: building paths, deciding whether a
 * migration is due, choosing a provider and retiring the old file. An upgrader asks ShouldUpgrade
 * first, and calls MoveToBackup only once the new file is written. The file system calls that
 * touch the disk report through error codes, so a failure ends as a false result and not as an
 * exception.
 */
#include "game/state/SaveFileUpgrader.h"

#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/DataAsset.h"

#include <system_error>

namespace Game::Deprecated {

namespace {
bool Exists(const std::filesystem::path& file)
{
    std::error_code error;
    // Looks at the entry itself without following links, so a symbolic link whose target is gone
    // still counts as existing.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    return !error && std::filesystem::exists(status);
}
} // namespace

std::filesystem::path SaveFileUpgrader::BackupPath(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    // Appended, not swapped for the extension: Missions_1.gd becomes Missions_1.gd.bak.
    backup += ".bak";
    return backup;
}

std::filesystem::path SaveFileUpgrader::DataPath(std::string_view name)
{
    const std::filesystem::path folder =
        Platform::Engine::HasCurrent() ? Platform::Engine::Current().DataDir() : std::filesystem::path();
    // Only the last part of the name is used, so a/b.gd gives b.gd inside the folder. Without a
    // current engine the path is relative to the working directory.
    return folder / std::filesystem::path(std::string(name)).filename();
}

bool SaveFileUpgrader::ShouldUpgrade(const std::filesystem::path& oldFile, const std::filesystem::path& newFile) const
{
    if (!Exists(oldFile))
    {
        return false;
    }
    // An existing new file wins, so migrating cannot overwrite progress already saved in the
    // current format.
    if (Exists(newFile))
    {
        Framework::Log::Notice(
            _logClass,
            "{0} exists already; {1} is left as it is",
            newFile.filename().string(),
            oldFile.filename().string());
        return false;
    }
    return true;
}

Framework::IPersistenceProvider& SaveFileUpgrader::ProviderOr(Framework::IPersistenceProvider* provider)
{
    return provider != nullptr ? *provider : Framework::TidemoorPersistenceProvider::Shared();
}

bool SaveFileUpgrader::MoveToBackup(const std::filesystem::path& oldFile) const
{
    const std::filesystem::path backup = BackupPath(oldFile);
    std::error_code error;
    // Removing a file that does not exist sets no error, so a first migration passes through here.
    std::filesystem::remove(backup, error);
    if (error)
    {
        Framework::Log::Error(_logClass, "{0} could not be removed: {1}", backup.string(), error.message());
        return false;
    }
    // If this fails the old file keeps its name, but the earlier backup has already been removed.
    std::filesystem::rename(oldFile, backup, error);
    if (error)
    {
        Framework::Log::Error(_logClass, "{0} could not be renamed: {1}", oldFile.string(), error.message());
        return false;
    }
    Framework::Log::Notice(
        _logClass, "{0} migrated and kept as {1}", oldFile.filename().string(), backup.filename().string());
    return true;
}

void SaveFileUpgrader::ReadProvider(
    const Platform::FieldReader& fields, std::string_view key, Framework::IPersistenceProvider*& out)
{
    Platform::DataAsset* asset = nullptr;
    // A field that is absent or names no asset leaves the present provider in place.
    if (fields.Has(key) && fields.ReadAsset(key, asset) && asset != nullptr)
    {
        // A failed cast stores null over any earlier provider, and ProviderOr then falls back to
        // the shared one.
        out = dynamic_cast<Framework::IPersistenceProvider*>(asset);
        if (out == nullptr)
        {
            fields.Error("the field names an asset that is not a persistence provider");
        }
    }
}

} // namespace Game::Deprecated
