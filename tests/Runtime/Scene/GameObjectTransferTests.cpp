// The stored forms of game objects and components: the byte layout, the type tree, leaving
// out the hierarchy links, reference remapping, and damaged values read from a file.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// Writes game objects and components to byte buffers, a type tree and a reference remapper, then
// checks the exact bytes, field names and identifiers that come out. MakeGameObject supplies
// objects with a transform at index 0 followed by the listed classes, while NewGameObject gives a
// target that is freed with DeleteObject instead of DestroyHierarchy. Reading a stream restores
// references as identifiers, so a copy refers to the original's components rather than to its own.
// Tests that disturb the links therefore empty or restore them before anything is freed.
GameObject* NewGameObject()
{
    return static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
}

// The copy through memcpy is needed because a field may start at an offset that is not aligned for
// T. The offset is not checked against the size, so callers assert the buffer's size first.
template <class T>
T ValueAt(const ByteBuffer& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// A path that is not found fails the expectation and yields a shared empty node, so the caller's
// comparison still runs instead of dereferencing null. The result otherwise points into the given
// tree, which must outlive it.
const TypeTree& Child(const TypeTree& node, const char* path)
{
    const TypeTree* found = TypeTreeFindFieldByPath(node, path);
    static const TypeTree none;
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr ? *found : none;
}

// Maps every identifier it is given by adding an offset.
class OffsetFunctor : public GenerateIDFunctor
{
public:
    // Zero stays zero, so an empty reference does not turn into one that points somewhere. Any
    // other identifier moves down by 1000, for example -8 to -1008.
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override
    {
        // Recorded for zero identifiers too, so the size of the list is the number of references
        // visited.
        flags.push_back(metaFlags);
        return identifier != 0 ? identifier - 1000 : 0;
    }
    std::vector<TransferMetaFlags> flags;
};
}

TEST(GameObjectTransfer, StoresComponentsLayerNameTagAndActiveFlag)
{
    GameObject* original = MakeGameObject("Player", {kClassMeshFilter});
    original->SetLayer(9);
    original->SetTag(3);
    ByteBuffer bytes = WriteStream(*original);

    // count, two (class, file identifier = instance identifier, path 0) pairs, layer,
    // "Player" padded to 8, tag and the active byte: 47 bytes, no trailing alignment.
    ASSERT_EQ(bytes.size(), 4u + 2 * 12 + 4 + 4 + 8 + 2 + 1);
    // The pairs fill bytes 4 to 15 and 16 to 27, the layer follows at 28, the name's length at 32
    // and its characters at 36. Six characters padded to eight put the tag at 44 and the active
    // byte at 46.
    EXPECT_EQ(ValueAt<int32_t>(bytes, 0), 2);
    EXPECT_EQ(ValueAt<int32_t>(bytes, 4), kClassTransform);
    EXPECT_EQ(ValueAt<int32_t>(bytes, 8), original->GetTransform()->GetInstanceID());
    EXPECT_EQ(ValueAt<int32_t>(bytes, 12), 0);
    EXPECT_EQ(ValueAt<int32_t>(bytes, 16), kClassMeshFilter);
    EXPECT_EQ(ValueAt<uint32_t>(bytes, 28), 9u);
    EXPECT_EQ(ValueAt<int32_t>(bytes, 32), 6);
    EXPECT_EQ(ValueAt<uint16_t>(bytes, 44), 3);
    EXPECT_EQ(bytes[46], 1);

    GameObject* copy = NewGameObject();
    ReadStream(*copy, bytes);
    EXPECT_STREQ(copy->GetName(), "Player");
    EXPECT_EQ(copy->GetLayer(), 9u);
    EXPECT_EQ(copy->GetTag(), 3);
    EXPECT_TRUE(copy->IsActive());
    ASSERT_EQ(copy->GetComponentCount(), 2);
    // Entries stay identifiers until used.
    EXPECT_TRUE(copy->GetComponentListInternal()[1].component.IsUnresolved());
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(1), kClassMeshFilter);
    // Resolving the entry gives the very component the original holds: the stream carries
    // references, not the components' contents.
    EXPECT_EQ(copy->GetComponentAtIndex(1), original->GetComponentAtIndex(1));
    // The entries refer to components that still belong to the original, so the list is emptied
    // before the copy is deleted.
    copy->GetComponentListInternal().clear();
    DeleteObject(copy);

    // Component: its game object, nothing else.
    Component* listener = original->GetComponentAtIndex(1);
    ByteBuffer componentBytes = WriteStream(*listener);
    // A reference takes 8 bytes, the file identifier and the path, just as it does inside the
    // component list.
    ASSERT_EQ(componentBytes.size(), 8u);
    EXPECT_EQ(ValueAt<int32_t>(componentBytes, 0), original->GetInstanceID());
    Component* loose = static_cast<Component*>(CreateObjectOfClass(kClassMeshFilter, 0, kMemBaseObject, kCreateObjectDefault));
    ReadStream(*loose, componentBytes);
    EXPECT_EQ(loose->GetGameObjectInstanceID(), original->GetInstanceID());
    // The original does not list this component, so it is deleted on its own.
    DeleteObject(loose);
    DestroyHierarchy(original);
}

