// The download cache: entry names, entry records and expiry, freeing space around entries
// in use, the temporary area, and downloads written through the disk-cache streams.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/WebFile/FileStreamDiskCache.h"
#include "Runtime/Core/WebFile/SHA1ToHexString.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "Runtime/Misc/CachingManager.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/WebFileFixtures.h"

namespace
{
std::string s_Library;
// A fixed time, so the age of an entry is an exact offset from it and the expiry limit can be met
// to the unit.
uint64_t s_Now = 1700000000;

std::string Library()
{
    return s_Library;
}
std::string NoLibrary()
{
    return "";
}
uint64_t Now()
{
    return s_Now;
}
// Ignores the wait it is asked for and sleeps briefly, so that waiting code tries again soon.
void ShortWait(double)
{
    Thread::Sleep(0.001);
}

// A file held under an exclusive advisory lock, as a download keeps its files.
class HeldFile
{
public:
    // An flock lock belongs to the open file, not to the process, so code in this same process
    // that opens the path again still finds it locked. A missing file is created, which lets a
    // test hold a "__lock" that was not there before.
    explicit HeldFile(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDWR | O_CREAT, 0644))
    {
        flock(m_Descriptor, LOCK_EX);
    }
    // Closing the only descriptor drops the lock, so the end of the scope puts the file out of
    // use.
    ~HeldFile() { close(m_Descriptor); }

private:
    int m_Descriptor;
};

class CachingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the pattern must be a writable
        // array and not a literal.
        char pattern[] = "/tmp/ormel-cache-XXXXXX";
        s_Library = mkdtemp(pattern);
        // The hooks are set before a test first asks for the caching manager, whose creation
        // already works in the library folder.
        SetCacheLibraryFolderFunction(Library);
        SetCacheClock(Now);
        SetWebFileWait(ShortWait);
    }
    void TearDown() override
    {
        // The manager goes first, while the folder and the clock it works with are still there.
        DestroyCachingManager();
        DeleteFileOrDirectory(s_Library);
        SetCacheLibraryFolderFunction(nullptr);
        SetCacheClock(nullptr);
        SetWebFileWait(nullptr);
    }

    // An entry folder with one file of the given size and a record of its last use.
    std::string MakeEntry(const std::string& name, size_t bytes, uint64_t lastUsed)
    {
        // Only the disk is changed here. A cache learns of the entry through its scan, when the
        // folder exists before the manager does, or through CacheAddEntryFromDisk.
        std::string folder = CacheFolderPath(JoinPath("Shared", name), true);
        std::string data(bytes, 'x');
        WriteBytesToFile(data.data(), data.size(), JoinPath(folder, "data"));
        CacheWriteEntryInfoAt(folder, {"data"}, lastUsed);
        return folder;
    }
};
}

TEST_F(CachingManagerTest, EntriesAreNamedByTheLastComponentAndVersion)
{
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    // Host, folders and query don't count: both addresses come down to "pack.bundle", so with the
    // same version they share one entry.
    EXPECT_EQ(CacheEntryName(cache, "http://h/a/pack.bundle?x=1", 3), "9cc6487062bda9584ff17a96bca31404820ad702");
    EXPECT_EQ(CacheEntryName(cache, "https://other/b/pack.bundle?y=2&z", 3), "9cc6487062bda9584ff17a96bca31404820ad702");
    // Version 0 adds nothing to the hashed text, which is then just the 11 characters of
    // "pack.bundle".
    EXPECT_EQ(CacheEntryName(cache, "http://h/a/pack.bundle", 0), SHA1ToHexString("pack.bundle", 11));
    EXPECT_EQ(CacheEntryPath(cache, "n", false), JoinPath(s_Library, "OrmelCache/Shared/n"));
}

TEST_F(CachingManagerTest, EntryRecordsAreReadWithinTheirLines)
{
    std::string folder = CacheFolderPath("Shared/e", true);
    // A record is a line with -1, the time of last use, the number of names and then the names.
    // The last field is the number of names handed back, which can be above 0 for a refused
    // record: a count of 1000000000 with one line behind it gives one name and false. Names are to
    // be used only when the result is true.
    struct Case
    {
        const char* text;
        bool valid;
        size_t names;
    } cases[] = {
        {"-1\n100\n2\na\nb\n", true, 2},
        {"1\n100\n1\na\n", false, 0},
        {"-1\n100\n1000000000\na\n", false, 1},
        {"-1\n100\n2\n", false, 0},
        {"-1\n100\n0\n", false, 0},
        {"-1\n100\n1\n../outside\n", false, 1},
        {"-1\n100\n1\n/etc/passwd\n", false, 1},
        {"-1\n100\n1\n__lock\n", false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteBytesToFile(c.text, strlen(c.text), JoinPath(folder, "__info")));
        uint64_t lastUsed = 0;
        std::vector<std::string> names;
        EXPECT_EQ(CacheReadEntryInfo(folder, &lastUsed, &names), c.valid);
        EXPECT_EQ(names.size(), c.names);
    }
    std::vector<std::string> names;
    // The list still holds the name of no earlier case, as each case fills its own, so the two
    // names compared below come from this record.
    ASSERT_GT(CacheWriteEntryInfoAt(folder, {"x", "y"}, 42), 0u);
    uint64_t lastUsed = 0;
    EXPECT_TRUE(CacheReadEntryInfo(folder, &lastUsed, &names));
    EXPECT_EQ(lastUsed, 42u);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
}

