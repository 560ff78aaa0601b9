// Named assets: the stored name "m_Name", its bytes, its layout and its storage.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// A named asset that stores nothing else.
class PlainAsset : public NamedObject
{
    // The class takes the identifier of Mesh, so creating an object of kClassMesh in this program
    // makes a PlainAsset. NewAsset's static_cast depends on that.
    ORMEL_DECLARE_OBJECT(Mesh, NamedObject)
public:
    explicit PlainAsset(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}
};
ORMEL_IMPLEMENT_CLASS(PlainAsset, nullptr, nullptr, nullptr);

// Goes through DeleteObject and not a plain delete, because the object was created under a memory
// label and is known to the identifier map.
struct AssetDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
typedef std::unique_ptr<PlainAsset, AssetDeleter> AssetPtr;

AssetPtr NewAsset(MemoryLabel label = kMemBaseObject)
{
    return AssetPtr(static_cast<PlainAsset*>(CreateObjectOfClass(kClassMesh, 0, label, kCreateObjectDefault)));
}
}

TEST(NamedObject, TheNameIsStoredAsALengthItsBytesAndAlignment)
{
    AssetPtr asset = NewAsset();
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->GetName(), "");
    EXPECT_EQ(asset->GetName(), CommonStringTable::Empty());
    asset->SetName("abc");
    // The length 3 takes four bytes, lowest first, then come the three characters and one zero
    // that fills up to a multiple of 4: eight bytes in all.
    EXPECT_EQ(ToVector(WriteStream(*asset)), (std::vector<uint8_t>{0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00}));

    AssetPtr copy = NewAsset(kMemTexture);
    ByteBuffer bytes = WriteStream(*asset);
    // The reader has to consume the padding too, or the next field would start one byte early.
    EXPECT_EQ(ReadStream(*copy, bytes), bytes.size());
    EXPECT_STREQ(copy->GetName(), "abc");

    // An empty stored name is the common table's empty entry, not a copy.
    asset->SetName("");
    // Length 0 is the whole record: no characters, hence no padding. The copy still held "abc", so
    // this also shows the old name being replaced.
    EXPECT_EQ(ReadStream(*copy, WriteStream(*asset)), 4u);
    EXPECT_EQ(copy->GetName(), CommonStringTable::Empty());
}

TEST(NamedObject, SettingTheSameNameKeepsItsStorage)
{
    AssetPtr asset = NewAsset();
    std::string name = "Kart Body";
    asset->SetName(name.c_str());
    const char* stored = asset->GetName();
    EXPECT_NE(stored, name.c_str());
    // The same text from a different buffer: the comparison is by content, not by address. The
    // temporary lives only until the end of this statement, so its pointer must not be kept.
    asset->SetName(std::string(name).c_str());
    EXPECT_EQ(asset->GetName(), stored);
    asset->SetName("Kart Wheel");
    EXPECT_STREQ(asset->GetName(), "Kart Wheel");
    // Null is accepted and means the empty name.
    asset->SetName(nullptr);
    EXPECT_STREQ(asset->GetName(), "");
}

TEST(NamedObject, TheLayoutIsOneHiddenString)
{
    AssetPtr asset = NewAsset();
    TypeTree tree;
    BuildTypeTreeOfObject(*asset, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Name, "Base");
    // The root carries the type "NamedObject", although the object is a PlainAsset created as
    // kClassMesh.
    EXPECT_EQ(tree.m_Type, "NamedObject");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& name = tree.m_Children.front();
    EXPECT_EQ(name.m_Name, "m_Name");
    EXPECT_EQ(name.m_Type, "string");
    // Compared with the mask itself and not with zero, so every bit of the mask has to be set.
    EXPECT_EQ(name.m_MetaFlag & kHideInEditorMask, kHideInEditorMask);
    ASSERT_FALSE(name.m_Children.empty());
    EXPECT_EQ(name.m_Children.front().m_Name, "Array");
    EXPECT_EQ(name.m_Children.front().m_MetaFlag & kHideInEditorMask, kHideInEditorMask);
}
