#pragma once

#include "economy/currencies/EconomySaveData.h"

#include <functional>
#include <optional>

namespace Framework {
class ModuleSettings;
}

namespace Economy {

class EconomyModule;

/// Keeps the economy's save record. For now the record lives in memory only; the save file
/// arrives with the game's persistence manager.
class EconomyPersistenceManager
{
public:
    EconomyPersistenceManager(EconomyModule& context, Framework::ModuleSettings& settings);
    EconomyPersistenceManager(const EconomyPersistenceManager&) = delete;
    EconomyPersistenceManager& operator=(const EconomyPersistenceManager&) = delete;

    EconomySaveData& Data();
    bool Save();
    void SaveAsync(std::function<void(bool written)> onEnd = nullptr);
    void WaitAndSaveAsync(std::function<void(bool written)> onEnd = nullptr);
    void Clear();
    void Dispose();
    void OnPause();

private:
    EconomyModule& _context;
    std::optional<EconomySaveData> _data;
};

} // namespace Economy