TEST_F(CachingManagerTest, TheScanDeletesEntriesUnusedForTooLong)
{
    // One unit past the limit is deleted, and an age of exactly 12960000 is kept.
    std::string expired = MakeEntry("expired", 10, s_Now - 12960001);
    std::string justKept = MakeEntry("kept@7", 20, s_Now - 12960000);
    // A last use of 0 is kept, although its distance from the present is far beyond the limit.
    std::string never = MakeEntry("never", 30, 0);
    std::string damaged = MakeEntry("damaged", 40, 5);
    // A first line other than -1 makes the record invalid. The entry stays even though the time 5
    // in it is long past.
    WriteBytesToFile("1\n5\n1\ndata\n", 11, JoinPath(damaged, "__info"));
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    // The entries may be looked at only after the scan has finished.
    cache.WaitForScan();
    ASSERT_TRUE(cache.IsScanDone());
    EXPECT_FALSE(DirectoryExists(expired));
    EXPECT_TRUE(DirectoryExists(justKept));
    EXPECT_TRUE(DirectoryExists(never));
    EXPECT_TRUE(DirectoryExists(damaged));
    ASSERT_EQ(cache.entries.size(), 3u);
    // Entries are ordered by last use, so the most recent is at the end. Its version 7 is taken
    // from the "@7" in the folder name.
    EXPECT_EQ(cache.entries.rbegin()->path, justKept);
    EXPECT_EQ(cache.entries.rbegin()->version, 7);
    // Each entry counts its file and its record.
    EXPECT_GT(cache.bytesUsed, 90);
    // The shared folder has a record of its own. The oldest time starts at 1 here, so the 0
    // expected below must have been read from it, and it matches the entry whose last use is 0.
    int64_t expiration = 0;
    uint64_t oldest = 1;
    EXPECT_TRUE(CacheReadInfo(CacheFolderPath("Shared", false), &expiration, &oldest));
    EXPECT_EQ(oldest, 0u);
}

TEST_F(CachingManagerTest, FreeingSpacePassesOverEntriesInUse)
{
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    // The scan has to end before the folders are made, or it could find them too and they would be
    // counted besides the calls below.
    cache.WaitForScan();
    std::string oldest = MakeEntry("oldest", 100, s_Now - 30);
    std::string older = MakeEntry("older", 100, s_Now - 20);
    std::string newest = MakeEntry("newest", 100, s_Now - 10);
    // Three entries counted at 100 bytes each give 300, which is exactly the maximum set next, so
    // a request for 0 more bytes deletes nothing.
    for (const std::string& folder : {oldest, older, newest})
        CacheAddEntryFromDisk(cache, folder, 100);
    cache.maximumBytes = 300;
    EXPECT_TRUE(CacheFreeSpace(cache, 0));
    EXPECT_EQ(cache.entries.size(), 3u);
    {
        HeldFile held(JoinPath(oldest, "data"));
        // Room for 100 bytes needs one entry to go. The oldest has a locked file and is passed
        // over, so the next oldest is deleted and 200 bytes remain.
        EXPECT_TRUE(CacheFreeSpace(cache, 100));
        EXPECT_TRUE(DirectoryExists(oldest));
        EXPECT_FALSE(DirectoryExists(older));
        // Room for 300 needs an empty cache, which the locked entry prevents. The call fails, yet
        // it has already deleted the newest entry: the 100 bytes left belong to the oldest.
        EXPECT_FALSE(CacheFreeSpace(cache, 300));
        EXPECT_TRUE(DirectoryExists(oldest));
    }
    EXPECT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(cache.bytesUsed, 100);
    // A path that is not among the entries is passed over without harm to the others.
    CacheTouchEntry(cache, "/not/there", 1);
    CacheTouchEntry(cache, oldest, s_Now);
    EXPECT_EQ(cache.entries.begin()->lastUsed, s_Now);
}