TEST(GameObjectTransfer, LeavingOutHierarchyLinks)
{
    GameObject* original = MakeGameObject("Linked", {kClassMeshFilter});
    ByteBuffer bytes = WriteStream(*original, kTransferIgnoreHierarchyLinks);
    // Layer 4, name length 4, padded name 8, tag 2 and active byte 1 make 19 bytes. Even the
    // component count is left out, and nothing marks its absence, so the read needs the same flag
    // as the write.
    EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 2 + 1);
    // The link to the game object is the only field stored here, so nothing remains.
    EXPECT_EQ(WriteStream(*original->GetComponentAtIndex(1), kTransferIgnoreHierarchyLinks).size(), 0u);

    // A component of a different class shows whether the read leaves the existing list alone.
    GameObject* copy = MakeGameObject("copy", {kClassRigidbody});
    ReadStream(*copy, bytes, kTransferIgnoreHierarchyLinks);
    EXPECT_STREQ(copy->GetName(), "Linked");
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(1), kClassRigidbody);
    DestroyHierarchy(copy);
    DestroyHierarchy(original);
}

TEST(GameObjectTransfer, TypeTreesDescribeTheStoredFields)
{
    GameObject* gameObject = MakeGameObject("tree", {kClassMeshFilter});
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    gameObject->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    const uint32_t kLinkFlags = kHierarchyLinkFlag | kStrongPPtrMask | kHideInEditorMask;
    EXPECT_EQ(Child(tree, "m_Component").m_Type, "vector");
    // The mask drops bits 12 to 15, so flags held there do not take part in the comparison.
    EXPECT_EQ(Child(tree, "m_Component").m_MetaFlag & 0xFFFF0FFFu, kLinkFlags);
    // The element is described once, under Array.data, however many components the list holds.
    EXPECT_EQ(Child(tree, "m_Component.Array.data").m_Type, "pair");
    EXPECT_EQ(Child(tree, "m_Component.Array.data.first").m_Type, "int");
    EXPECT_EQ(Child(tree, "m_Component.Array.data.second").m_Type, "PPtr<Component>");
    EXPECT_EQ(Child(tree, "m_Component.Array.data.second.m_PathID").m_Type, "int");
    const char* fields[][2] = {{"m_Layer", "unsigned int"}, {"m_Name", "string"}, {"m_Tag", "UInt16"}, {"m_IsActive", "bool"}};
    for (auto& field : fields)
        EXPECT_EQ(Child(tree, field[0]).m_Type, field[1]);
    // The children stand in the order of the bytes in the stream, so a changed order here would
    // also shift the offsets checked in the first test.
    std::vector<std::string> order;
    for (const TypeTree& child : tree.m_Children)
        order.push_back(child.m_Name.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"}));

    TypeTree componentTree;
    TypeTreeBuilder componentBuilder(componentTree, kNoTransferFlags);
    gameObject->GetComponentAtIndex(1)->TransferTypeTree(componentBuilder);
    EXPECT_EQ(Child(componentTree, "m_GameObject").m_Type, "PPtr<GameObject>");
    EXPECT_EQ(Child(componentTree, "m_GameObject").m_MetaFlag & 0xFFFF0FFFu, kLinkFlags);
    DestroyHierarchy(gameObject);
}

TEST(GameObjectTransfer, ReferencesAreRemappedWithTheirFieldsFlags)
{
    GameObject* gameObject = MakeGameObject("remap", {kClassMeshFilter});
    Component* listener = gameObject->GetComponentAtIndex(1);
    // Both the component pointer and this identifier are taken before the remapping, since the
    // links no longer lead to them afterwards.
    InstanceID transformID = gameObject->GetTransform()->GetInstanceID();
    OffsetFunctor functor;
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    gameObject->TransferRemapPPtrs(remap);
    listener->TransferRemapPPtrs(remap);
    // Two entries in the component list and the component's one link back make three calls.
    ASSERT_EQ(functor.flags.size(), 3u);
    for (TransferMetaFlags flags : functor.flags)
        EXPECT_EQ(flags & kHierarchyLinkFlag, kHierarchyLinkFlag);
    // The remapper writes the new identifier into the field itself; the object referred to keeps
    // its own.
    EXPECT_EQ(gameObject->GetComponentListInternal()[0].component.GetInstanceID(), transformID - 1000);
    EXPECT_EQ(listener->GetGameObjectInstanceID(), gameObject->GetInstanceID() - 1000);

    // Put the links back before freeing.
    gameObject->GetComponentListInternal()[0].component.SetInstanceID(transformID);
    gameObject->GetComponentListInternal()[1].component = listener;
    listener->SetGameObjectInternal(gameObject);
    DestroyHierarchy(gameObject);
}

TEST(GameObjectTransfer, DamagedLayersAndFlagsReadSafely)
{
    ByteBuffer bytes;
    // The fields are laid out by hand in stream order: no components, layer 40, a name of one
    // character with three bytes of padding, tag 0 and an active byte of 2.
    AppendValue<int32_t>(bytes, 0);
    AppendValue<uint32_t>(bytes, 40);
    AppendValue<int32_t>(bytes, 1);
    for (uint8_t byte : {uint8_t('x'), uint8_t(0), uint8_t(0), uint8_t(0)})
        bytes.push_back(byte);
    AppendValue<uint16_t>(bytes, 0);
    bytes.push_back(2);

    GameObject* gameObject = NewGameObject();
    ConsoleCapture capture;
    ReadStream(*gameObject, bytes);
    EXPECT_TRUE(capture.Contains("The layer needs to be in the range [0...31]"));
    // The layer that is out of range ends up as 0 and does not stop the read: the name after it
    // still arrives.
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    // A byte of 2 is neither 0 nor 1 but still counts as active.
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_STREQ(gameObject->GetName(), "x");
    DeleteObject(gameObject);
}
