#pragma once

#include "framework/modules/Module.h"
#include "framework/persistence/IPersistenceProvider.h"
#include "framework/persistence/ISaveGroupMember.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Framework {

namespace Detail {
/// `<data folder>/<persistence key>_<version name>.gd`; the settings' key when they override
/// it. Characters that could leave the data folder are replaced (with a warning).
std::filesystem::path SaveFilePath(const Module& module, const PersistenceSettings& settings);
/// The settings' provider, or the game's default provider (with an error, once per caller)
/// when the settings name none.
IPersistenceProvider& ResolveProvider(const PersistenceSettings& settings, bool& warned, std::string_view key);
/// Whether the module's modules manager forbids saving now.
bool IsSaveLocked(const Module* module);
/// Subscribes to the process's pause manager; an empty subscription after quit.
Platform::Subscription SubscribeToPause(std::function<void()> handler);
Platform::ScheduleHandle ScheduleSave(double seconds, std::function<void()> call, const Platform::Object* owner);
void CancelSave(Platform::ScheduleHandle& handle);
/// Whether the scheduled save runs in the scheduler's pass under way.
bool IsSaveDue(Platform::ScheduleHandle handle);
/// The engine's real time since start-up (0 without an engine).
double RealNow();
/// A refused asynchronous save still answers: `onEnd(false)` from the main-thread queue.
void PostRefusal(std::function<void(bool written)> onEnd);
void LogWriteFailed(const std::filesystem::path& filename);
void LogDroppedSave(const std::filesystem::path& filename);

/// The records of one grouped write while it is gathered: each member once, all of one
/// provider and one folder.
struct SaveGroupDraft
{
    IPersistenceProvider* provider = nullptr;
    std::filesystem::path folder;
    std::vector<SaveGroupEntry> entries;
    std::vector<ISaveGroupMember*> members;

    /// Fills and adds the member's record (nothing when it is in already); false when its saving
    /// is refused now or its file lies in another folder.
    bool Add(ISaveGroupMember& member);
};

/// What `FlushPendingSaves`, `FlushPendingSavesWith` and `SaveDueTogether` ask of one manager.
struct FlushHandler
{
    /// Writes a pending save now; true when there was none or it was written.
    std::function<bool()> flush;
    /// Adds a pending save (and its partner's record) to the draft, or writes it by itself when
    /// it has another provider or folder; false when it is pending and neither can be done.
    std::function<bool(SaveGroupDraft& draft)> join;
    /// The manager itself.
    const ISaveGroupMember* member = nullptr;
    /// Whether its debounced save runs in the scheduler's pass under way and is written by
    /// `provider` in `folder`.
    std::function<bool(const IPersistenceProvider& provider, const std::filesystem::path& folder)> due;
};

/// Joins the managers that `FlushPendingSaves` writes.
Platform::Subscription SubscribeToFlush(FlushHandler handler);

/// When `self`'s debounced save runs and another manager's (not its partner's) of the same
/// provider and folder runs in the same pass of the scheduler, writes them all, partners
/// included, in one group on the worker: one flush of the journal and the folder instead of one
/// per save. The records are filled now, as each would have been a moment later in this pass.
/// `onEnd(written)` is taken and runs once, on the main thread, after the write. False, with
/// nothing done, when no other save falls due (the caller saves alone).
bool SaveDueTogether(
    ISaveGroupMember& self, const ISaveGroupMember* partner, const std::filesystem::path& folder,
    std::function<void(bool written)>& onEnd);
} // namespace Detail

/// Writes every pending debounced save at once, synchronously, before something that must not
/// happen unless they are on disk (telling a store a purchase was granted). False when one of
/// the writes failed or was refused. Main thread only.
bool FlushPendingSaves();