TEST_F(CachingManagerTest, DeadTemporaryFoldersGoAndLinksAreNotFollowed)
{
    std::string temp = CacheFolderPath("Temp", true);
    // The three folders differ in their lock file: one that is held, one that nobody holds, and
    // none at all. Only the first counts as a running download.
    std::string live = JoinPath(temp, "live"), unlocked = JoinPath(temp, "unlocked"), bare = JoinPath(temp, "bare");
    for (const std::string& folder : {live, unlocked, bare})
        CreateDirectoryIfMissing(folder);
    WriteBytesToFile("", 0, JoinPath(unlocked, "__lock"));
    WriteBytesToFile("x", 1, JoinPath(temp, "plain"));
    // A link into a folder outside the cache: removing the link keeps what it points to.
    std::string outside = JoinPath(s_Library, "outside");
    CreateDirectoryIfMissing(outside);
    WriteBytesToFile("keep", 4, JoinPath(outside, "precious"));
    ASSERT_EQ(symlink(outside.c_str(), JoinPath(temp, "link").c_str()), 0);
    // The lock must be held before the manager is created, because its creation clears the
    // temporary area. The checks follow with no wait, so the clearing is over when the call
    // returns.
    HeldFile lock(JoinPath(live, "__lock"));
    GetCachingManager();
    EXPECT_TRUE(DirectoryExists(live));
    EXPECT_FALSE(DirectoryExists(unlocked));
    EXPECT_FALSE(DirectoryExists(bare));
    EXPECT_FALSE(RegularFileExists(JoinPath(temp, "plain")));
    EXPECT_TRUE(RegularFileExists(JoinPath(outside, "precious")));
}

TEST_F(CachingManagerTest, WithoutALibraryFolderTheCacheRefusesToRun)
{
    SetCacheLibraryFolderFunction(NoLibrary);
    EXPECT_EQ(CacheRootFolder(), "");
    EXPECT_EQ(CacheFolderPath("Temp", true), "");
    EXPECT_EQ(CacheTempFolder(), "");
    Cache& cache = CachingManagerCurrentCache(GetCachingManager());
    EXPECT_TRUE(cache.IsScanDone());
    // Without a root the folder names alone would be relative paths, and the cache would then
    // appear in the working directory.
    EXPECT_FALSE(DirectoryExists("Temp"));
    EXPECT_FALSE(DirectoryExists("Shared"));
}

