// The table of live native records behind script handles: what counts as live, taking a record
// back, its release function, its serial, and the stamp that answers again without the table
// while no record has left it.
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Brevix/ScriptNativeRecords.h"

namespace nativerecordstest
{
int s_Released = 0;

void ReleaseTestRecord(void* record)
{
    ++s_Released;
    delete static_cast<int*>(record);
}

void OtherRelease(void*)
{
}

// Takes the record back and releases it, as a handle's cleanup does.
void Release(int* record)
{
    if (TakeLiveNativeRecord(record))
        ReleaseTestRecord(record);
}

TEST(ScriptNativeRecords, ARecordIsLiveFromItsAdditionUntilItIsTakenBackOnce)
{
    // Neither the null address nor the table's marker of an erased entry is ever a record.
    AddLiveNativeRecord(nullptr, &ReleaseTestRecord);
    AddLiveNativeRecord(reinterpret_cast<void*>(uintptr_t(1)), &ReleaseTestRecord);
    EXPECT_FALSE(IsLiveNativeRecord(nullptr));
    EXPECT_FALSE(IsLiveNativeRecord(reinterpret_cast<void*>(uintptr_t(1))));
    EXPECT_FALSE(TakeLiveNativeRecord(nullptr));

    int* record = new int(7);
    EXPECT_FALSE(IsLiveNativeRecord(record));
    EXPECT_EQ(GetLiveNativeRecordSerial(record), 0u);
    AddLiveNativeRecord(record, &ReleaseTestRecord);
    EXPECT_TRUE(IsLiveNativeRecord(record));
    const uint64_t serial = GetLiveNativeRecordSerial(record);
    EXPECT_NE(serial, 0u);
    EXPECT_TRUE(IsLiveNativeRecordOf(record, &ReleaseTestRecord));
    EXPECT_FALSE(IsLiveNativeRecordOf(record, &OtherRelease)) << "a live record of another kind";
    EXPECT_TRUE(TakeLiveNativeRecord(record));
    EXPECT_FALSE(TakeLiveNativeRecord(record)) << "taken once only";
    EXPECT_FALSE(IsLiveNativeRecord(record));
    EXPECT_EQ(GetLiveNativeRecordSerial(record), 0u);
    // Back again at the same address, as the allocator may hand it out anew: another record,
    // told apart from the first by its serial.
    AddLiveNativeRecord(record, &ReleaseTestRecord);
    EXPECT_TRUE(IsLiveNativeRecord(record));
    EXPECT_GT(GetLiveNativeRecordSerial(record), serial);
    const int released = s_Released;
    Release(record);
    EXPECT_EQ(s_Released, released + 1);
}

TEST(ScriptNativeRecords, ManyRecordsComeAndGoWithoutLosingTheOthers)
{
    int* records[500];
    for (int*& record : records)
    {
        record = new int(0);
        AddLiveNativeRecord(record, &ReleaseTestRecord);
    }
    // Every other one goes; the rest stay live through the erased entries between them.
    for (int i = 0; i < 500; i += 2)
        Release(records[i]);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(IsLiveNativeRecord(records[i]), i % 2 == 1) << i;
    for (int i = 1; i < 500; i += 2)
        Release(records[i]);
    for (int* record : records)
        EXPECT_FALSE(IsLiveNativeRecord(record));
}

TEST(ScriptNativeRecords, AStampAnswersForItsRecordOnlyUntilARecordLeavesTheTable)
{
    int* kept = new int(1);
    int* leaving = new int(2);
    AddLiveNativeRecord(kept, &ReleaseTestRecord);
    AddLiveNativeRecord(leaving, &ReleaseTestRecord);
    uint64_t keptStamp = 0, leavingStamp = 0;
    EXPECT_TRUE(IsLiveNativeRecordStamped(kept, keptStamp));
    EXPECT_TRUE(IsLiveNativeRecordStamped(leaving, leavingStamp));
    EXPECT_NE(keptStamp, 0u) << "a yes is remembered";
    EXPECT_EQ(keptStamp, leavingStamp);
    // A new record moves nothing: the stamps still hold.
    int* added = new int(3);
    AddLiveNativeRecord(added, &ReleaseTestRecord);
    uint64_t stamp = keptStamp;
    EXPECT_TRUE(IsLiveNativeRecordStamped(kept, stamp));
    EXPECT_EQ(stamp, keptStamp);

    // A copied handle keeps the gone record's address and its stamp: the stamp must not vouch.
    Release(leaving);
    EXPECT_FALSE(IsLiveNativeRecordStamped(leaving, leavingStamp));
    EXPECT_TRUE(IsLiveNativeRecordStamped(kept, keptStamp)) << "found again in the table";
    EXPECT_NE(keptStamp, stamp) << "and stamped anew";
    uint64_t none = 0;
    EXPECT_FALSE(IsLiveNativeRecordStamped(nullptr, none));
    EXPECT_EQ(none, 0u);
    Release(kept);
    Release(added);
}
} // namespace nativerecordstest