/// Writes `member`'s record and every pending debounced save of its provider and folder in one
/// group, synchronously: a kill at any moment leaves all of them old or, once the next start
/// has read the folder, all of them new (a granted reward and the mark that it was granted).
/// Nothing is written, and false answered, when one of them is refused; false too when the
/// write failed. Main thread only.
bool FlushPendingSavesWith(ISaveGroupMember& member);

/// Keeps one module's save record in one file: loads it on first use, fills it from the module
/// and writes it now, on the worker, or one second after the last request; a pending debounced
/// save is written at once when the application pauses and when the manager is disposed. The
/// record is encoded on the main thread; only bytes go to the worker. A failed write is logged,
/// reported to the caller and leaves the record dirty, so that the next save retries.
/// TSaveData is default-constructible (a new game's record), has `void Fill(TModule&)` and a
/// `MsgPackFormatter`. Paired with another manager (`PairWith`), every save writes both
/// records in one group. Main thread only.
template <typename TModule, typename TSaveData>
class PersistenceManager : public ISaveGroupMember
{
public:
    static constexpr double kWaitForSave = 1.0;
    /// The longest a debounced save waits after the first request it answers.
    static constexpr double kMaxWaitForSave = 2.0;

    PersistenceManager(TModule& context, PersistenceSettings& settings)
        : _context(context)
        , _module(&context)
        , _settings(settings)
        , _filename(Detail::SaveFilePath(context, settings))
    {
        _pauseSubscription = Detail::SubscribeToPause([this]() { OnPause(); });
        _flushSubscription = Detail::SubscribeToFlush(
            {[this]() { return Flush(); },
             [this](Detail::SaveGroupDraft& draft) { return JoinPending(draft); },
             this,
             [this](const IPersistenceProvider& provider, const std::filesystem::path& folder) {
                 return IsDue(provider, folder);
             }});
    }

    /// Disposes. A feature whose manager overrides `Save` calls `Dispose` itself, in its module's
    /// Stop, while the state that `Fill` reads is still intact.
    ~PersistenceManager() override { PersistenceManager::Dispose(); }

    PersistenceManager(const PersistenceManager&) = delete;
    PersistenceManager& operator=(const PersistenceManager&) = delete;

    /// The record; read from the file on first use (a new record when there is none).
    TSaveData& Data()
    {
        if (!_data)
        {
            _data.emplace(Load());
        }
        return *_data;
    }

    /// Fills the record and writes it now; false when refused (saving locked, persistence off)
    /// or when the write failed.
    virtual bool Save()
    {
        if (!PrepareSave())
        {
            return false;
        }
        if (std::vector<SaveGroupEntry> group = PrepareGroup(); !group.empty())
        {
            const bool grouped = Provider().WriteGroup(group);
            EndGroup(grouped);
            return grouped;
        }
        const bool written = Provider().SaveData(*_data, _filename);
        if (!written)
        {
            WriteFailed();
        }
        return written;
    }

    /// Fills and encodes the record now, writes it on the worker; `onEnd(written)` runs once, on
    /// the main thread, after the write, also when it failed or the save was refused.
    virtual void SaveAsync(std::function<void(bool written)> onEnd = nullptr)
    {
        if (!PrepareSave())
        {
            Detail::PostRefusal(std::move(onEnd));
            return;
        }
        std::weak_ptr<const bool> alive = _alive;
        if (std::vector<SaveGroupEntry> group = PrepareGroup(); !group.empty())
        {
            Provider().WriteGroupAsync(
                std::move(group),
                [this, alive, partner = _partner, partnerAlive = _partner->GroupToken(), onEnd = std::move(onEnd)](
                    bool written) {
                    if (!alive.expired())
                    {
                        GroupWriteEnded(written);
                    }
                    if (!partnerAlive.expired())
                    {
                        partner->GroupWriteEnded(written);
                    }
                    if (onEnd)
                    {
                        onEnd(written);
                    }
                });
            return;
        }
        Provider().SaveDataAsync(*_data, _filename, [this, alive, onEnd = std::move(onEnd)](bool written) {
            if (!written && !alive.expired())
            {
                WriteFailed();
            }
            if (onEnd)
            {
                onEnd(written);
            }
        });
    }

