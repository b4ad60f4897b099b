/*
 * Converts a list of amounts held by position into records held by currency key. Upgrade checks
 * that there is something to migrate and somewhere to put it, pairs old amounts with the
 * currencies of the economy settings, writes the new file, and a frame later sets the old one
 * aside. The callback is called on each path, at once when nothing is migrated and otherwise in
 * that later frame.
 */
#include "game/state/CurrencyIndexToKeysUpgrader.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/currencies/EconomySettings.h"
#include "game/state/SaveDataV1.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Game::Deprecated {

CurrencyIndexToKeysUpgrader::CurrencyIndexToKeysUpgrader()
    : SaveFileUpgrader("CurrencyIndexToKeysUpgrader")
{ }

CurrencyIndexToKeysUpgrader::~CurrencyIndexToKeysUpgrader() = default;

void CurrencyIndexToKeysUpgrader::SetEconomyModule(Economy::EconomyModule* economy)
{
    _economyModule = economy;
}

void CurrencyIndexToKeysUpgrader::Upgrade(Framework::Callback callback)
{
    const std::filesystem::path oldFile = DataPath(_oldSaveDataName);
    const std::filesystem::path newFile = DataPath(_newSaveDataName);
    Economy::EconomyModule* economy = _economyModule.Get();
    EconomySaveData_v1 old;
    const bool migrate = ShouldUpgrade(oldFile, newFile);
    // The order matters: the old file is read last, once the economy and its settings are known to
    // exist.
    if (!migrate || economy == nullptr || economy->Settings() == nullptr
        || ReadOld(_economyV1Provider, oldFile, old) != EOldFileRead::Read)
    {
        // A missing economy is an error only if there was a file to migrate; otherwise it passes
        // silently.
        if (migrate && (economy == nullptr || economy->Settings() == nullptr))
        {
            Framework::Log::Error(LogClass(), "No economy to migrate {0} into", oldFile.filename().string());
        }
        if (callback)
        {
            callback();
        }
        return;
    }
    Economy::EconomySaveData::CurrencyList currencies;
    const std::vector<double> values = old.currenciesValues.value_or(std::vector<double>{});
    const std::vector<Economy::CurrencyController*> list = economy->Settings()->Currencies();
    // The settings' order must match the order in which the old amounts were stored, because
    // position is the sole link. With old amounts {120, 5} and three currencies, the first two get
    // 120 and 5 and the third its starting value. Surplus old amounts are dropped.
    for (size_t i = 0; i < list.size(); i++)
    {
        const Economy::CurrencyModel* model = list[i]->Model();
        const double starting = model != nullptr ? model->StartingValue() : 0.0;
        double amount = starting;
        if (i < values.size())
        {
            // NaN or infinity is not carried over; the starting value set above stays.
            if (std::isfinite(values[i]))
            {
                amount = values[i];
            }
            else
            {
                Framework::Log::Warn(LogClass(), "{0} had no usable amount; it starts again", list[i]->Key());
            }
        }
        currencies.emplace_back(Economy::CurrencyData(list[i]->Key(), amount));
    }
    Economy::EconomySaveData record;
    record.SetCurrencies(std::move(currencies));
    const bool written = WriteNew(economy->Settings()->PersistenceProvider(), record, newFile);
    Platform::Engine::Current().GetScheduler().NextFrame(
        [this, written, oldFile, callback = std::move(callback)]() {
            // After a failed write the old file keeps its name, so the amounts are not moved away
            // without a successor.
            if (written)
            {
                MoveToBackup(oldFile);
            }
            if (callback)
            {
                callback();
            }
        },
        this);
}

void CurrencyIndexToKeysUpgrader::Deserialize(const Platform::FieldReader& fields)
{
    SaveFileUpgrader::Deserialize(fields);
    ReadProvider(fields, "_economyV1Provider", _economyV1Provider);
    Economy::EconomyModule* economy = nullptr;
    // An absent or unreadable field leaves the module that was set before.
    if (fields.Has("_economyModule") && fields.ReadAsset("_economyModule", economy))
    {
        _economyModule = economy;
    }
    fields.Read("_oldSaveDataName", _oldSaveDataName);
    fields.Read("_newSaveDataName", _newSaveDataName);
}

} // namespace Game::Deprecated
