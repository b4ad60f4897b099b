/*
 * Turns save requests into files: it builds the file path, picks the provider, talks to the
 * engine's scheduler, pause event and main queue, and merges records of several managers into one
 * grouped write. Managers register handlers in one process-wide list, and both the flush functions
 * and the due-together save walk that list. A grouped write runs in a fixed order: members are
 * added to a draft, which fills their records and collects their bytes, the provider writes the
 * entries, and then the gathered members still alive hear the result through `GroupWriteEnded`.
 */
#include "framework/persistence/PersistenceManager.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/pause/PauseManager.h"
#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Framework::Detail {

namespace {
constexpr std::string_view kLogClass = "PersistenceManager";

/// A key or version that came from data must not lead out of the data folder.
std::string SafeFileComponent(const std::string& text, const std::string& fallback)
{
    std::string safe;
    safe.reserve(text.size());
    for (char c : text)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        safe.push_back(allowed ? c : '_');
    }
    // A leading dot could form ".." or a hidden file, so it goes after the replacement above:
    // "../a" becomes ".._a" and then "_._a".
    if (!safe.empty() && safe.front() == '.')
    {
        safe.front() = '_';
    }
    if (safe.empty())
    {
        safe = fallback;
    }
    // An empty text is reported here too, because the fallback differs from it.
    if (safe != text)
    {
        Log::Warn(kLogClass, "The text '{0}' in a save file name was changed to '{1}'", text, safe);
    }
    return safe;
}
} // namespace

std::filesystem::path SaveFilePath(const Module& module, const PersistenceSettings& settings)
{
    const std::string key = settings.OverridePersistenceKey() ? settings.PersistenceKey() : module.PersistenceKey();
    // Key "Shop" with version "2" gives "Shop_2.gd"; an empty version gives "Shop_0.gd".
    const std::string name =
        SafeFileComponent(key, "Module") + "_" + SafeFileComponent(settings.VersionName(), "0") + ".gd";
    // Without an engine the path is just the file name, relative to the working directory.
    const std::filesystem::path folder =
        Platform::Engine::HasCurrent() ? Platform::Engine::Current().DataDir() : std::filesystem::path();
    return folder / name;
}

IPersistenceProvider& ResolveProvider(const PersistenceSettings& settings, bool& warned, std::string_view key)
{
    if (IPersistenceProvider* provider = settings.PersistenceProvider())
    {
        return *provider;
    }
    // The flag belongs to the caller, so each caller logs this once however often it resolves its
    // provider.
    if (!warned)
    {
        warned = true;
        Log::Error(
            kLogClass,
            "The settings of {0} name no persistence provider; the game's default is used",
            std::string(key));
    }
    return TidemoorPersistenceProvider::Shared();
}

bool IsSaveLocked(const Module* module)
{
    if (module == nullptr)
    {
        return false;
    }
    const ModulesManager* manager = module->GetModulesManager();
    // A module without a manager counts as unlocked, like the null module above.
    return manager != nullptr && manager->LockSaveGame();
}

Platform::Subscription SubscribeToPause(std::function<void()> handler)
{
    PauseManager* pauseManager = PauseManager::Instance();
    if (pauseManager == nullptr)
    {
        return {};
    }
    return pauseManager->OnPause().Subscribe(std::move(handler));
}

Platform::ScheduleHandle ScheduleSave(double seconds, std::function<void()> call, const Platform::Object* owner)
{
    // Real time: a save must not wait for a game whose time scale is zero.
    return Platform::Engine::Current().GetScheduler().Delay(seconds, std::move(call), owner, Platform::ETimeKind::Real);
}

double RealNow()
{
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().GetTime().RealtimeSinceStartup() : 0.0;
}

void CancelSave(Platform::ScheduleHandle& handle)
{
    if (handle.IsValid() && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(handle);
    }
    // The handle is emptied even when the engine is gone, so a stale one is not kept for a later
    // cancel or due check.
    handle = {};
}

