// The audio settings' stored form: its type tree, the read of six 4-byte values and a byte, and
// the shorter write for target platforms 18 and 20.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Checks the same settings in three shapes: the field list of the type tree, the bytes read and
// the bytes written. The full form is six 4-byte values and one byte, 6 × 4 + 1 = 25 bytes with no
// padding. Writes go through WriteFor when the target platform matters and through the shared
// stream helpers otherwise.
typedef AudioManagerFixture AudioManagerStoredForm;

// Gives back the bytes a write for the given platform produces, with no transfer flags set.
ByteBuffer WriteFor(AudioManager& manager, int targetPlatform)
{
    ByteBuffer buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(kNoTransferFlags, targetPlatform);
    transfer.GetCachedWriter().Begin(sink);
    manager.TransferWrite(transfer);
    // The writer caches, so it is ended before the buffer is returned; bytes still held back would
    // otherwise be missing from the result.
    transfer.GetCachedWriter().End();
    return buffer;
}

TEST_F(AudioManagerStoredForm, TheTypeTreeNamesSevenFieldsWithoutAlignment)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    m_Manager->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "AudioManager");
    struct Field
    {
        const char* name;
        const char* type;
        int32_t size;
    };
    const Field fields[] = {{"m_Volume", "float", 4},        {"Rolloff Scale", "float", 4},
                            {"m_SpeedOfSound", "float", 4},  {"Doppler Factor", "float", 4},
                            {"Default Speaker Mode", "int", 4}, {"m_DSPBufferSize", "int", 4},
                            {"m_DisableAudio", "bool", 1}};
    // Stops the test on a wrong count, because the loop below steps an iterator seven times
    // without looking for the end.
    ASSERT_EQ(tree.m_Children.size(), 7u);
    auto child = tree.m_Children.begin();
    for (const Field& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        EXPECT_EQ(child->m_ByteSize, field.size) << field.name;
        // An aligned field would pad the stream. With the byte last, the 25 bytes would grow to
        // 28.
        EXPECT_EQ(child->m_MetaFlag & 0x4000u, 0u) << field.name << " aligns";
        ++child;
    }
    EXPECT_NE(tree.m_Children.front().m_MetaFlag & 0x800u, 0u);
}

TEST_F(AudioManagerStoredForm, TheReadTakesSixValuesAndOneByteAndTheWriteForPlatforms18And20LeavesFourOut)
{
    // The six values all differ, so two fields read in the wrong order would show up in the
    // getters.
    ByteBuffer stored;
    AppendValue<float>(stored, 0.5f);
    AppendValue<float>(stored, 2.0f);
    AppendValue<float>(stored, 340.0f);
    AppendValue<float>(stored, 0.25f);
    AppendValue<int32_t>(stored, 7);
    AppendValue<int32_t>(stored, 512);
    stored.push_back(1);
    // Starts as true, so the false expected below has to come from the read itself.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*m_Manager, stored, kNoTransferFlags, &outOfBounds), 25u);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(m_Manager->GetVolume(), 0.5f);
    EXPECT_EQ(m_Manager->GetRolloffScale(), 2.0f);
    EXPECT_EQ(m_Manager->GetSpeedOfSound(), 340.0f);
    EXPECT_EQ(m_Manager->GetDopplerFactor(), 0.25f);
    EXPECT_EQ(m_Manager->GetDefaultSpeakerMode(), 7);
    EXPECT_EQ(m_Manager->GetDSPBufferSize(), 512);
    EXPECT_TRUE(m_Manager->GetDisableAudio());

    // Writing back what was read must give the same bytes, so reading and writing agree on order
    // and sizes.
    EXPECT_EQ(ToVector(WriteStream(*m_Manager)), ToVector(stored));
    // Volume, rolloff scale and the disable byte remain, 4 + 4 + 1 = 9 bytes. Speed of sound,
    // Doppler factor, speaker mode and buffer size are left out.
    ByteBuffer shortForm;
    AppendValue<float>(shortForm, 0.5f);
    AppendValue<float>(shortForm, 2.0f);
    shortForm.push_back(1);
    for (int platform : {18, 20})
        EXPECT_EQ(ToVector(WriteFor(*m_Manager, platform)), ToVector(shortForm)) << platform;
    // Platform 19 lies between the two and still gets the full form, so the short one is tied to
    // the exact numbers and not to a range.
    EXPECT_EQ(WriteFor(*m_Manager, 19).size(), 25u);

    // Cut short: what is missing reads as zeros and the read says so.
    ByteBuffer cut = Bytes({0, 0, 0x80, 0x3F, 0, 0});
    // A second manager, so the volume of 1 can't be confused with the 0.5 read into the first.
    AudioManager* other = static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
    LogRecorder log;
    ReadStream(*other, cut, kNoTransferFlags, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(other->GetVolume(), 1.0f);
    DeleteObject(other);
}
} // namespace