    /// Saves asynchronously and forgets the loaded record once the write has ended, so that the
    /// next read loads the file again. Nothing happens at the end when the manager is gone.
    void SaveAsyncAndClear()
    {
        std::weak_ptr<const bool> alive = _alive;
        SaveAsync([this, alive](bool) {
            if (!alive.expired())
            {
                Clear();
            }
        });
    }

    /// Saves asynchronously `kWaitForSave` seconds (real time) after the last request, and no
    /// later than `kMaxWaitForSave` seconds after the first one; debounced saves of other managers
    /// that fall due in the same frame are written with it in one group. Only the last request's
    /// `onEnd` survives; an earlier one, or one whose save was written by a pause, a synchronous
    /// save or another manager's due group first, is dropped without being called.
    virtual void WaitAndSaveAsync(std::function<void(bool written)> onEnd = nullptr)
    {
        Detail::CancelSave(_waitForSave);
        _isDirty = true;
        // Requests that keep coming (a player tapping away) postpone the save by at most
        // `kMaxWaitForSave` from the first one, so that a crash never loses more than that.
        const double now = Detail::RealNow();
        if (!_pendingSince)
        {
            _pendingSince = now;
        }
        const double wait = std::clamp(*_pendingSince + kMaxWaitForSave - now, 0.0, kWaitForSave);
        _waitForSave = Detail::ScheduleSave(
            wait,
            [this, onEnd = std::move(onEnd)]() mutable {
                _waitForSave = {};
                _pendingSince.reset();
                // A record not read yet saves through its own manager, which may read it first.
                if (_isDirty
                    && !(
                        _data
                        && Detail::SaveDueTogether(*this, _partner, _filename.parent_path().lexically_normal(), onEnd)))
                {
                    _isDirty = false;
                    SaveAsync(std::move(onEnd));
                }
            },
            _module.Get());
    }

    /// Forgets the loaded record; the next `Data` reads the file again.
    virtual void Clear() { _data.reset(); }

    /// Writes a pending debounced save now (while the module's state is intact), cancels the
    /// scheduled call and stops listening to pauses. Safe to call twice.
    virtual void Dispose()
    {
        if (_disposed)
        {
            return;
        }
        _disposed = true;
        _pauseSubscription.Reset();
        _flushSubscription.Reset();
        if (_isDirty)
        {
            if (_module)
            {
                Save();
            }
            else
            {
                Detail::LogDroppedSave(_filename);
            }
        }
        _isDirty = false;
        Detail::CancelSave(_waitForSave);
        Unpair();
    }

    /// From now on every save of either manager writes both records in one group, until one of
    /// them is disposed. `other` must use the same provider and the same folder.
    void PairWith(ISaveGroupMember& other)
    {
        Unpair();
        _partner = &other;
        other.SetGroupPartner(this);
    }

    bool IsPaired() const { return _partner != nullptr; }

    bool PrepareGroupEntry(SaveGroupEntry& out) override
    {
        if (!PrepareSave())
        {
            return false;
        }
        out.filename = _filename;
        out.bytes = MsgPackEncode(*_data);
        return true;
    }

    void GroupWriteEnded(bool written) override
    {
        if (!written)
        {
            WriteFailed();
        }
    }

    IPersistenceProvider& GroupProvider() override { return Provider(); }

    std::weak_ptr<const bool> GroupToken() const override { return _alive; }

    void SetGroupPartner(ISaveGroupMember* partner) override { _partner = partner; }

    /// Writes a pending debounced save at once: the process may be suspended right after a pause.
    virtual void OnPause()
    {
        if (_module && _context.IsInitialized() && _isDirty)
        {
            _isDirty = false;
            Save();
        }
    }

