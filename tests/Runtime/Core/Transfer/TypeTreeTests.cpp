/*
 * Builds type trees by running the transfer code of sample values through TypeTreeBuilder, then
 * checks the types, sizes, flags, indices, offsets and parent links of the resulting nodes. Most
 * tests go through TreeOf, which puts one value under a root, and Child, which looks a node up by
 * its dotted path. The object test runs the same machinery over a live engine object, where
 * offsets and direct pointers also matter. The remaining tests send the references inside a value
 * through an ID functor and look up former field names by class and field.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
const TypeTree& Child(const TypeTree& node, const char* path)
{
    // A missing path is recorded as a failure, but an empty static node is returned so that the
    // caller's comparisons can go on without a null pointer. The result otherwise refers into the
    // given tree and is valid only as long as that tree is.
    const TypeTree* found = TypeTreeFindFieldByPath(node, path);
    EXPECT_NE(found, nullptr) << path;
    static const TypeTree none;
    return found != nullptr ? *found : none;
}

// The tree a value alone makes under a root "Base".
template <class T>
TypeTree TreeOf(T& value, uint32_t flags = kNoTransferFlags, const char* name = "field")
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, flags);
    // The root has to be open before the value is transferred, so that the value becomes its
    // child. EndField closes it again before the tree is returned.
    builder.BeginField("Base", "Test", nullptr, kNoTransferMetaFlags);
    builder.Transfer(value, name);
    builder.EndField();
    return tree;
}

struct Vector3
{
    // Three 4-byte floats give the node a size of 12 and put y 4 bytes after x.
    float x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// Has a field whose meta flags ask for no index.
struct Indexed
{
    // Visited after the root (0) and the field itself (1), these members get the indices 2, 3 and
    // 4 when no field is skipped.
    int32_t a = 0, hidden = 0, b = 0;
    static const char* GetTypeString() { return "Indexed"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(hidden, "hidden", kNoIndexFlag);
        transfer.Transfer(b, "b");
    }
};

// An engine class for building the tree of a whole object: its fields lie in it, one
// value is a temporary.
class TreeAsset : public NamedObject
{
    // The class takes the identity of PhysicsMaterial2D, which is why the object test creates it
    // through that class ID and expects that type name at the root.
    ORMEL_DECLARE_OBJECT(PhysicsMaterial2D, NamedObject)
    ORMEL_DECLARE_SERIALIZE(TreeAsset)
public:
    explicit TreeAsset(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}
    Vector3 m_LocalPosition;
    int32_t m_Count = 0;
};

template <class TransferFunction>
void TreeAsset::Transfer(TransferFunction& transfer)
{
    // The base class goes first, so its fields, such as m_Name, precede the ones added here.
    Super::Transfer(transfer);
    // The version is set while the object's own node is open, so it ends up on the root of the
    // tree.
    transfer.SetVersion(3);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition");
    // A local variable has no place inside the object, so the builder cannot give it an offset and
    // records -1.
    int32_t derived = m_Count * 2;
    transfer.Transfer(derived, "m_Derived");
}
ORMEL_IMPLEMENT_TRANSFER(TreeAsset)
ORMEL_IMPLEMENT_CLASS(TreeAsset, nullptr, nullptr, nullptr);

class CollectingFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override
    {
        seen.push_back({identifier, metaFlags});
        // Zero stays zero, so a null reference remains null; other IDs move down by 100, which
        // makes a remapped value easy to recognise.
        return identifier == 0 ? 0 : identifier - 100;
    }
    std::vector<std::pair<InstanceID, TransferMetaFlags>> seen;
};
}

TEST(TypeTree, AStringIsAnArrayOfCharsFollowedByAlignment)
{
    std::string name;
    TypeTree tree = TreeOf(name, kNoTransferFlags, "m_Name");
    const TypeTree& field = Child(tree, "m_Name");
    EXPECT_EQ(field.m_Type, "string");
    // A size of -1 marks a node whose length depends on the data.
    EXPECT_EQ(field.m_ByteSize, -1);
    EXPECT_EQ(field.m_MetaFlag, 0x8000u);
    const TypeTree& array = Child(field, "Array");
    EXPECT_EQ(array.m_Type, "Array");
    EXPECT_EQ(array.m_IsArray, 1);
    // The alignment is recorded on the Array node, while the string and the root above it carry
    // 0x8000 instead, showing that something inside them is aligned.
    EXPECT_EQ(array.m_MetaFlag, 0x4001u);
    EXPECT_EQ(array.m_ByteSize, -1);
    const TypeTree& size = Child(field, "Array.size");
    EXPECT_EQ(size.m_Type, "int");
    EXPECT_EQ(size.m_ByteSize, 4);
    EXPECT_EQ(size.m_MetaFlag, 0x1u);
    const TypeTree& data = Child(field, "Array.data");
    EXPECT_EQ(data.m_Type, "char");
    EXPECT_EQ(data.m_ByteSize, 1);
    EXPECT_EQ(data.m_MetaFlag, 0x1u);
    // Variable and aligned inside make every enclosing node so.
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_EQ(tree.m_MetaFlag, 0x8000u);
}

TEST(TypeTree, ContainersReferencesAndRawBlocksTakeTheirShapes)
{
    StoredSample sample;
    TypeTree tree = TreeOf(sample);
    const TypeTree& field = Child(tree, "field");
    EXPECT_EQ(field.m_Type, "StoredSample");

    EXPECT_EQ(Child(field, "number").m_ByteSize, 4);
    EXPECT_EQ(Child(field, "number").m_Type, "int");
    EXPECT_EQ(Child(field, "flag").m_Type, "UInt8");
    // A bool is stored as one UInt8 with a flag telling how to treat it, plus alignment after it.
    EXPECT_EQ(Child(field, "flag").m_MetaFlag, kTreatIntegerValueAsBoolean | kAlignBytesFlag);

    const TypeTree& values = Child(field, "values");
    EXPECT_EQ(values.m_Type, "vector");
    EXPECT_EQ(values.m_ByteSize, -1);
    EXPECT_EQ(Child(values, "Array").m_IsArray, 1);
    EXPECT_EQ(Child(values, "Array.data").m_Type, "float");

    EXPECT_EQ(Child(field, "names.Array.data").m_Type, "string");
    EXPECT_EQ(Child(field, "names.Array.data.Array").m_MetaFlag & kAlignBytesFlag, kAlignBytesFlag);

    EXPECT_EQ(Child(field, "table").m_Type, "map");
    // A map is an array whose elements are pairs, so its keys and values are reached through
    // Array.data.
    EXPECT_EQ(Child(field, "table.Array.data").m_Type, "pair");
    EXPECT_EQ(Child(field, "table.Array.data.first").m_Type, "int");
    EXPECT_EQ(Child(field, "table.Array.data.second").m_Type, "string");

    const TypeTree& target = Child(field, "target");
    EXPECT_EQ(target.m_Type, "PPtr<Object>");
    // A reference has a fixed size of 8, of which m_PathID takes 4. The lazy reference below
    // yields the same node type, so both kinds share one stored form.
    EXPECT_EQ(target.m_ByteSize, 8);
    EXPECT_EQ(Child(target, "m_FileID").m_MetaFlag, 0x1u);
    EXPECT_EQ(Child(target, "m_PathID").m_ByteSize, 4);
    EXPECT_EQ(Child(field, "lazy").m_Type, "PPtr<Object>");
    EXPECT_EQ(Child(field, "targets.Array.data").m_Type, "PPtr<Object>");
    // Meta flags are inherited by children.
    EXPECT_EQ(Child(field, "targets.Array.data.m_PathID").m_MetaFlag,
              kStrongPPtrMask | kHierarchyLinkFlag | kHideInEditorMask);

    uint32_t size = 0;
    TypeTree raw;
    TypeTreeBuilder builder(raw, kNoTransferFlags);
    builder.BeginField("Base", "Texture2D", nullptr, 0);
    // A raw block is itself the array node: size and data sit directly beneath it, with no Array
    // level between as in a vector.
    builder.TransferTypeless(&size, "image data");
    builder.EndField();
    const TypeTree& block = Child(raw, "image data");
    EXPECT_EQ(block.m_Type, "TypelessData");
    EXPECT_EQ(block.m_IsArray, 1);
    EXPECT_EQ(block.m_ByteSize, -1);
    EXPECT_EQ(block.m_MetaFlag & kAlignBytesFlag, kAlignBytesFlag);
    EXPECT_EQ(Child(block, "data").m_Type, "UInt8");
    EXPECT_EQ(Child(block, "size").m_Type, "int");
}

TEST(TypeTree, FixedSizesAddUpAndIndicesFollowTheVisits)
{
    Indexed indexed;
    TypeTree tree = TreeOf(indexed);
    EXPECT_EQ(tree.m_ByteSize, 12);
    EXPECT_EQ(tree.m_Index, 0);
    EXPECT_EQ(Child(tree, "field").m_Index, 1);
    EXPECT_EQ(Child(tree, "field.hidden").m_Index, 3);
    EXPECT_EQ(Child(tree, "field.b").m_Index, 4);

    // With this flag the hidden field gets -1 and does not use up a number, so b moves from 4 to
    // 3.
    TypeTree skipping = TreeOf(indexed, kTransferSkipIndexOfFlaggedFields);
    EXPECT_EQ(Child(skipping, "field.hidden").m_Index, -1);
    EXPECT_EQ(Child(skipping, "field.b").m_Index, 3);

    // Trees that differ in indices only are equal; the alignment flag counts.
    EXPECT_TRUE(tree == skipping);
    TypeTree aligned = tree;
    // The lookup returns a const pointer; casting it away is allowed because the copy being
    // changed is not const itself.
    const_cast<TypeTree*>(TypeTreeFindFieldByPath(aligned, "field.a"))->m_MetaFlag |= kAlignBytesFlag;
    EXPECT_FALSE(tree == aligned);
    // Plain assignment drops the alignment flag again and leaves another flag set. The trees
    // compare equal once more, so this flag does not take part in the comparison.
    const_cast<TypeTree*>(TypeTreeFindFieldByPath(aligned, "field.a"))->m_MetaFlag = kTreatIntegerValueAsBoolean;
    EXPECT_TRUE(tree == aligned);
}

TEST(TypeTree, AlignWithoutChildrenChangesNothing)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.BeginField("Base", "Empty", nullptr, 0);
    // No child has been added yet, so there is nothing to mark, and the root keeps zero flags and
    // zero size.
    builder.Align();
    builder.EndField();
    EXPECT_EQ(tree.m_MetaFlag, 0u);
    EXPECT_EQ(tree.m_ByteSize, 0);
    EXPECT_TRUE(tree.m_Children.empty());
}

TEST(TypeTree, AnObjectsTreeRecordsItsClassVersionAndFieldOffsets)
{
    // The factory returns the base type; the cast holds because TreeAsset is the class implemented
    // under this ID above.
    TreeAsset* asset = static_cast<TreeAsset*>(CreateObjectOfClass(kClassPhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(asset, nullptr);
    TypeTree tree;
    BuildTypeTreeOfObject(*asset, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "PhysicsMaterial2D");
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(tree.m_ByteOffset, 0);
    EXPECT_EQ(Child(tree, "m_Name").m_Type, "string");

    const TypeTree& position = Child(tree, "m_LocalPosition");
    EXPECT_EQ(position.m_ByteOffset, (int32_t)((const char*)&asset->m_LocalPosition - (const char*)asset));
    EXPECT_EQ(position.m_ByteSize, 12);
    // Offsets of nested fields are measured from the start of the object, not from the enclosing
    // field, so y lies 4 bytes past the position's own offset.
    EXPECT_EQ(Child(tree, "m_LocalPosition.y").m_ByteOffset, position.m_ByteOffset + 4);
    EXPECT_EQ(Child(tree, "m_LocalPosition.y").m_DirectPtr, &asset->m_LocalPosition.y);
    EXPECT_EQ(Child(tree, "m_Derived").m_ByteOffset, -1);

    // An unknown last name, a trailing dot and an empty path each give null rather than the
    // nearest node found.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_LocalPosition.w"), nullptr);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_LocalPosition."), nullptr);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, ""), nullptr);
    // The object is deleted last because the tree's direct pointers and the offset checks refer to
    // its memory.
    DeleteObject(asset);
}

TEST(TypeTree, CopiesAreDeepAndAssignmentKeepsTheTargetsPlace)
{
    StoredSample sample;
    TypeTree tree = TreeOf(sample);
    TypeTree copy = tree;
    EXPECT_TRUE(copy == tree);
    // The copied nodes must name parents within the copy; pointers into the source would dangle
    // once that tree is gone.
    EXPECT_EQ(Child(copy, "field").m_Father, &copy);
    EXPECT_EQ(Child(copy, "field.values.Array").m_Father, TypeTreeFindFieldByPath(copy, "field.values"));

    std::string text;
    TypeTree small = TreeOf(text);
    // The marker 7 shows that assignment replaces type and children but leaves the target's own
    // byte offset alone.
    small.m_ByteOffset = 7;
    small = tree;
    EXPECT_TRUE(small == tree);
    EXPECT_EQ(small.m_ByteOffset, 7);
    EXPECT_EQ(Child(small, "field").m_Father, &small);
    // Assigning over a filled tree discards the old children first; otherwise the count would
    // exceed 1.
    small = TreeOf(text);
    EXPECT_EQ(Child(small, "field").m_Type, "string");
    EXPECT_EQ(small.m_Children.size(), 1u);

    TypeTreeFreeChildren(copy);
    EXPECT_TRUE(copy.m_Children.empty());
}

TEST(ReferenceRemap, EveryReferenceGoesThroughTheFunctorWithItsFlags)
{
    StoredSample sample;
    sample.target = PPtr<Object>::FromInstanceID(1000);
    sample.lazy.SetInstanceID(2000);
    sample.targets = {PPtr<Object>::FromInstanceID(3000), PPtr<Object>::FromInstanceID(4000)};

    CollectingFunctor functor;
    // With false the transfer only reports references: the functor returns 900 for target, yet the
    // sample still holds 1000 afterwards.
    ReferenceRemapTransfer collect(kNoTransferFlags, false);
    collect.SetGenerateIDFunctor(&functor);
    collect.Transfer(sample, "sample");
    // The order follows the visit of the fields, and flags set for one field do not leak into the
    // next. The comparison has to precede the second pass, which appends to the same list.
    const std::vector<std::pair<InstanceID, TransferMetaFlags>> expected = {
        {1000, 0},
        {2000, kStrongPPtrMask},
        {3000, kStrongPPtrMask | kHierarchyLinkFlag},
        {4000, kStrongPPtrMask | kHierarchyLinkFlag},
    };
    EXPECT_EQ(functor.seen, expected);
    EXPECT_EQ(collect.GetMetaFlags(), 0u);
    EXPECT_EQ(sample.target.GetInstanceID(), 1000);

    // With true the functor's results are written back, so 1000 becomes 900 and 4000 becomes 3900.
    // The lazy reference gets its new ID without being resolved.
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    remap.Transfer(sample, "sample");
    EXPECT_EQ(sample.target.GetInstanceID(), 900);
    EXPECT_TRUE(sample.lazy.IsUnresolved());
    EXPECT_EQ(sample.lazy.GetInstanceID(), 1900);
    EXPECT_EQ(sample.targets[1].GetInstanceID(), 3900);

    // A null lazy reference comes back tagged, and still names no object.
    LazyObjectPtr<Object> none;
    remap.Transfer(none, "none");
    EXPECT_EQ(none.GetRawValue(), 1u);
    EXPECT_EQ(none.Resolve(), nullptr);

    // Only the reference is remapped; the integer key 1 still finds its entry.
    std::map<int32_t, PPtr<Object>> table = {{1, PPtr<Object>::FromInstanceID(500)}};
    remap.Transfer(table, "table");
    EXPECT_EQ(table[1].GetInstanceID(), 400);
    // In a set the reference is the element itself, so the new ID must replace the old element.
    std::set<PPtr<Object>> set = {PPtr<Object>::FromInstanceID(600)};
    remap.Transfer(set, "set");
    EXPECT_EQ(set.begin()->GetInstanceID(), 500);
}

TEST(RenamedFields, FormerNamesAreKeptPerClassAndField)
{
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
    // Several former names may lead to one current field; they collect in a single entry instead
    // of replacing each other.
    RegisterRenamedField("Camera", "ortho", "orthographic");
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // Looking up through a separate string gives a pointer other than the registered literal's, so
    // the match must be made on the text.
    std::string className = "Camera";
    const FormerFieldNames* names = FindFormerFieldNames(className.c_str(), "orthographic");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(names->count("ortho"), 1u);
    // The field name is registered, but for PhysicsManager, so asking for it under Camera finds
    // nothing.
    EXPECT_EQ(FindFormerFieldNames("Camera", "m_BounceThreshold"), nullptr);
}
