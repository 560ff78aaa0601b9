// The graphics settings: the render manager's lifetime through its class hooks, and the
// list of always-included shaders through write and read, in memory and in files; and the
// shared stored forms of float colours and texture references.

#include <gtest/gtest.h>

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/ColorTransfer.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// A file's references while the hooks are installed: file 1, path p is instance 2p; every
// other file is unknown.
class FileReferences
{
public:
    FileReferences() { SetPersistentManagerHooks(&kHooks); }
    ~FileReferences() { SetPersistentManagerHooks(nullptr); }

private:
    static void ToFile(InstanceID identifier, int32_t* file, LocalIdentifierInFile* path)
    {
        const bool stored = identifier > 0 && identifier % 2 == 0;
        *file = stored ? 1 : 0;
        *path = stored ? identifier / 2 : 0;
    }
    static InstanceID FromFile(int32_t file, LocalIdentifierInFile path) { return file == 1 ? 2 * path : 0; }
    static constexpr PersistentManagerHooks kHooks = {
        [](InstanceID, bool) {}, [](InstanceID) -> Object* { return nullptr; },
        [](InstanceID) -> Object* { return nullptr; }, [](InstanceID) { return false; }, ToFile, FromFile};
};

GraphicsSettings* NewSettings()
{
    return static_cast<GraphicsSettings*>(CreateGameManagerFromCode(kClassGraphicsSettings));
}

std::vector<InstanceID> Identifiers(const GraphicsSettings& settings)
{
    std::vector<InstanceID> identifiers;
    for (const ShaderReference& shader : settings.GetAlwaysIncludedShaders())
        identifiers.push_back(shader.GetInstanceID());
    return identifiers;
}

// A value with one colour and one texture reference, as the classes that store them do.
struct ColorAndTexture
{
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    PPtr<Texture> texture;

    static const char* GetTypeString() { return "ColorAndTexture"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferColorRGBAf(transfer, color, "m_Color");
        transfer.Transfer(texture, "m_Texture");
    }
};
} // namespace

TEST(GraphicsSettings, TheRenderManagerLivesFromTheClassInitialisationPassUntilTheClassCleanUp)
{
    // The class-initialisation pass of this program's start made it.
    ASSERT_NE(GetRenderManagerPtr(), nullptr);
    const ClassImplementation* hooks = FindClassImplementation(kClassGraphicsSettings);
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(hooks->cleanup, nullptr);
    hooks->cleanup();
    EXPECT_EQ(GetRenderManagerPtr(), nullptr);
    hooks->initialize();
    ASSERT_NE(GetRenderManagerPtr(), nullptr);
    EXPECT_TRUE(GetRenderManager().GetOnscreenCameras().empty());
    EXPECT_FLOAT_EQ(GetRenderManager().GetWindowRect().width, 128.0f);
    EXPECT_EQ(GetRenderManager().GetCurrentViewPort(), RectInt(0, 0, 128, 128));
}

TEST(GraphicsSettings, AlwaysIncludedShadersKeepTheirOrderAndAnUnresolvableOneStaysNull)
{
    GraphicsSettings* settings = NewSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetAlwaysIncludedShaders().empty());
    settings->SetAlwaysIncludedShaders({ShaderReference::FromInstanceID(40), ShaderReference::FromInstanceID(-12),
                                        ShaderReference::FromInstanceID(6)});
    settings->Reset();
    EXPECT_EQ(Identifiers(*settings), (std::vector<InstanceID>{40, -12, 6})) << "Reset keeps the list";

    // In memory the identifiers travel as they are.
    GraphicsSettings* copy = NewSettings();
    ByteBuffer memory = WriteStream(*settings);
    EXPECT_EQ(ToVector(memory), ToVector(StoredGraphicsSettings({{40, 0}, {-12, 0}, {6, 0}})));
    ReadStream(*copy, memory);
    EXPECT_EQ(Identifiers(*copy), (std::vector<InstanceID>{40, -12, 6}));

    // In a file: the stored shaders by (file, path) in order; the run-time one names nothing.
    LogRecorder log;
    FileReferences files;
    ByteBuffer file = WriteStream(*settings, kTransferSerializedFile);
    EXPECT_EQ(ToVector(file), ToVector(StoredGraphicsSettings({{1, 20}, {0, 0}, {1, 3}})));
    // Read back with an element in a file the reader has no reference to: it stays, as null.
    ByteBuffer damaged = StoredGraphicsSettings({{1, 3}, {7, 9}, {1, 20}, {4, 0}});
    MemoryCacheReader source(damaged);
    BinaryReadTransfer read(kTransferSerializedFile);
    read.SetExternalReferenceCount(1);
    read.GetCachedReader().Begin(source, 0, damaged.size());
    copy->TransferRead(read);
    EXPECT_EQ(read.GetCachedReader().End(), damaged.size());
    EXPECT_EQ(Identifiers(*copy), (std::vector<InstanceID>{6, 0, 40, 0}));
    EXPECT_EQ(log.CountContaining("Object reference to file 7, object 9 is invalid"), 1) << log.Texts();

    TypeTree tree;
    BuildTypeTreeOfObject(*settings, tree, 0);
    EXPECT_EQ(tree.m_Type, "GraphicsSettings");
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* element = TypeTreeFindFieldByPath(tree, "m_AlwaysIncludedShaders.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Shader>");
    DeleteObject(copy);
    DeleteObject(settings);
}