    /// Writes a pending debounced save now; true when there was none or it was written.
    bool Flush()
    {
        if (!_isDirty)
        {
            return true;
        }
        if (!_module)
        {
            return false;
        }
        return Save();
    }

    /// Adds a pending save, with its partner's record, to a grouped write of the same provider
    /// and folder, or writes it by itself when it has another; true when there was none.
    bool JoinPending(Detail::SaveGroupDraft& draft)
    {
        if (!_isDirty)
        {
            return true;
        }
        if (!_module)
        {
            return false;
        }
        if (&Provider() != draft.provider || _filename.parent_path().lexically_normal() != draft.folder)
        {
            return Save();
        }
        if (!draft.Add(*this))
        {
            return false;
        }
        return _partner == nullptr || &_partner->GroupProvider() != draft.provider || draft.Add(*_partner);
    }

    /// Whether a debounced save of a record already read is pending that runs in the scheduler's
    /// pass under way and is written by `provider` in `folder`.
    bool IsDue(const IPersistenceProvider& provider, const std::filesystem::path& folder)
    {
        return _isDirty && _module && _data && Detail::IsSaveDue(_waitForSave) && &Provider() == &provider
            && _filename.parent_path().lexically_normal() == folder;
    }

    const std::filesystem::path& Filename() const { return _filename; }

    /// A debounced save is pending, or the last write failed.
    bool IsDirty() const { return _isDirty; }

    bool HasData() const { return _data.has_value(); }

protected:
    /// Reads the record from the file; a new record when there is none or it cannot be read.
    virtual TSaveData Load()
    {
        if (!_settings.UsePersistence())
        {
            return TSaveData{};
        }
        return Provider().template LoadData<TSaveData>(_filename);
    }

    TModule& Context() { return _context; }

    PersistenceSettings& Settings() { return _settings; }

    IPersistenceProvider& Provider() { return Detail::ResolveProvider(_settings, _warnedProvider, _context.Key()); }

    /// Refusal check, a new record when none is loaded, the end of a pending debounced save and
    /// the fill; false when saving is refused.
    bool PrepareSave()
    {
        if (!_settings.UsePersistence() || Detail::IsSaveLocked(_module.Get()))
        {
            return false;
        }
        if (!_data)
        {
            _data.emplace();
        }
        _isDirty = false;
        Detail::CancelSave(_waitForSave);
        _pendingSince.reset();
        _data->Fill(_context);
        return true;
    }

private:
    /// With a live partner that can save now: both entries, this record (already filled) first.
    std::vector<SaveGroupEntry> PrepareGroup()
    {
        std::vector<SaveGroupEntry> group;
        if (_partner == nullptr || &_partner->GroupProvider() != &Provider())
        {
            return group;
        }
        SaveGroupEntry theirs;
        if (!_partner->PrepareGroupEntry(theirs))
        {
            return group;
        }
        group.push_back({_filename, MsgPackEncode(*_data)});
        group.push_back(std::move(theirs));
        return group;
    }

    void EndGroup(bool written)
    {
        GroupWriteEnded(written);
        if (_partner != nullptr)
        {
            _partner->GroupWriteEnded(written);
        }
    }

    void Unpair()
    {
        if (_partner != nullptr)
        {
            _partner->SetGroupPartner(nullptr);
            _partner = nullptr;
        }
    }

    void WriteFailed()
    {
        Detail::LogWriteFailed(_filename);
        _isDirty = true;
    }

    TModule& _context;
    Platform::Ref<Module> _module;
    std::optional<TSaveData> _data;
    PersistenceSettings& _settings;
    std::filesystem::path _filename;
    bool _isDirty = false;
    bool _disposed = false;
    bool _warnedProvider = false;
    Platform::ScheduleHandle _waitForSave;
    Platform::Subscription _pauseSubscription;
    Platform::Subscription _flushSubscription;
    ISaveGroupMember* _partner = nullptr;
    /// Real time of the first debounced request not yet saved.
    std::optional<double> _pendingSince;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Framework
