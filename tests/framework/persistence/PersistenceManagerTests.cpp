/*
 * Moves a test engine's time by hand and checks what the persistence manager hands to a provider
 * in memory. The fixture shares one provider and one settings object between the managers of a
 * test: Advance brings debounced saves due, Step lets posted callbacks run, and Pause calls for an
 * immediate save. Managers are created inside the tests, after the fixture's modules and settings,
 * so they are destroyed before the objects they were given.
 */
#include "framework/persistence/PersistenceFakes.h"
#include "framework/persistence/PersistenceManager.h"
#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using Framework::MsgPackDecode;
using Framework::MsgPackEncode;
using Testing::CapturingLogSink;
using Testing::InMemoryPersistenceProvider;
using Testing::SampleModule;
using Testing::SamplePersistenceManager;
using Testing::SampleSaveData;

namespace {

class PersistenceManagerTest : public testing::Test
{
protected:
    PersistenceManagerTest()
    {
        // Set before a test builds its managers, which get provider and version through these
        // settings; version "2" becomes the "_2" of "Sample_2.gd".
        settings.SetPersistenceProvider(&provider);
        settings.SetVersionName("2");
        module.MarkInitialized();
        t.Step(); // the pause manager starts
    }

    SampleSaveData Stored() const
    {
        SampleSaveData record;
        const auto found = provider.files.find((t.DataDir() / "Sample_2.gd").string());
        // A missing file fails the test without ending it, since ASSERT_NE can't be used in a
        // function that returns a value. Hence the second check, which keeps end() from being
        // dereferenced and lets a default record be returned.
        EXPECT_NE(found, provider.files.end());
        if (found != provider.files.end())
        {
            EXPECT_TRUE(MsgPackDecode(std::span<const uint8_t>(found->second), record));
        }
        return record;
    }

    void SetState(int64_t total) { module.state.total = total; }

    void Pause() { t.Engine().GetApplication().NotifyPause(true); }

    /// Another initialised module saving through the same settings, as the tower's partners do.
    SampleModule& Initialised(std::string key)
    {
        // Held by pointer so that the returned reference stays valid when the vector grows.
        auto& added = *others.emplace_back(std::make_unique<SampleModule>(std::move(key)));
        added.MarkInitialized();
        return added;
    }

    // Stands first to be built before the members below and destroyed after them; the provider
    // needs a current engine for its asynchronous writes.
    Testing::TestEngine t;
    CapturingLogSink log;
    InMemoryPersistenceProvider provider;
    Framework::PersistenceSettings settings;
    SampleModule module;
    std::vector<std::unique_ptr<SampleModule>> others;
};

} // namespace

TEST_F(PersistenceManagerTest, FirstDataWithoutAFileIsANewRecord)
{
    SamplePersistenceManager manager(module, settings);
    EXPECT_EQ(provider.reads, 0) << "nothing is read before first use";
    EXPECT_EQ(manager.Data(), SampleSaveData{});
    EXPECT_EQ(provider.reads, 1);
    EXPECT_TRUE(provider.files.empty());
    EXPECT_EQ(manager.Filename(), t.DataDir() / "Sample_2.gd");
}