TEST_F(CachingManagerTest, DownloadsAreWrittenIntoTheCacheOrKeptInMemoryWhenFull)
{
    // Noise hardly compresses, which keeps the file longer than two chunks in both layouts. The
    // test needs this, as it subtracts two chunks from the unsigned file size. The empty file and
    // the tiny one cover the other end.
    std::vector<ContainedFile> files = {{"CAB-a", NoiseBytes(300000, 1)}, {"CAB-empty", ""}, {"CAB-b", "bee"}};
    const std::string url = "http://h/a/pack.bundle?x=1";
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed);
        // A new manager drops the small maximum set at the end of the round before. The entry on
        // disk stays, so the second round writes over an entry that already exists.
        DestroyCachingManager();
        Cache& cache = CachingManagerCurrentCache(GetCachingManager());
        cache.WaitForScan();
        WebFileLayout layout;
        layout.compressed = compressed;
        std::string file = MakeWebFile(files, layout);
        LogRecorder log;

        WebFileDecoder* decoder = WebFileDecoder::Create(url.c_str(), 3, 0);
        decoder->Retain();
        decoder->FeedData(reinterpret_cast<const uint8_t*>(file.data()), 2 * kWebFileChunkSize, false);
        // The stream exists once the decoder has worked through some data. Leaving the loop on
        // failure too keeps a broken download from hanging the test.
        while (decoder->GetProcessedBytes() == 0 && !decoder->IsFailed())
            Thread::Sleep(0.001);
        ASSERT_NE(decoder->GetStream(), nullptr);
        // The cast has to follow the layout of the file, since the two stream classes are told
        // apart by nothing else here.
        const WebFileCacheWriter& writer =
            compressed ? static_cast<CompressedFileStreamDiskCache*>(decoder->GetStream())->GetWriter()
                       : static_cast<UncompressedFileStreamDiskCache*>(decoder->GetStream())->GetWriter();
        // The path is copied now, because it is needed after the download has finished and the
        // folder should be gone.
        std::string temp = writer.GetTempFolder();
        EXPECT_TRUE(RegularFileExists(JoinPath(temp, "__lock")));
        decoder->FeedData(reinterpret_cast<const uint8_t*>(file.data()) + 2 * kWebFileChunkSize,
                          file.size() - 2 * kWebFileChunkSize, true);
        decoder->FinishAndUpdate();
        EXPECT_EQ(decoder->GetError(), "");
        EXPECT_TRUE(decoder->IsReady());
        std::string entry = CacheEntryPath(cache, "9cc6487062bda9584ff17a96bca31404820ad702", false);
        EXPECT_FALSE(DirectoryExists(temp));
        for (const ContainedFile& contained : files)
        {
            std::string bytes;
            // An empty file may be missing from the entry, so a failed read is accepted for it.
            // The record must still list all three names.
            EXPECT_TRUE(ReadFileToString(JoinPath(entry, contained.name), bytes) || contained.bytes.empty());
            EXPECT_TRUE(bytes == contained.bytes) << contained.name;
        }
        std::vector<std::string> names;
        EXPECT_TRUE(CacheReadEntryInfo(entry, nullptr, &names));
        EXPECT_EQ(names.size(), 3u);
        ASSERT_EQ(cache.entries.size(), 1u);
        // The version 3 goes into the hashed folder name only, so the entry itself carries 0.
        EXPECT_EQ(cache.entries.begin()->version, 0);
        EXPECT_GE(cache.bytesUsed, 300003);
        decoder->Release();

        // A cache with no room for the same address and version again, its entry in use:
        // the download goes on in memory. Only what it wrote is given up: the complete
        // entry, its open file and the cache's count stay.
        cache.maximumBytes = cache.bytesUsed;
        const int64_t used = cache.bytesUsed;
        // The lock keeps the only entry from being deleted to make room, so the reservation has to
        // fail.
        HeldFile held(JoinPath(entry, "CAB-b"));
        log.Clear();
        decoder = WebFileDecoder::Create(url.c_str(), 3, 0);
        decoder->Retain();
        decoder->FeedData(reinterpret_cast<const uint8_t*>(file.data()), file.size(), true);
        decoder->FinishAndUpdate();
        EXPECT_EQ(decoder->GetError(), "");
        EXPECT_EQ(decoder->GetStream()->GetKind(),
                  compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory);
        EXPECT_EQ(decoder->GetStream()->GetEntries().size(), 3u);
        // The message comes once for the download, not once for each of its three files.
        EXPECT_EQ(log.CountContaining("Not enough space in cache to write file."), 1) << log.Texts();
        decoder->Release();
        for (const ContainedFile& contained : files)
        {
            std::string bytes;
            EXPECT_TRUE(ReadFileToString(JoinPath(entry, contained.name), bytes) || contained.bytes.empty());
            EXPECT_TRUE(bytes == contained.bytes) << contained.name << " survives";
        }
        EXPECT_TRUE(CacheReadEntryInfo(entry, nullptr, &names));
        EXPECT_EQ(cache.bytesUsed, used);
        EXPECT_EQ(cache.entries.size(), 1u);
        std::set<std::string> temporary;
        GetDirectoryEntries(CacheFolderPath("Temp", false), temporary);
        EXPECT_TRUE(temporary.empty()) << "the download's own folder is gone";
    }
}

// A decoder thread uses the current cache through the hooks while the main thread makes
// another cache current: the thread never reaches a cache that is gone.
TEST_F(CachingManagerTest, ReplacingTheCurrentCacheIsSafeWhileADecoderUsesIt)
{
    CachingManagerCurrentCache(GetCachingManager()).WaitForScan();
    const WebFileCacheHooks* hooks = GetWebFileCacheHooks();
    ASSERT_NE(hooks, nullptr);
    std::atomic<bool> done(false);
    std::atomic<int> rounds(0);
    // The hooks act on whichever cache is current at the time of the call, so each round may meet
    // a switch between or during its three calls.
    std::thread decoder([&] {
        while (!done.load())
        {
            hooks->reserveSpace(1);
            hooks->entryFolder("http://h/a/pack.bundle", 1);
            hooks->createCacheFolder();
            rounds.fetch_add(1);
        }
    });
    for (int i = 0; i < 40; ++i)
    {
        GetCachingManager().SetCurrentCache(i % 2 == 0 ? "First" : "Second", 1000000, false);
        int seen = rounds.load();
        // One more round could have begun before the switch. The second one must have begun after
        // it, so each new cache is used before the next replaces it.
        while (rounds.load() < seen + 2)
            std::this_thread::yield();
    }
    done = true;
    decoder.join();
    // The last pass has i = 39, which is odd, so "Second" is the cache that stays current.
    EXPECT_EQ(CachingManagerCurrentCache(GetCachingManager()).path, "Second");
}
