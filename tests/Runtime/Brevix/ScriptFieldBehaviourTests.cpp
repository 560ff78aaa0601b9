// Script behaviours store their script object's fields after their own, through the
// layout cache of their script class's shared cache, also inside serialized files.
#include <gtest/gtest.h>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/ScriptFieldTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace fieldtest
{
namespace
{
// The cast is unchecked, so this may be used only on behaviours whose script class is OneInts.
OneInts* IntsOf(BrevixBehaviour* behaviour)
{
    return static_cast<OneInts*>(behaviour->GetScriptObject());
}

// Stored references name the object itself: file 0, path identifier = instance identifier.
void ToStored(InstanceID identifier, int32_t* fileIndex, LocalIdentifierInFile* localIdentifier)
{
    *fileIndex = 0;
    *localIdentifier = identifier;
}
// The inverse of ToStored. The file index can be ignored because ToStored writes 0 for it.
InstanceID FromStored(int32_t, LocalIdentifierInFile localIdentifier)
{
    return localIdentifier;
}
// Only the two conversions between instance identifiers and stored references are set; the other
// four hooks stay null.
const PersistentManagerHooks kIdentityReferences = {nullptr, nullptr, nullptr, nullptr, ToStored, FromStored};
} // namespace

TEST(ScriptFieldBehaviour, BehavioursStoreTheirScriptFieldsThroughTheSharedLayout)
{
    bridgetest::BehaviourTestScene scene;
    BrevixBehaviour* source = scene.Add(OneInts::StaticClass());
    BrevixBehaviour* destination = scene.Add(OneInts::StaticClass());
    // Two null caches would also compare equal, so the comparison below means something only after
    // this check.
    ASSERT_NE(source->GetScriptCache(), nullptr);
    EXPECT_EQ(source->GetScriptCache(), destination->GetScriptCache());
    // The value sits in the last of three elements, so finding 30 there after the read shows that
    // the count and the positions both survived.
    IntsOf(source)->value = brevix::NewArray<int32_t>(3);
    (*IntsOf(source)->value)[2] = 30;

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(*source, buffer, kTransferIgnoreHierarchyLinks);
    // Writing the source is what fills the layout cache. The destination shares that cache, so its
    // read finds the layout already built.
    EXPECT_NE(source->GetScriptCache()->GetFieldLayoutCache().load(), nullptr);
    ReadObjectFromBuffer(*destination, buffer, kTransferIgnoreHierarchyLinks);
    ASSERT_NE(IntsOf(destination)->value, nullptr);
    EXPECT_EQ((*IntsOf(destination)->value)[2], 30);

    TypeTree tree;
    BuildTypeTreeOfObject(*source, tree, kNoTransferFlags);
    // The script's own field appears in the behaviour's type tree under its name, with the array's
    // element type below it.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "value.Array.data")->m_Type, "int");
}

TEST(ScriptFieldBehaviour, ATruncatedBehaviourInAFileIsReportedAndReadsNothingPastItsBytes)
{
    bridgetest::BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(OneInts::StaticClass());
    // Four elements take 16 bytes after their count. Cutting 8 bytes off the end below leaves the
    // count of 4 with room for two elements.
    IntsOf(behaviour)->value = brevix::NewArray<int32_t>(4);
    // The hooks are global, so the previous ones are kept and put back at the end for the tests
    // that follow.
    const PersistentManagerHooks* previous = GetPersistentManagerHooks();
    SetPersistentManagerHooks(&kIdentityReferences);

    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToBuffer(*behaviour, stored, kTransferSerializedFile | kTransferIgnoreHierarchyLinks);
    SerializedFileWriter writer;
    // The object claims its full size but its bytes end early: the count of 4 promises more
    // than the object holds.
    writer.AddObjectData(1, kClassBrevixBehaviour, stored.data(), stored.size() - 8);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    writer.WriteToBuffer(file);
    const uint8_t* blocks[] = {file.data()};
    SerializedFile serialized;
    ASSERT_TRUE(serialized.OpenFromMemoryBlocks(blocks, file.size(), 0, kTransferIgnoreHierarchyLinks));

    LogRecorder log;
    // The read goes into the existing behaviour, whose script object still holds the array of
    // four.
    Object* target = behaviour;
    EXPECT_FALSE(serialized.ReadObject(1, behaviour->GetInstanceID(), kCreateObjectDefault, false, &target));
    EXPECT_EQ(log.CountContaining("Read "), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("bytes but expected"), 1) << log.Texts();
    ASSERT_NE(IntsOf(behaviour)->value, nullptr);
    // The count that cannot be met gives an empty array: neither the two elements that were
    // present nor the old four are kept.
    EXPECT_EQ(IntsOf(behaviour)->value->Count(), 0);
    SetPersistentManagerHooks(previous);
}
} // namespace fieldtest