// Each request here restarts the one-second wait and replaces the callback before it. The requests
// come at 0, 0.4 and 0.8 s, so the save is due at 1.8 s: nothing is written at 1.75 s, and one
// write is there at 1.85 s.
TEST_F(PersistenceManagerTest, ThreeDebouncedRequestsWriteOnceASecondAfterTheLast)
{
    SamplePersistenceManager manager(module, settings);
    int first = 0;
    int second = 0;
    int last = 0;
    manager.WaitAndSaveAsync([&](bool) { first++; });
    t.Advance(0.4);
    manager.WaitAndSaveAsync([&](bool) { second++; });
    t.Advance(0.4);
    SetState(3);
    // A success adds 1 and a failure 100, so a final 1 means exactly one successful answer.
    manager.WaitAndSaveAsync([&](bool written) { last += written ? 1 : 100; });
    EXPECT_TRUE(manager.IsDirty());
    t.Advance(0.95);
    EXPECT_EQ(provider.asyncWrites, 0);
    t.Advance(0.1);
    EXPECT_EQ(provider.asyncWrites, 1);
    EXPECT_EQ(provider.writes, 1);
    EXPECT_EQ(Stored().total, 3);
    EXPECT_FALSE(manager.IsDirty());
    t.Advance(3.0);
    EXPECT_EQ(provider.writes, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(last, 1);
}

TEST_F(PersistenceManagerTest, PauseWithAPendingSaveWritesAtOnce)
{
    SamplePersistenceManager manager(module, settings);
    int ends = 0;
    SetState(5);
    manager.WaitAndSaveAsync([&](bool) { ends++; });
    Pause();
    EXPECT_EQ(provider.writes, 1);
    EXPECT_EQ(provider.asyncWrites, 0) << "written on the main thread, before the process can be suspended";
    EXPECT_EQ(Stored().total, 5);
    EXPECT_FALSE(manager.IsDirty());
    t.Advance(2.0);
    EXPECT_EQ(provider.writes, 1) << "the debounced call that was due writes nothing";
    // The pause takes over the save but not its callback, which is dropped unanswered.
    EXPECT_EQ(ends, 0);
}

TEST_F(PersistenceManagerTest, PauseWritesNothingForAModuleThatIsNotInitialised)
{
    // Not marked initialised, unlike the fixture's module, so the request stays pending through
    // the pause until its own second is up.
    SampleModule idle("Idle");
    SamplePersistenceManager manager(idle, settings);
    manager.WaitAndSaveAsync();
    Pause();
    EXPECT_EQ(provider.writes, 0);
    EXPECT_TRUE(manager.IsDirty());
    Pause();
    t.Engine().GetApplication().NotifyPause(false);
    t.Advance(1.1);
    EXPECT_EQ(provider.writes, 1) << "the debounced save still runs";
}

TEST_F(PersistenceManagerTest, LockedSavingRefusesAndKeepsTheFile)
{
    SamplePersistenceManager manager(module, settings);
    SetState(1);
    ASSERT_TRUE(manager.Save());
    // Locked after one good save, so the file holds 1 while the module holds 2. A write count
    // still at 1 shows that none of the three later requests got through.
    module.manager.SetLockSaveGame(true);
    SetState(2);
    const int fills = module.fills;
    EXPECT_FALSE(manager.Save());
    int ends = 0;
    // Starts true, so the false seen below must have come from the callback.
    bool written = true;
    manager.SaveAsync([&](bool w) {
        ends++;
        written = w;
    });
    manager.WaitAndSaveAsync();
    t.Advance(2.0);
    EXPECT_EQ(provider.writes, 1);
    EXPECT_EQ(module.fills, fills) << "nothing is filled while saving is locked";
    EXPECT_EQ(Stored().total, 1);
    EXPECT_EQ(ends, 1) << "a refused asynchronous save still answers, once";
    EXPECT_FALSE(written);
    EXPECT_FALSE(log.Contains("[ERROR]")) << "a refusal is not a failure";
}

TEST_F(PersistenceManagerTest, SaveBeforeDataFillsANewRecordWithoutReadingTheFile)
{
    SampleSaveData old;
    old.total = 99;
    old.note = "old";
    // The old file carries a note that the module's state lacks, so comparing whole records shows
    // that the save replaced it and merged nothing.
    provider.files[(t.DataDir() / "Sample_2.gd").string()] = MsgPackEncode(old);
    SamplePersistenceManager manager(module, settings);
    SetState(7);
    ASSERT_TRUE(manager.Save());
    EXPECT_EQ(provider.reads, 0);
    EXPECT_EQ(Stored(), module.state);
}

TEST_F(PersistenceManagerTest, ClearMakesTheNextDataReadTheFileAgain)
{
    SamplePersistenceManager manager(module, settings);
    EXPECT_EQ(manager.Data().total, 0);
    SampleSaveData replaced;
    replaced.total = 12;
    provider.files[manager.Filename().string()] = MsgPackEncode(replaced);
    EXPECT_EQ(manager.Data().total, 0) << "the loaded record is kept";
    manager.Clear();
    EXPECT_EQ(manager.Data().total, 12);
    // One read before the file existed and one after Clear; the Data call in between was answered
    // from memory.
    EXPECT_EQ(provider.reads, 2);
}

TEST_F(PersistenceManagerTest, SettingsCanOverrideTheKeyButNotLeaveTheDataFolder)
{
    settings.SetPersistenceKey(true, "Economy");
    EXPECT_EQ(SamplePersistenceManager(module, settings).Filename(), t.DataDir() / "Economy_2.gd");
    // Slashes and the first dot become underscores: "../../etc/passwd" gives "_._.._etc_passwd"
    // and "2/.." gives "2_..". The dots that remain can't lead to a parent folder, because no
    // separator is left beside them.
    settings.SetPersistenceKey(true, "../../etc/passwd");
    settings.SetVersionName("2/..");
    const auto filename = SamplePersistenceManager(module, settings).Filename();
    EXPECT_EQ(filename.parent_path(), t.DataDir());
    EXPECT_EQ(filename.filename(), "_._.._etc_passwd_2_...gd");
    EXPECT_TRUE(log.Contains("was changed to"));
}

TEST_F(PersistenceManagerTest, AFailedSaveIsReportedAndRetriedByTheNextSave)
{
    SamplePersistenceManager manager(module, settings);
    provider.failWrites = true;
    SetState(4);
    EXPECT_FALSE(manager.Save());
    EXPECT_TRUE(manager.IsDirty());
    EXPECT_TRUE(log.Contains("[ERROR][PersistenceManager] The save to"));

    int ends = 0;
    bool written = true;
    manager.WaitAndSaveAsync([&](bool w) {
        ends++;
        written = w;
    });
    t.Advance(1.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(written) << "the caller learns that its record is not on the disk";
    EXPECT_TRUE(manager.IsDirty());

    provider.failWrites = false;
    // No new request is made here: the failed save has stayed dirty, and that is what makes the
    // pause write.
    Pause();
    EXPECT_EQ(Stored().total, 4) << "the pause retried the pending save";
    EXPECT_FALSE(manager.IsDirty());
}

TEST_F(PersistenceManagerTest, AnAsyncSaveEndingAfterTheManagerIsGoneStillAnswers)
{
    auto manager = std::make_unique<SamplePersistenceManager>(module, settings);
    provider.failWrites = true;
    int ends = 0;
    manager->SaveAsync([&](bool written) {
        ends++;
        EXPECT_FALSE(written);
    });
    // The order matters: the answer is already posted but has not run, so it arrives with no
    // manager left. It has to reach the caller without touching the destroyed object.
    manager.reset();
    t.Step();
    EXPECT_EQ(ends, 1);
}

TEST_F(PersistenceManagerTest, DisposeWritesAPendingSaveAndCancelsTheScheduledCall)
{
    SamplePersistenceManager manager(module, settings);
    int ends = 0;
    manager.WaitAndSaveAsync([&](bool) { ends++; });
    // Changed after the request: the record is filled when it is written, not when the save is
    // asked for, so 8 is stored.
    SetState(8);
    manager.Dispose();
    EXPECT_EQ(provider.writes, 1);
    EXPECT_EQ(provider.asyncWrites, 0);
    EXPECT_EQ(Stored().total, 8) << "the module's state at the time it stopped";
    EXPECT_FALSE(manager.IsDirty());
    t.Advance(2.0);
    Pause();
    EXPECT_EQ(provider.writes, 1) << "neither the scheduled call nor a pause writes after dispose";
    EXPECT_EQ(ends, 0);
}

TEST_F(PersistenceManagerTest, DestroyingAManagerWritesItsPendingSave)
{
    {
        // Leaving the inner scope destroys the manager with its save still pending. The time moved
        // on afterwards shows that the scheduled call went with it and adds no second write.
        SamplePersistenceManager manager(module, settings);
        SetState(9);
        manager.WaitAndSaveAsync();
    }
    EXPECT_EQ(Stored().total, 9);
    t.Advance(2.0);
    EXPECT_EQ(provider.writes, 1);
}

TEST_F(PersistenceManagerTest, WithoutAProviderTheGameDefaultWritesTheFile)
{
    settings.SetPersistenceProvider(nullptr);
    SamplePersistenceManager manager(module, settings);
    // The fields other than the reward all differ from their defaults, so one lost on the way
    // shows up in the comparison. These numbers are exact in binary, which lets equality hold
    // after a round trip.
    module.state = SampleSaveData{1.5, 2.0f, 77, "kept", {{"Tank", 1.0, 2, true}}, {}};
    ASSERT_TRUE(manager.Save());
    EXPECT_TRUE(log.Contains("name no persistence provider"));
    EXPECT_TRUE(std::filesystem::exists(manager.Filename()));

    SamplePersistenceManager reader(module, settings);
    EXPECT_EQ(reader.Data(), module.state) << "a record written and read back is equal";
}

TEST_F(PersistenceManagerTest, PairedManagersWriteBothRecordsOnEverySaveOfEither)
{
    SampleModule& other = Initialised("Other");
    auto mine = std::make_unique<SamplePersistenceManager>(module, settings);
    auto theirs = std::make_unique<SamplePersistenceManager>(other, settings);
    // One call links both sides. The first save takes both fill counts to 1 and the partner's save
    // takes them to 2; the last save, made alone, leaves the other module's count at 2.
    mine->PairWith(*theirs);
    SetState(1);
    other.state.total = 2;
    ASSERT_TRUE(mine->Save());
    EXPECT_EQ(other.fills, 1);
    other.state.total = 3;
    theirs->SaveAsync();
    t.Step();
    EXPECT_EQ(module.fills, 2) << "the partner's asynchronous save fills this record too";
    EXPECT_TRUE(provider.files.count((t.DataDir() / "Other_2.gd").string()));

    // Once one of them is gone, the other saves alone.
    theirs.reset();
    EXPECT_FALSE(mine->IsPaired());
    ASSERT_TRUE(mine->Save());
    EXPECT_EQ(other.fills, 2);
}

// A record that must not reach the disk without what it vouches for (a purchase marked granted)
// goes there in one group with every pending save, or not at all.
TEST_F(PersistenceManagerTest, FlushingWithARecordWritesItAndEveryPendingSaveAsOneGroup)
{
    SampleModule& other = Initialised("Other");
    SampleModule& idle = Initialised("Idle");
    SampleModule& grant = Initialised("Grant");
    SamplePersistenceManager mine(module, settings);
    SamplePersistenceManager theirs(other, settings);
    SamplePersistenceManager idleManager(idle, settings);
    SamplePersistenceManager grantManager(grant, settings);
    mine.PairWith(theirs);
    SetState(5);
    // The one pending save in this test. Its partner comes in through the pairing and grantManager
    // as the argument, while nothing calls for idleManager.
    mine.WaitAndSaveAsync();
    grant.state.total = 1;

    // Saving is refused for one pending record: nothing is written, everything stays pending.
    module.manager.SetLockSaveGame(true);
    EXPECT_FALSE(Framework::FlushPendingSavesWith(grantManager));
    EXPECT_TRUE(provider.groups.empty());
    EXPECT_EQ(provider.writes, 0);
    EXPECT_TRUE(mine.IsDirty());
    // The refused flush leaves this record dirty although no save was requested for it before.
    EXPECT_TRUE(grantManager.IsDirty());

    module.manager.SetLockSaveGame(false);
    ASSERT_TRUE(Framework::FlushPendingSavesWith(grantManager));
    ASSERT_EQ(provider.groups.size(), 1u);
    // The record passed in comes first, then the pending one, then that one's partner.
    EXPECT_EQ(provider.groups[0], (std::vector<std::string>{"Grant_2.gd", "Sample_2.gd", "Other_2.gd"}))
        << "the pending record brings its partner, the idle one stays out";
    EXPECT_EQ(Stored().total, 5);
    EXPECT_FALSE(mine.IsDirty());
    EXPECT_FALSE(grantManager.IsDirty());
    const int writes = provider.writes;
    t.Advance(3.0);
    EXPECT_EQ(provider.writes, writes) << "the debounced save was answered by the group";
}

// One purchase asks several records for a save: those that fall due in the same frame share one
// write (one journal flush and one folder flush) instead of one each.
TEST_F(PersistenceManagerTest, DebouncedSavesFallingDueInOneFrameAreWrittenAsOneGroup)
{
    SampleModule& other = Initialised("Other");
    SampleModule& alone = Initialised("Alone");
    SampleModule& later = Initialised("Later");
    SamplePersistenceManager mine(module, settings);
    SamplePersistenceManager theirs(other, settings);
    SamplePersistenceManager aloneManager(alone, settings);
    SamplePersistenceManager laterManager(later, settings);
    mine.PairWith(theirs);
    // Records are read at set-up; one not read yet saves through its own manager.
    for (SamplePersistenceManager* manager : {&mine, &theirs, &aloneManager, &laterManager})
    {
        manager->Data();
    }
    SetState(7);
    int ends = 0;
    mine.WaitAndSaveAsync([&](bool written) { ends += written ? 1 : 100; });
    alone.state.total = 4;
    aloneManager.WaitAndSaveAsync();
    // The first two requests were made at 0 s and fall due at 1.0 s; the next one is made at 0.5 s
    // and falls due at 1.5 s. The advance after it stops at 1.05 s, between the two.
    t.Advance(0.5);
    laterManager.WaitAndSaveAsync();
    t.Advance(0.55);
    ASSERT_EQ(provider.asyncGroups.size(), 1u);
    EXPECT_EQ(provider.asyncGroups[0], (std::vector<std::string>{"Sample_2.gd", "Other_2.gd", "Alone_2.gd"}))
        << "the save that falls due later stays out";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Stored().total, 7);
    EXPECT_FALSE(aloneManager.IsDirty());
    EXPECT_TRUE(laterManager.IsDirty());
    t.Advance(0.5);
    EXPECT_FALSE(laterManager.IsDirty());
    EXPECT_EQ(provider.asyncGroups.size(), 1u) << "alone in its frame, it is written by itself";
    // Three files from the group plus the one written alone.
    EXPECT_EQ(provider.asyncWrites, 4);
}

// A player who keeps changing things would otherwise postpone the debounced save for ever.
TEST_F(PersistenceManagerTest, RequestsThatKeepComingAreSavedWithinTheLongestWait)
{
    SamplePersistenceManager manager(module, settings);
    double firstWrite = -1.0;
    // A request every half second keeps renewing the one-second wait, so without an upper limit
    // nothing would be written in these rounds. Ten of them cover 5 s; a longest wait beyond that
    // would need more.
    for (int i = 0; i < 10 && firstWrite < 0.0; i++)
    {
        SetState(i);
        manager.WaitAndSaveAsync();
        t.Advance(0.5);
        if (provider.writes > 0)
        {
            // Noted at the end of a round, so the time is rounded up to the next half second: a
            // write during the fourth round (i = 3) counts as 2.0 s.
            firstWrite = 0.5 * (i + 1);
        }
    }
    EXPECT_GT(firstWrite, 0.0) << "never written while requests kept coming";
    EXPECT_LE(firstWrite, SamplePersistenceManager::kMaxWaitForSave + 0.1);
}
