// The stored form of a transform: the fields in order, the ten floats without gaps, the
// hierarchy links left out on request, and loaded values that are not finite repaired.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Core/Transfer/GenerateIDFunctor.h"
#include "Runtime/Core/Transfer/ReferenceRemapTransfer.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

using Ormel::GameObject;

namespace
{
// Only direct children are searched, and the first match is returned. The pointer leads into the
// given tree and is valid as long as that tree is unchanged; an unknown name gives null.
const TypeTree* Field(const TypeTree& tree, const char* name)
{
    for (const TypeTree& child : tree.m_Children)
        if (std::strcmp(child.m_Name.c_str(), name) == 0)
            return &child;
    return nullptr;
}

// Copying the bytes avoids reading a float through a pointer that may not be aligned for one.
// There is no range check: four bytes must exist at the offset.
float FloatAt(const ByteBuffer& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

void PutFloat(ByteBuffer& bytes, size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// The transform is created on its own, without a game object, so DestroyHierarchy can't clean it
// up. The caller has to pass it to DeleteObject.
Transform* NewTransform()
{
    return static_cast<Transform*>(CreateObjectOfClass(kClassTransform, 0, kMemBaseObject, kCreateObjectDefault));
}
}

TEST(TransformTransfer, TypeTreeListsTheFieldsInOrder)
{
    GameObject* gameObject = MakeGameObject("stored");
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    gameObject->GetTransform()->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "Transform");
    std::vector<std::string> order;
    for (const TypeTree& child : tree.m_Children)
        order.push_back(child.m_Name.c_str());
    // The order matters because it is also the order of the bytes in the stream: the rotation
    // comes before the position.
    EXPECT_EQ(order, (std::vector<std::string>{"m_GameObject", "m_LocalRotation", "m_LocalPosition", "m_LocalScale",
                                               "m_Children", "m_Father"}));
    ASSERT_NE(Field(tree, "m_LocalRotation"), nullptr);
    EXPECT_EQ(Field(tree, "m_LocalRotation")->m_Type, "Quaternionf");
    // Masking and comparing with the same value demands that both bits are set and ignores the
    // rest.
    EXPECT_EQ(Field(tree, "m_LocalRotation")->m_MetaFlag & 0x200800u, 0x200800u);
    EXPECT_EQ(Field(tree, "m_LocalPosition")->m_Type, "Vector3f");
    EXPECT_EQ(Field(tree, "m_LocalScale")->m_MetaFlag & 0x200800u, 0x200800u);
    EXPECT_EQ(Field(tree, "m_Children")->m_Type, "vector");
    // The mask drops bits 12 to 15 before the comparison. The children and the father then differ
    // in one bit, 0x40.
    EXPECT_EQ(Field(tree, "m_Children")->m_MetaFlag & 0xFFFF0FFFu, 0x10041u);
    EXPECT_EQ(Field(tree, "m_Father")->m_Type, "PPtr<Transform>");
    EXPECT_EQ(Field(tree, "m_Father")->m_MetaFlag & 0xFFFF0FFFu, 0x10001u);

    TypeTree without;
    // The flag removes the game object reference as well as the children and the father, which
    // leaves just the plain values.
    TypeTreeBuilder withoutLinks(without, kTransferIgnoreHierarchyLinks);
    gameObject->GetTransform()->TransferTypeTree(withoutLinks);
    std::vector<std::string> kept;
    for (const TypeTree& child : without.m_Children)
        kept.push_back(child.m_Name.c_str());
    EXPECT_EQ(kept, (std::vector<std::string>{"m_LocalRotation", "m_LocalPosition", "m_LocalScale"}));
    DestroyHierarchy(gameObject);
}

TEST(TransformTransfer, WrittenAndReadBack)
{
    GameObject* parent = MakeGameObject("storedParent");
    GameObject* gameObject = MakeGameObject("storedChild");
    GameObject* child = MakeGameObject("storedGrandchild");
    Parent(gameObject, parent);
    Parent(child, gameObject);
    Transform* transform = gameObject->GetTransform();
    transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    transform->SetLocalScale(Vector3f(4.0f, 5.0f, 6.0f));
    const Quaternionf rotation = transform->GetLocalRotation();

    ByteBuffer bytes = WriteStream(*transform);
    // m_GameObject (8), ten floats (40), one child (4 + 8), the father (8).
    ASSERT_EQ(bytes.size(), 8u + 40u + 12u + 8u);
    // The rotation starts after the 8 bytes of the game object, so its w is 12 bytes further on.
    // The position follows at 8 + 16 and the scale at 8 + 28. A gap between the fields would shift
    // these reads.
    EXPECT_EQ(FloatAt(bytes, 8 + 12), rotation.w);
    EXPECT_EQ(FloatAt(bytes, 8 + 16), 1.0f);
    EXPECT_EQ(FloatAt(bytes, 8 + 24), 3.0f);
    EXPECT_EQ(FloatAt(bytes, 8 + 28), 4.0f);
    EXPECT_EQ(FloatAt(bytes, 8 + 36), 6.0f);

    Transform* copy = NewTransform();
    // The flag starts as true, so the check below also proves that the read sets it to false.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*copy, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(copy->GetLocalPosition().y, 2.0f);
    EXPECT_EQ(copy->GetLocalScale().z, 6.0f);
    // The scale kind is not one of the stored fields, so it has to be worked out again from the
    // loaded scale (4, 5, 6).
    EXPECT_EQ(copy->GetScaleKind(), kNonUniformScaleTransform);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_EQ(copy->GetChildrenInternal()[0].GetInstanceID(), child->GetTransform()->GetInstanceID());
    EXPECT_EQ(copy->GetFatherInternal().GetInstanceID(), parent->GetTransform()->GetInstanceID());

    ByteBuffer valuesOnly = WriteStream(*transform, kTransferIgnoreHierarchyLinks);
    EXPECT_EQ(valuesOnly.size(), 40u);
    // The copy names a child and a father that belong to the original transform. Both links are
    // dropped before the copy is deleted, and those relatives stay for DestroyHierarchy below.
    copy->GetChildrenInternal().clear();
    copy->GetFatherInternal() = LazyObjectPtr<Transform>();
    DeleteObject(copy);
    DestroyHierarchy(parent);
}

TEST(TransformTransfer, LoadedValuesThatAreNotFiniteAreRepaired)
{
    GameObject* gameObject = MakeGameObject("storedNaN");
    ByteBuffer bytes = WriteStream(*gameObject->GetTransform(), kTransferIgnoreHierarchyLinks);
    ASSERT_EQ(bytes.size(), 40u);
    // Without the links the rotation starts at offset 0, so these writes hit rotation x, y and w,
    // then position x at 16 and scale x at 28.
    PutFloat(bytes, 0, std::numeric_limits<float>::quiet_NaN());
    PutFloat(bytes, 4, 3.0f);
    PutFloat(bytes, 12, 4.0f);
    PutFloat(bytes, 16, std::numeric_limits<float>::infinity());
    PutFloat(bytes, 28, std::numeric_limits<float>::quiet_NaN());

    Transform* transform = gameObject->GetTransform();
    ReadStream(*transform, bytes, kTransferIgnoreHierarchyLinks);
    transform->CheckConsistency();
    // A bad position or scale component becomes 0, not 1, and its neighbours keep their values.
    // The scale (0, 1, 1) then counts as non-uniform.
    EXPECT_EQ(transform->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(transform->GetLocalScale().x, 0.0f);
    EXPECT_EQ(transform->GetLocalScale().y, 1.0f);
    EXPECT_EQ(transform->GetLocalScale().z, 1.0f);
    EXPECT_EQ(transform->GetScaleKind(), kNonUniformScaleTransform);
    // (NaN, 3, 0, 4) becomes (0, 3, 0, 4) and is renormalised to (0, 0.6, 0, 0.8).
    EXPECT_EQ(transform->GetLocalRotation().x, 0.0f);
    EXPECT_NEAR(transform->GetLocalRotation().y, 0.6f, 1e-6f);
    EXPECT_NEAR(transform->GetLocalRotation().w, 0.8f, 1e-6f);

    // A stream cut short reads as out of bounds, not past its end.
    ByteBuffer shortBytes = bytes;
    // Ten bytes hold two whole floats and half of the third, so the stream ends in the middle of
    // the rotation.
    shortBytes.resize(10);
    bool outOfBounds = false;
    ReadStream(*transform, shortBytes, kTransferIgnoreHierarchyLinks, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    DestroyHierarchy(gameObject);
}

namespace
{
// Records every reference it is handed and gives each back unchanged.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override
    {
        // The flags are stored without bits 12 to 15, as in the type tree test, so the expected
        // lists can use the same numbers. Returning the identifier unchanged leaves the hierarchy
        // intact while it is being walked.
        seen.push_back({identifier, metaFlags & 0xFFFF0FFFu});
        return identifier;
    }
    std::vector<std::pair<InstanceID, TransferMetaFlags>> seen;
};
}

TEST(TransformTransfer, ReferencesAreRemappedInOrderWithTheirFlags)
{
    GameObject* parent = MakeGameObject("remapParent");
    GameObject* gameObject = MakeGameObject("remapMiddle");
    GameObject* first = MakeGameObject("remapFirst");
    GameObject* second = MakeGameObject("remapSecond");
    Parent(gameObject, parent);
    Parent(first, gameObject);
    Parent(second, gameObject);

    RecordingFunctor functor;
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    gameObject->GetTransform()->TransferRemapPPtrs(remap);
    // The game object comes first, then the children in sibling order, then the father, which
    // matches the order of the stored fields. Each child is reported separately with the flags of
    // the whole list.
    std::vector<std::pair<InstanceID, TransferMetaFlags>> expected = {
        {gameObject->GetInstanceID(), 0x10041u},
        {first->GetTransform()->GetInstanceID(), 0x10041u},
        {second->GetTransform()->GetInstanceID(), 0x10041u},
        {parent->GetTransform()->GetInstanceID(), 0x10001u}};
    EXPECT_EQ(functor.seen, expected);
    EXPECT_EQ(gameObject->GetTransform()->GetChild(1), second->GetTransform());

    // With the links ignored not even the game object is reported, just as it is missing from the
    // 40-byte stream.
    RecordingFunctor skipped;
    ReferenceRemapTransfer withoutLinks(kTransferIgnoreHierarchyLinks, true);
    withoutLinks.SetGenerateIDFunctor(&skipped);
    gameObject->GetTransform()->TransferRemapPPtrs(withoutLinks);
    EXPECT_TRUE(skipped.seen.empty());
    DestroyHierarchy(parent);
}