TEST(SharedFieldForms, AColourIsItsFourLittleEndianFloatsAndRoundTripsBitForBit)
{
    ColorAndTexture value;
    value.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    ByteBuffer stored = WriteStream(value);
    ASSERT_GE(stored.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 16),
              (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00,
                                    0x80, 0x3F}));
    ColorAndTexture back;
    ReadStream(back, stored);
    EXPECT_EQ(std::memcmp(&back.color, &value.color, sizeof(ColorRGBAf)), 0);

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.Transfer(value, "Base");
    const TypeTree* color = TypeTreeFindFieldByPath(tree, "m_Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_Type, "ColorRGBA");
    EXPECT_NE(color->m_MetaFlag & kVectorLikeFlag, 0u);
    std::vector<std::string> channels;
    for (const TypeTree& channel : color->m_Children)
    {
        channels.push_back(channel.m_Name.c_str());
        EXPECT_EQ(channel.m_Type, "float");
        EXPECT_EQ(channel.m_ByteSize, 4);
        EXPECT_NE(channel.m_MetaFlag & kHideInEditorMask, 0u);
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"r", "g", "b", "a"}));
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Texture")->m_Type, "PPtr<Texture>");
}

TEST(SharedFieldForms, TextureReferencesAreFilePairsInFilesAndInstanceIdentifiersInMemory)
{
    FileReferences files;
    ColorAndTexture value;
    // A null reference written for a file is (0, 0).
    ByteBuffer stored = WriteStream(value, kTransferSerializedFile);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 16, stored.end()), std::vector<uint8_t>(8, 0));

    // Read from a file, path 0 is no object whatever the file.
    StoredFormBuilder pathZero;
    pathZero.Floats({0, 0, 0, 0}).Reference(1, 0);
    value.texture = PPtr<Texture>::FromInstanceID(44);
    ReadStream(value, pathZero.Bytes(), kTransferSerializedFile);
    EXPECT_TRUE(value.texture.IsNull());
    StoredFormBuilder otherFile;
    otherFile.Floats({0, 0, 0, 0}).Reference(99, 0);
    value.texture = PPtr<Texture>::FromInstanceID(44);
    ReadStream(value, otherFile.Bytes(), kTransferSerializedFile);
    EXPECT_TRUE(value.texture.IsNull());
    StoredFormBuilder stored20;
    stored20.Floats({0, 0, 0, 0}).Reference(1, 20);
    ReadStream(value, stored20.Bytes(), kTransferSerializedFile);
    EXPECT_EQ(value.texture.GetInstanceID(), 40);

    // In memory the identifier stays, also a run-time texture's negative one, and 0 follows.
    value.texture = PPtr<Texture>::FromInstanceID(-24);
    stored = WriteStream(value);
    StoredFormBuilder expected;
    expected.Floats({0, 0, 0, 0}).Int(-24).Int(0);
    EXPECT_EQ(ToVector(stored), ToVector(expected.Bytes()));
    ColorAndTexture back;
    StoredFormBuilder secondWordIgnored;
    secondWordIgnored.Floats({0, 0, 0, 0}).Int(-24).Int(77);
    ReadStream(back, secondWordIgnored.Bytes());
    EXPECT_EQ(back.texture.GetInstanceID(), -24);
}