bool IsSaveDue(Platform::ScheduleHandle handle)
{
    return Platform::Engine::HasCurrent() && Platform::Engine::Current().GetScheduler().IsDueInThisRun(handle);
}

void PostRefusal(std::function<void(bool written)> onEnd)
{
    // The answer is queued instead of called here, so the caller's own code finishes before
    // `onEnd` runs. Without an engine there is no queue and `onEnd` is not called.
    if (onEnd && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().MainQueue().Post([onEnd = std::move(onEnd)]() { onEnd(false); });
    }
}

void LogWriteFailed(const std::filesystem::path& filename)
{
    Log::Error(
        kLogClass, "The save to {0} failed; the record stays pending and the next save retries", filename.string());
}

void LogDroppedSave(const std::filesystem::path& filename)
{
    Log::Warn(kLogClass, "A pending save to {0} was dropped: its module is gone", filename.string());
}

namespace {
struct FlushEntry
{
    // Identifies the entry for removal and lookup, since its position shifts when others leave the
    // list.
    uint64_t id = 0;
    FlushHandler handler;
};

struct FlushList
{
    std::vector<FlushEntry> entries;
    uint64_t nextId = 0;
};

// Held by a shared pointer so that a subscription can keep a weak one and notice that the list no
// longer exists.
std::shared_ptr<FlushList>& Flushes()
{
    static auto flushes = std::make_shared<FlushList>();
    return flushes;
}
} // namespace

bool SaveGroupDraft::Add(ISaveGroupMember& member)
{
    // Paired managers can reach the draft twice: once on their own and once as the other's
    // partner. The second time must neither refill the record nor repeat the notification at the
    // end.
    if (std::find(members.begin(), members.end(), &member) != members.end())
    {
        return true;
    }
    SaveGroupEntry entry;
    if (!member.PrepareGroupEntry(entry))
    {
        return false;
    }
    // The record is filled now: from here on the member hears how the group ended.
    members.push_back(&member);
    // Normalised as text, without touching the disk, so that "saves/./a.gd" and "saves/a.gd" count
    // as one folder.
    const std::filesystem::path entryFolder = entry.filename.parent_path().lexically_normal();
    // The first entry sets the folder that later ones must match.
    if (entries.empty())
    {
        folder = entryFolder;
    }
    else if (entryFolder != folder)
    {
        Log::Error(kLogClass, "{0} cannot be saved in a group of another folder", entry.filename.string());
        return false;
    }
    const auto same = [&entry](const SaveGroupEntry& other) {
        return other.filename == entry.filename;
    };
    // One file gets one entry in a group: the first record gathered for it is kept.
    if (std::none_of(entries.begin(), entries.end(), same))
    {
        entries.push_back(std::move(entry));
    }
    return true;
}

Platform::Subscription SubscribeToFlush(FlushHandler handler)
{
    auto& list = Flushes();
    // Incremented before use and not reused, so ids start at 1 and an old subscription cannot
    // remove a newer entry.
    const uint64_t id = ++list->nextId;
    list->entries.push_back(FlushEntry{id, std::move(handler)});
    std::weak_ptr<FlushList> weak = list;
    return Platform::Subscription([weak, id]() {
        if (auto flushes = weak.lock())
        {
            std::erase_if(flushes->entries, [id](const FlushEntry& entry) { return entry.id == id; });
        }
    });
}

} // namespace Framework::Detail

