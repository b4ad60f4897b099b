#pragma once

#include "framework/persistence/MsgPackPersistenceProvider.h"

#include <atomic>

namespace Framework {

/// The game's save-file provider (asset type "TidemoorPersistenceProvider"). The game's record
/// formatters are the `MsgPackFormatter` specialisations, known when the game is built; `Setup`
/// only records, once per process, that the provider is in use.
class TidemoorPersistenceProvider final : public MsgPackPersistenceProvider
{
public:
    /// The provider that managers fall back to when their settings name none.
    static TidemoorPersistenceProvider& Shared();

    static bool IsSetUp() { return s_isSetUp.load(); }

protected:
    void Setup() override;

private:
    static inline std::atomic<bool> s_isSetUp{false};
};

} // namespace Framework