namespace Framework {

namespace {
/// Calls `call` with each manager's handlers. A save may add or remove managers (a module set up
/// on the way): a copy of the ids is walked.
template <typename TCall>
bool ForEachFlush(const TCall& call)
{
    auto list = Detail::Flushes();
    std::vector<uint64_t> ids;
    ids.reserve(list->entries.size());
    for (const auto& entry : list->entries)
    {
        ids.push_back(entry.id);
    }
    bool ok = true;
    for (uint64_t id : ids)
    {
        // Looked up afresh for each id, because an earlier call may have removed this manager or
        // moved the entries. Managers added during the walk are not visited.
        auto found = std::find_if(list->entries.begin(), list->entries.end(), [id](const Detail::FlushEntry& entry) {
            return entry.id == id;
        });
        if (found == list->entries.end())
        {
            continue;
        }
        // Copied because the call may change the list, which would move or destroy the handler
        // while it runs.
        const Detail::FlushHandler handler = found->handler;
        // The call stands on the left so that it still runs after an earlier failure; swapped, the
        // first false would skip the remaining managers.
        ok = call(handler) && ok;
    }
    return ok;
}
} // namespace

namespace Detail {

bool SaveDueTogether(
    ISaveGroupMember& self, const ISaveGroupMember* partner, const std::filesystem::path& folder,
    std::function<void(bool written)>& onEnd)
{
    IPersistenceProvider& provider = self.GroupProvider();
    const auto joinsSelf = [&self, partner](const FlushHandler& handler) {
        return handler.member == &self || (partner != nullptr && handler.member == partner);
    };
    bool another = false;
    // This pass only asks and fills nothing, so returning false below leaves the records and
    // `onEnd` as they were for the caller's own save.
    ForEachFlush([&](const FlushHandler& handler) {
        another = another || (!joinsSelf(handler) && handler.due && handler.due(provider, folder));
        return true;
    });
    if (!another)
    {
        return false;
    }
    SaveGroupDraft draft;
    draft.provider = &provider;
    draft.folder = folder;
    // The starter first (with its partner), then the others in the order they joined the list.
    bool started = false;
    ForEachFlush([&](const FlushHandler& handler) {
        if (handler.member == &self)
        {
            started = handler.join(draft);
        }
        return true;
    });
    if (!started || draft.members.empty())
    {
        // Refused now: the caller's own save says so.
        return false;
    }
    // Due is asked again because joining changes the answer: filling a record clears its pending
    // flag and cancels its timer. With A starting, B its partner and C also due, the draft holds
    // A, B, C, and C's own call no longer runs.
    ForEachFlush([&](const FlushHandler& handler) {
        if (!joinsSelf(handler) && handler.due && handler.due(provider, folder))
        {
            // A refused one stays pending and saves itself when its call comes.
            (void)handler.join(draft);
        }
        return true;
    });
    // The write ends later, when a manager may already be destroyed, so each pointer travels with
    // a weak token that expires with its manager.
    std::vector<std::pair<ISaveGroupMember*, std::weak_ptr<const bool>>> members;
    members.reserve(draft.members.size());
    for (ISaveGroupMember* member : draft.members)
    {
        members.emplace_back(member, member->GroupToken());
    }
    provider.WriteGroupAsync(
        std::move(draft.entries), [members = std::move(members), onEnd = std::move(onEnd)](bool written) {
            // Members are told before `onEnd`, so a callback that looks at a manager after a
            // failed write already finds it dirty again.
            for (const auto& [member, alive] : members)
            {
                if (!alive.expired())
                {
                    member->GroupWriteEnded(written);
                }
            }
            if (onEnd)
            {
                onEnd(written);
            }
        });
    return true;
}

} // namespace Detail

bool FlushPendingSaves()
{
    // A failed save does not stop the walk; the remaining managers are still written and the
    // result is false.
    return ForEachFlush([](const Detail::FlushHandler& handler) { return handler.flush(); });
}

bool FlushPendingSavesWith(ISaveGroupMember& member)
{
    Detail::SaveGroupDraft draft;
    draft.provider = &member.GroupProvider();
    // The member is added even when it has no pending save. Coming first, it also sets the folder
    // that `join` compares the others with.
    bool ready = draft.Add(member);
    // Managers of another provider or folder write themselves during this walk, outside the group,
    // and their failure also keeps the group from being written.
    ready = ready && ForEachFlush([&draft](const Detail::FlushHandler& handler) { return handler.join(draft); });
    const bool written = ready && draft.provider->WriteGroup(draft.entries);
    // A refused or failed group leaves every record it gathered pending, for the next save.
    for (ISaveGroupMember* joined : draft.members)
    {
        joined->GroupWriteEnded(written);
    }
    return written;
}

} // namespace Framework
