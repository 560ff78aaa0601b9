// Materials on the recording device with shaders parsed from text: the saved properties and
// their stored record (written through the serialized-file writer and read back), colours
// between the colour spaces, keywords, queues, shader changes, passes with the global
// keywords, the hashes a setter recomputes, renderers' copies and the default material.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDisplayList.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"
#include "tests/common/StoredFormBuilder.h"

using Ormel::Material;

namespace
{
// Parses small shaders from text, makes materials with them and checks that the forms of a
// material's values agree: the saved maps, the live property sheet built from them and the stored
// bytes. Setters reach the live sheet and, for properties the shader declares, the saved maps too;
// loading builds the sheet, and writing produces the record that ReadStoredMaps takes apart. The
// fixture remembers objects by instance ID and deletes them after each test. Colour space, hooks,
// play state and keywords are global, so tests and helpers set them explicitly.
const char kCutoutText[] = R"(Shader "Test/Cutout" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
    }
    SubShader { Tags { "Queue" = "AlphaTest" } Pass { } }
})";
// _SrcBlend feeds the pass's blend state while _Glow feeds nothing, which is the difference the
// state hash test relies on.
const char kBlendText[] = R"(Shader "Test/Blend" {
    Properties { _SrcBlend ("Source", Float) = 1 _Glow ("Glow", Float) = 0 }
    SubShader { Pass { Blend [_SrcBlend] Zero } }
})";
const char kErrorText[] = R"(Shader "Hidden/Error" { SubShader { Pass { Name "MAGENTA" } } })";

// A display list that records nothing, to see whether a material gives its lists back.
class RecordedPass : public GfxDisplayList
{
public:
    void Call() override {}
};

FastPropertyName Name(const char* text)
{
    return FastPropertyName(text);
}

// The player settings in their slot while it lives, asking for the colour space given, with
// the device able to draw in linear space.
class ColorSpaceInSlot
{
public:
    // The capabilities are copied by the initializer before sRGB support is forced on, so the
    // destructor can restore them.
    explicit ColorSpaceInSlot(int colorSpace) : m_Settings(kMemBaseObject), m_Caps(gGraphicsCaps)
    {
        m_Settings.m_ActiveColorSpace = colorSpace;
        gGraphicsCaps.hasSRGBFormats = true;
        SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    }
    ~ColorSpaceInSlot()
    {
        // The slot must not keep pointing at m_Settings, which dies with this object. It is
        // emptied rather than set back to an earlier entry, so two of these must not overlap.
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        gGraphicsCaps = m_Caps;
    }

private:
    PlayerSettings m_Settings;
    GraphicsCaps m_Caps;
};

// The names of a stored map, in stored order, read from a material's bytes at the cursor:
// count, then per entry its name and the value's bytes.
std::vector<std::string> ReadNames(const ByteBuffer& bytes, size_t& at, size_t valueBytes)
{
    // Advances the caller's cursor, so that maps stored one after another can be read by
    // successive calls.
    auto readInt = [&] {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        at += 4;
        return value;
    };
    std::vector<std::string> names;
    const int32_t count = readInt();
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t length = readInt();
        names.emplace_back(reinterpret_cast<const char*>(bytes.data() + at), (size_t)length);
        // Names are padded to a multiple of four: _Cutoff with 7 characters takes 8 bytes, _My1
        // with 4 takes exactly 4.
        at += ((size_t)length + 3) & ~size_t(3);
        // The value is skipped unread, so a wrong valueBytes would make the next length nonsense.
        at += valueBytes;
    }
    return names;
}

struct StoredMaps
{
    std::vector<std::string> texEnvs, floats, colors;
};

// The three maps of a material's stored bytes (name, shader reference, no keywords expected).
StoredMaps ReadStoredMaps(const ByteBuffer& bytes)
{
    size_t at = 0;
    int32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    // Past the name's length and its padded text: Tree gives 4 + 4 = 8, an empty name gives 4.
    at = 4 + (((size_t)length + 3) & ~size_t(3));
    at += 8;      // the shader reference
    int32_t keywords = 0;
    std::memcpy(&keywords, bytes.data() + at, 4);
    // A keyword would take up bytes of its own and shift all that follows, so this reader only
    // handles records without any.
    EXPECT_EQ(keywords, 0);
    at += 4 + 4;  // no keywords, the custom queue
    StoredMaps maps;
    // A texture entry's value is an 8-byte reference and four floats for scale and offset; a float
    // entry has 4 bytes, a colour 16.
    maps.texEnvs = ReadNames(bytes, at, 8 + 16);
    maps.floats = ReadNames(bytes, at, 4);
    maps.colors = ReadNames(bytes, at, 16);
    // Ending exactly at the last byte confirms the value sizes assumed above.
    EXPECT_EQ(at, bytes.size());
    return maps;
}

class MaterialTest : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        // With these hooks a stored reference carries the instance ID itself, so tests can write a
        // shader's ID straight into the bytes.
        SetPersistentManagerHooks(&kIdentityReferences);
    }
    void TearDown() override
    {
        SetPersistentManagerHooks(nullptr);
        // Newest first, so a material goes before the shader it was made from. Looking up by ID
        // skips objects that a test has already deleted or that were kept twice.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DeleteObject(object);
        Shader::DestroyDefaultRuntimeShader();
        // Only tests that installed the error shader have a manager to destroy.
        if (m_PersistentManager)
            DestroyPersistentManager();
        PassTest::TearDown();
    }

    template <class T>
    T* Keep(T* object)
    {
        // Null passes through unrecorded, so a result can be kept first and checked afterwards.
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    Shader* MakeShader(const char* text)
    {
        Shader* shader = Keep(MakeShaderAsset());
        EXPECT_TRUE(shader->SetScript(text));
        return shader;
    }
    Material* NewMaterial() { return Keep(Material::CreateObject()); }
    // The shader is kept too, ahead of the material that uses it.
    Material* Of(const char* text) { return Keep(Material::CreateFromShader(MakeShader(text), 0)); }
    // A material of the stored bytes, loaded as a file's objects are.
    Material* Read(const ByteBuffer& bytes, bool load = true)
    {
        Material* material = Keep(static_cast<Material*>(
            CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
        bool outOfBounds = true;
        EXPECT_EQ(ReadStream(*material, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
        // Without this step the values are read but no property sheet is built, a state that some
        // tests need.
        if (load)
            material->AfterLoad(kAfterLoadFromDisk);
        return material;
    }
    // The built-in error shader, under the built-in resource's identifier.
    Shader* InstallErrorShader()
    {
        new PathNamePersistentManager();
        // Tells TearDown to destroy the manager created above, whose pointer is not held here.
        m_PersistentManager = true;
        // SetUp installed the hooks before this manager existed; they are set again so that they
        // are the ones in force from here on.
        SetPersistentManagerHooks(&kIdentityReferences);
        GetBuiltinResourceManager().RegisterResources();
        // Stays 0 if no resource has the name; the shader would then not be found as the error
        // shader and the check below would fail.
        InstanceID id = 0;
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (resource.name == "Internal-ErrorShader.shader")
                id = resource.instanceID;
        // The shader has to exist under the resource's identifier before LoadDefaultShaders, which
        // looks for it there.
        auto* shader = Keep(static_cast<Shader*>(CreateObjectOfClass(kClassShader, id, kMemBaseObject, kCreateObjectDefault)));
        shader->SetScript(kErrorText);
        Shader::LoadDefaultShaders();
        EXPECT_EQ(Shader::GetErrorShader(), shader);
        return shader;
    }

    std::vector<InstanceID> m_Objects;
    bool m_PersistentManager = false;
};
} // namespace

TEST_F(MaterialTest, TheFirstBuildSavesTheShadersDefaultsButNotTheTexturePlacement)
{
    Material* material = Read(WriteStream(*Of(kCutoutText)), false);
    // Emptied before AfterLoad, so that whatever is saved afterwards comes from the shader's
    // defaults alone.
    material->GetWritableSavedProperties().Clear();
    material->AfterLoad(kAfterLoadFromDisk);

    const OrmelPropertySheet& saved = material->GetSavedProperties();
    ASSERT_EQ(saved.m_TexEnvs.count(Name("_MainTex")), 1u);
    const OrmelTexEnv& mainTex = saved.m_TexEnvs.at(Name("_MainTex"));
    // The default texture name white is not saved as a texture: the reference stays empty.
    EXPECT_EQ(mainTex.texture.GetInstanceID(), 0);
    EXPECT_TRUE(mainTex.scale.x == 1 && mainTex.scale.y == 1 && mainTex.offset.x == 0 && mainTex.offset.y == 0);
    ASSERT_EQ(saved.m_Colors.count(Name("_Color")), 1u);
    const ColorRGBAf& color = saved.m_Colors.at(Name("_Color"));
    EXPECT_TRUE(color.r == 1 && color.g == 1 && color.b == 1 && color.a == 1);
    ASSERT_EQ(saved.m_Floats.count(Name("_Cutoff")), 1u);
    EXPECT_EQ(saved.m_Floats.at(Name("_Cutoff")), 0.5f);
    // The vectors that go with a texture are derived from its placement and size, so saving them
    // as colours would store the same thing twice.
    EXPECT_EQ(saved.m_Colors.count(Name("_MainTex_ST")), 0u);
    EXPECT_EQ(saved.m_Colors.count(Name("_MainTex_TexelSize")), 0u);
    EXPECT_EQ(saved.m_Colors.size() + saved.m_Floats.size() + saved.m_TexEnvs.size(), 3u);
    EXPECT_EQ(material->GetProperties().GetOwner(), material);
}

TEST_F(MaterialTest, EachStoredMapIsWrittenInNameOrderAndTheMapsInTheirOwnOrder)
{
    // Identifiers handed out against name order.
    Material* material = NewMaterial();
    OrmelPropertySheet& saved = material->GetWritableSavedProperties();
    // Creates the names in an order that is not alphabetical; the written maps must not depend on
    // it.
    for (const char* name : {"_MainTex", "_Cutoff", "_Color", "_Zy1", "_My1", "_Ay1"})
        saved.m_Floats[Name(name)] = 1.0f;
    saved.m_Colors[Name("_Zy1")] = ColorRGBAf(1, 0, 0, 1);
    saved.m_Colors[Name("_Ay1")] = ColorRGBAf(0, 1, 0, 1);
    saved.m_TexEnvs[Name("_My1")] = OrmelTexEnv();

    const StoredMaps maps = ReadStoredMaps(WriteStream(*material));
    EXPECT_EQ(maps.texEnvs, (std::vector<std::string>{"_My1"}));
    // Sorted by text: _Color comes before _Cutoff because o precedes u, and _MainTex before _My1
    // because a precedes y.
    EXPECT_EQ(maps.floats, (std::vector<std::string>{"_Ay1", "_Color", "_Cutoff", "_MainTex", "_My1", "_Zy1"}));
    EXPECT_EQ(maps.colors, (std::vector<std::string>{"_Ay1", "_Zy1"}));

    TypeTree tree;
    BuildTypeTreeOfObject(*material, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "Material");
    // The version and the field list describe the stored layout, so a changed, added or reordered
    // field shows up here.
    EXPECT_EQ(tree.m_Version, 3);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.emplace_back(child.m_Name.c_str());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_Shader", "m_ShaderKeywords", "m_CustomRenderQueue",
                                                "m_SavedProperties"}));
    const TypeTree* sheet = TypeTreeFindFieldByPath(tree, "m_SavedProperties");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_Type, "OrmelPropertySheet");
    EXPECT_EQ(sheet->m_Version, 2);
    const TypeTree* key = TypeTreeFindFieldByPath(tree, "m_SavedProperties.m_TexEnvs.Array.data.first.name");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_Type, "string");
    const TypeTree* scale = TypeTreeFindFieldByPath(tree, "m_SavedProperties.m_TexEnvs.Array.data.second.m_Scale");
    ASSERT_NE(scale, nullptr);
    // Masked, because the field may carry other flags as well.
    EXPECT_EQ(scale->m_MetaFlag & kVectorLikeFlag, kVectorLikeFlag);
    const TypeTree* texture = TypeTreeFindFieldByPath(tree, "m_SavedProperties.m_TexEnvs.Array.data.second.m_Texture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Type, "PPtr<Texture>");
    const TypeTree* colour = TypeTreeFindFieldByPath(tree, "m_SavedProperties.m_Colors.Array.data.second");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->m_Type, "ColorRGBA");
}

TEST_F(MaterialTest, StoredValuesTheShaderLacksAreKeptAndWrittenButNotLiveAndTheFirstOfTwoNamesWins)
{
    Shader* shader = MakeShader(kCutoutText);
    StoredFormBuilder stored;
    // The header: name, shader reference, empty keywords and a custom queue of -1, which means
    // none.
    stored.String("Tree").Reference(shader->GetInstanceID(), 0).Int(0).Int(-1);
    stored.Int(0);
    // Three floats between an empty texture map and an empty colour map. _Cutoff comes twice, and
    // the shader does not declare _SquashAmount.
    stored.Int(3).String("_Cutoff").Float(0.25f).String("_SquashAmount").Float(2.0f).String("_Cutoff").Float(0.75f);
    stored.Int(0);
    ByteBuffer bytes;
    bytes.assign(stored.Bytes().begin(), stored.Bytes().end());

    Material* material = Read(bytes);
    EXPECT_STREQ(material->GetName(), "Tree");
    EXPECT_EQ(material->GetShaderPPtr().GetInstanceID(), shader->GetInstanceID());
    EXPECT_EQ(material->GetFloat(Name("_Cutoff")), 0.25f) << "the first of two equal names";
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(Name("_SquashAmount")), 2.0f);
    // The value is saved but absent from the live sheet, which holds what the shader declares.
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_SquashAmount").index), nullptr);
    EXPECT_FALSE(material->HasProperty(Name("_SquashAmount")));
    // The repeated _Cutoff is gone after one read and write, while the undeclared value survives.
    EXPECT_EQ(ReadStoredMaps(WriteStream(*material)).floats, (std::vector<std::string>{"_Cutoff", "_SquashAmount"}));

    // Through the serialized-file writer and reader: the same record comes back.
    SerializedFileWriter writer;
    writer.AddObject(1, *material);
    // Declared before the reader, so the bytes outlive the reader that opens them.
    dynamic_array<uint8_t> file;
    writer.WriteToBuffer(file);
    const uint8_t* block = file.data();
    SerializedFile reader;
    ASSERT_TRUE(reader.OpenFromMemoryBlocks(&block, file.size(), 0, 0));
    Object* object = nullptr;
    reader.ReadObject(1, 0, kCreateObjectDefault, true, &object);
    ASSERT_NE(object, nullptr);
    Material* loaded = Keep(dynamic_pptr_cast<Material>(object));
    ASSERT_NE(loaded, nullptr);
    // Compares the saved values in full, the undeclared _SquashAmount included.
    EXPECT_TRUE(loaded->GetSavedProperties() == material->GetSavedProperties());
    EXPECT_EQ(loaded->GetCustomRenderQueue(), -1);
}

TEST_F(MaterialTest, AMaterialThatNeverBuiltItsSheetWritesTheShadersDefaults)
{
    Shader* shader = MakeShader(kCutoutText);
    StoredFormBuilder stored;
    // The last three zeros are the counts of the three empty maps.
    stored.String("Bare").Reference(shader->GetInstanceID(), 0).Int(0).Int(-1).Int(0).Int(0).Int(0);
    ByteBuffer bytes;
    bytes.assign(stored.Bytes().begin(), stored.Bytes().end());
    Material* bare = Read(bytes, false);
    // AfterLoad was left out, so the names written below can come neither from a sheet nor from
    // the stored maps; they are the shader's declared properties.
    EXPECT_EQ(bare->PeekProperties(), nullptr) << "reading leaves the sheet to loading";
    const StoredMaps maps = ReadStoredMaps(WriteStream(*bare));
    EXPECT_EQ(maps.texEnvs, (std::vector<std::string>{"_MainTex"}));
    EXPECT_EQ(maps.floats, (std::vector<std::string>{"_Cutoff"}));
    EXPECT_EQ(maps.colors, (std::vector<std::string>{"_Color"}));
}

TEST_F(MaterialTest, ColoursAreSavedAsGivenAndLiveInTheActiveColourSpace)
{
    struct Case
    {
        int colorSpace;
        ColorRGBAf given;
        float live;
        float liveAlpha;
    };
    // Colour space 1 is linear. There 0.5 follows the sRGB curve, ((0.5 + 0.055) / 1.055) to the
    // power 2.4 = 0.2140411, while 2.0 lies above 1 and becomes 2 to the power 2.4 = 5.278032. In
    // space 0 the value stays as given.
    const Case cases[] = {
        {1, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), 0.2140411f, 0.5f},
        {1, ColorRGBAf(2.0f, 2.0f, 2.0f, 1.0f), 5.278032f, 1.0f},
        {0, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), 0.5f, 0.5f},
    };
    Material* material = Of(kCutoutText);
    for (const Case& c : cases)
    {
        // Lives for one round only, so the slot is empty again before the next case fills it.
        ColorSpaceInSlot space(c.colorSpace);
        ASSERT_EQ(GetActiveColorSpace(), c.colorSpace);
        material->SetColor(Name("_Color"), c.given);
        // The saved colour is compared exactly, as it never goes through a conversion.
        EXPECT_EQ(material->GetSavedProperties().m_Colors.at(Name("_Color")).r, c.given.r);
        const Vector4f* live = material->GetProperties().FindVector(Name("_Color").index);
        ASSERT_NE(live, nullptr);
        EXPECT_NEAR(live->x, c.live, 1e-4f) << c.given.r;
        EXPECT_NEAR(live->z, c.live, 1e-4f) << c.given.r;
        EXPECT_EQ(live->w, c.liveAlpha) << "alpha is no colour";
        const ColorRGBAf back = material->GetColor(Name("_Color"));
        // Reading converts the live value back, which costs some precision; alpha was not
        // converted and must match exactly.
        EXPECT_NEAR(back.r, c.given.r, 1e-3f);
        EXPECT_EQ(back.a, c.given.a);
    }

    // One component at a time converts alpha too; a float is never converted.
    ColorSpaceInSlot linear(1);
    material->SetColorComponent(Name("_Color"), 3, 0.5f);
    // Component 3 is alpha. Set alone it goes through the curve, 0.5 to 0.2140411, unlike alpha in
    // a whole colour; the saved value is still the 0.5 given.
    EXPECT_NEAR(material->GetProperties().FindVector(Name("_Color").index)->w, 0.2140411f, 1e-5f);
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(Name("_Color")).a, 0.5f);
    material->SetFloat(Name("_Cutoff"), 0.5f);
    EXPECT_EQ(material->GetFloat(Name("_Cutoff")), 0.5f);
    // Saved colours are converted when the sheet is built.
    material->SetColor(Name("_Color"), ColorRGBAf(2.0f, 0.5f, 0.5f, 1.0f));
    // Builds the live sheet anew from the saved values, so the conversion has to be applied once
    // more and must give the same numbers as the setter.
    material->BuildProperties();
    EXPECT_NEAR(material->GetProperties().FindVector(Name("_Color").index)->x, 5.278032f, 1e-3f);
    EXPECT_NEAR(material->GetProperties().FindVector(Name("_Color").index)->y, 0.2140411f, 1e-5f);
}

TEST_F(MaterialTest, KeywordsQueuesAndShaderChanges)
{
    Material* material = Of(kCutoutText);
    material->EnableKeyword("LIGHTMAP_ON");
    material->EnableKeyword("LIGHTMAP_ON");
    // Enabling the same keyword twice keeps one entry, whose bit in the mask is 13.
    ASSERT_EQ(material->GetShaderKeywords().size(), 1u);
    EXPECT_EQ(material->GetShaderKeywordSet().GetMask(), uint64_t(1) << 13);

    EXPECT_EQ(material->GetRenderQueue(), 2450) << "the shader's";
    // 0 is a real custom queue and overrides the shader's; only -1 falls back to it.
    material->SetCustomRenderQueue(0);
    EXPECT_EQ(material->GetRenderQueue(), 0);
    material->SetCustomRenderQueue(-1);
    EXPECT_EQ(material->GetRenderQueue(), 2450);

    // A value for an undeclared property lives in the live sheet alone.
    material->SetFloat(Name("_Undeclared"), 3.0f);
    EXPECT_EQ(material->GetFloat(Name("_Undeclared")), 3.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(Name("_Undeclared")), 0u);
    material->SetFloat(Name("_Cutoff"), 0.125f);
    material->SetShader(MakeShader(kBlendText));
    // The new shader gets a new live sheet. A value that was never saved is lost with the old one,
    // while the saved _Cutoff stays although this shader does not declare it.
    EXPECT_FALSE(material->HasProperty(Name("_Undeclared")));
    EXPECT_TRUE(material->HasProperty(Name("_SrcBlend")));
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.125f) << "kept for another shader";
    // This shader has no Queue tag, so the queue is the default of 2000.
    EXPECT_EQ(material->GetRenderQueue(), 2000);
}

TEST_F(MaterialTest, PassesPutTheGlobalKeywordsBackOnEveryWayOut)
{
    Material* material = Of(kCutoutText);
    material->EnableKeyword("LIGHTMAP_ON");
    // Bit 2 stands for keywords set by others. The material's own is bit 13, so a mask left behind
    // by a pass would be noticed.
    GetGlobalShaderKeywords().SetMask(uint64_t(1) << 2);
    // Pass 0 exists, 5 and -1 do not: the early ways out have to restore the keywords too.
    for (int pass : {0, 5, -1})
    {
        material->SetPass(pass, 0);
        EXPECT_EQ(GetGlobalShaderKeywords().GetMask(), uint64_t(1) << 2) << pass;
    }
    material->SetPass(0, 3);
    // The shader declares no shadow passes, so these two calls also take a path without a matching
    // pass.
    material->SetShadowCasterPass(0);
    material->SetShadowCollectorPass(0);
    material->SetPassWithShader(0, MakeShader(kBlendText), 0);
    EXPECT_EQ(GetGlobalShaderKeywords().GetMask(), uint64_t(1) << 2);
    EXPECT_FALSE(material->GetPropertiesChanged()) << "applying a pass drops the cached lists";
}

TEST_F(MaterialTest, OnlyPropertiesThatFeedAStateRecomputeTheStateHash)
{
    Material* material = Of(kBlendText);
    // The state belongs to the shader's pass, and its list of state objects collects one entry per
    // distinct key that materials ask for.
    const Glintmark::ShaderState& state =
        material->GetShader()->GetRuntimeShader()->GetSubShader(0)->GetPass(0)->GetState();
    const uint32_t key = material->GetStateKey();
    const size_t sets = state.GetStateObjects().size();
    ASSERT_GE(sets, 1u);

    material->SetFloat(Name("_Glow"), 4.0f);
    // _Glow is not used by any state, so neither the key nor the list may change.
    EXPECT_EQ(material->GetStateKey(), key);
    EXPECT_EQ(state.GetStateObjects().size(), sets);

    material->SetFloat(Name("_SrcBlend"), 5.0f);
    EXPECT_NE(material->GetStateKey(), key);
    // The source blend goes from 1 to 5. The new key gets an entry at the end of the list, and the
    // entry for the old key stays.
    EXPECT_EQ(state.GetStateObjects().size(), sets + 1);
    EXPECT_EQ(state.GetStateObjects().back().key, material->GetStateKey());
}

TEST_F(MaterialTest, MaterialsSharingAShaderKeepTheirOwnStatesAcrossAShaderReload)
{
    Shader* shader = MakeShader(kBlendText);
    Material* additive = Keep(Material::CreateFromShader(shader, 0));
    Material* alpha = Keep(Material::CreateFromShader(shader, 0));
    additive->SetFloat(Name("_SrcBlend"), 1.0f);
    alpha->SetFloat(Name("_SrcBlend"), 5.0f);
    // Draws both materials with a cleared log and returns the source blend of each blend state the
    // device received, in drawing order.
    auto drawnSources = [&] {
        Calls().Clear();
        additive->SetPass(0);
        alpha->SetPass(0);
        std::vector<int> sources;
        for (const GfxCall& set : Calls().Calls("SetBlendState"))
            sources.push_back(static_cast<const DeviceBlendState*>(set.Pointer(0))->sourceState.srcBlend);
        return sources;
    };
    EXPECT_EQ(drawnSources(), (std::vector<int>{1, 5}));

    // A recorded pass of the old runtime shader is given back when the shaders are unloaded.
    auto* recorded = new RecordedPass();
    // The test's own reference on top of the one from creation, so the object can still be
    // examined after the material has let go of it.
    recorded->AddRef();
    alpha->GetPassDisplayLists().resize(1);
    // Hands the creation reference over to the material's list, which gives it back on unloading.
    alpha->GetPassDisplayLists()[0].entries.push_back(recorded);
    ReloadGraphicsResources(kReloadShaders);
    // One reference was given back and the test's remains; Release below drops that last one.
    EXPECT_EQ(recorded->GetRefCount(), 1);
    EXPECT_EQ(alpha->GetPassDisplayLists()[0].entries[0], nullptr);
    recorded->Release();

    // The reload replaces the runtime shader and its state objects. If the materials kept outdated
    // keys or shared one state, the two values would not come back as 1 and 5.
    EXPECT_EQ(drawnSources(), (std::vector<int>{1, 5})) << "each material draws its own blend state";
}

TEST_F(MaterialTest, TextureAndMatrixSettersReachTheSavedAndTheLiveValues)
{
    Material* material = Of(kCutoutText);
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    const FastPropertyName main = Name("_MainTex");
    material->SetTexture(main, texture.get());
    material->SetTextureScale(main, 2.0f, 3.0f);
    material->SetTextureOffset(main, 0.25f, 0.5f);
    EXPECT_EQ(material->GetTexture(main), texture.get());
    const OrmelTexEnv& saved = material->GetSavedProperties().m_TexEnvs.at(main);
    EXPECT_EQ(saved.texture.Resolve(), texture.get());
    EXPECT_EQ(std::vector<float>({saved.scale.x, saved.scale.y, saved.offset.x, saved.offset.y}),
              std::vector<float>({2.0f, 3.0f, 0.25f, 0.5f}));
    const TexEnv* live = material->GetProperties().FindTexEnv(main.index);
    ASSERT_NE(live, nullptr);
    // The live sheet holds the device's texture ID, while the saved side holds a reference to the
    // object.
    EXPECT_EQ(live->texture, texture->GetTextureID());
    EXPECT_EQ(live->scaleX, 2.0f);
    EXPECT_EQ(live->scaleY, 3.0f);
    EXPECT_EQ(live->offsetX, 0.25f);
    EXPECT_EQ(live->offsetY, 0.5f);
    EXPECT_EQ(live->matrix.Get(0, 0), 2.0f) << "the texture matrix follows the placement";
    // The offset is in the last column of the matrix, the scale on its diagonal.
    EXPECT_EQ(live->matrix.Get(1, 3), 0.5f);

    Matrix4x4f warp;
    // Sixteen different values, so a transposed or shortened copy would be noticed.
    for (int i = 0; i < 16; ++i)
        warp.m_Data[i] = (float)i;
    material->SetMatrix(Name("_Warp"), warp);
    int count = 0;
    // A matrix lives in the sheet as an array of 16 floats in the order of m_Data. The shader does
    // not declare _Warp, so the live sheet is where to look.
    const float* values = material->GetProperties().GetArray(Name("_Warp"), count);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(std::vector<float>(values, values + 16), std::vector<float>(warp.m_Data, warp.m_Data + 16));

    // A texture destroyed since: the saved reference resolves to nothing.
    texture.reset();
    // The setter stored a reference that is resolved on each request, so a deleted texture gives
    // null and not a stale pointer.
    EXPECT_EQ(material->GetTexture(main), nullptr);
    EXPECT_EQ(material->GetTexture(Name("_Unknown")), nullptr);
}

TEST_F(MaterialTest, ARenderersCopyIsMadeOnceAndReportedOutsidePlay)
{
    Material* shared = Of(kCutoutText);
    shared->SetName("Kart");
    shared->SetColor(Name("_Color"), ColorRGBAf(1, 0, 0, 1));
    shared->EnableKeyword("LIGHTMAP_ON");
    shared->SetCustomRenderQueue(3100);
    // Any object serves as the renderer here, since the calls only need its identity; this one is
    // a plain material.
    Object* renderer = NewMaterial();
    // The play state is global: it is remembered here and put back after each stretch that changes
    // it.
    const bool playing = IsWorldPlaying();
    SetIsWorldPlaying(false);

    LogRecorder log;
    Material* copy = Keep(Material::GetInstantiated(shared, renderer, 0));
    SetIsWorldPlaying(true);
    // The material does not remember copies it has given out. A renderer that passes the shared
    // material again gets another copy, so the caller has to store the first.
    EXPECT_NE(Keep(Material::GetInstantiated(shared, renderer, 0)), copy) << "another copy, quietly in play";
    SetIsWorldPlaying(playing);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, shared);
    // Two copies were made, but only the one outside play is reported.
    ASSERT_EQ(log.GetMessages().size(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Instantiating material due to calling renderer.material during edit mode. This will leak materials into "
              "the scene. You most likely want to use renderer.sharedMaterial instead.");
    // The message is attached to the renderer, not to the material.
    EXPECT_EQ(log.GetMessages()[0].instanceID, renderer->GetInstanceID());
    EXPECT_STREQ(copy->GetName(), "Kart (Instance)");
    EXPECT_EQ(copy->GetHideFlags(), 0);
    // The copy records whom it was made for; this is how a later call recognizes it and returns it
    // unchanged.
    EXPECT_EQ(copy->GetInstantiatedFor(), renderer->GetInstanceID());
    EXPECT_EQ(copy->GetShaderPPtr(), shared->GetShaderPPtr());
    EXPECT_EQ(copy->GetRenderQueue(), 3100);
    EXPECT_EQ(copy->GetShaderKeywordSet().GetMask(), shared->GetShaderKeywordSet().GetMask());
    EXPECT_TRUE(copy->GetSavedProperties() == shared->GetSavedProperties());
    // Sharing the sheet would let a change to the copy show up in the shared material.
    EXPECT_NE(copy->PeekProperties(), shared->PeekProperties());
    EXPECT_EQ(copy->GetProperties().GetOwner(), copy);

    log.Clear();
    EXPECT_EQ(Material::GetInstantiated(copy, renderer, 0), copy) << "already the renderer's";
    EXPECT_EQ(Material::GetInstantiated(shared, nullptr, 0), shared) << "a shared material without a renderer";
    EXPECT_TRUE(log.Empty());
    SetIsWorldPlaying(false);
    // Outside play again, where the copy would be reported if bit 0 did not silence it.
    Material* quiet = Keep(Material::GetInstantiated(shared, renderer, 1));
    SetIsWorldPlaying(playing);
    EXPECT_NE(quiet, copy);
    EXPECT_TRUE(log.Empty()) << "bit 0 of quiet";

    copy->SetColor(Name("_Color"), ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor(Name("_Color")).r, 1.0f) << "the shared material is untouched";
}

TEST_F(MaterialTest, TheDefaultMaterialDrawsWithDiffuseAndComesBackOnceDestroyed)
{
    TestShaderNameMap names;
    Shader* diffuse = MakeShader(kCutoutText);
    // The name map knows the shader as Diffuse although its text calls it Test/Cutout, so the
    // default material has to be finding it through the map.
    names.Add(diffuse, "Diffuse");
    // Not kept for TearDown, since the test deletes it itself.
    Material* first = Material::GetDefaultMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Material::GetDefaultMaterial(), first);
    EXPECT_EQ(first->GetShader(), diffuse);
    EXPECT_EQ(first->GetHideFlags(), 13);
    // The material takes the name from the shader, not the one in the map.
    EXPECT_STREQ(first->GetName(), "Test/Cutout");
    // Read before the deletion, after which the object can no longer be asked.
    const InstanceID gone = first->GetInstanceID();
    DeleteObject(first);
    Material* second = Keep(Material::GetDefaultMaterial());
    ASSERT_NE(second, nullptr);
    // A new object replaces the deleted one, so code must not hold on to the default material's
    // identifier.
    EXPECT_NE(second->GetInstanceID(), gone);
    EXPECT_EQ(second->GetShader(), diffuse);
}

TEST_F(MaterialTest, CopiesAndMaterialsMadeFromOthers)
{
    Material* source = Of(kCutoutText);
    source->SetFloat(Name("_Cutoff"), 0.75f);
    source->EnableKeyword("LIGHTMAP_ON");
    Material* made = Keep(Material::CreateFromMaterial(*source, 13));
    EXPECT_EQ(made->GetHideFlags(), 13);
    EXPECT_EQ(made->GetFloat(Name("_Cutoff")), 0.75f);
    // This differs from a renderer's copy, which does take the keywords along.
    EXPECT_TRUE(made->GetShaderKeywords().empty()) << "keywords are not copied";

    Material* other = Of(kBlendText);
    other->SetFloat(Name("_Glow"), 2.0f);
    other->CopyPropertiesFromMaterial(*source);
    // The copy replaces the saved maps as a whole: the _Glow set just before is gone, and _Cutoff
    // is there although this shader does not declare it.
    EXPECT_TRUE(other->GetSavedProperties() == source->GetSavedProperties());
    EXPECT_EQ(other->GetFloat(Name("_Cutoff")), 0.75f);
    EXPECT_EQ(other->GetProperties().GetOwner(), other);
    EXPECT_NE(other->GetShader(), source->GetShader()) << "the shader stays";

    // Setting floats after the copy reaches the copied saved values and sheet, not the source's.
    other->SetFloat(Name("_Cutoff"), 0.5f);
    other->SetFloat(Name("_Cutoff"), 0.25f);
    EXPECT_EQ(other->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.25f);
    EXPECT_EQ(other->GetFloat(Name("_Cutoff")), 0.25f);
    EXPECT_EQ(source->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.75f);
    EXPECT_EQ(source->GetFloat(Name("_Cutoff")), 0.75f);
    // The source stands in for the renderer and the last argument keeps the call quiet; the copy's
    // values must be just as independent.
    Material* copy = Keep(Material::GetInstantiated(other, source, 1));
    copy->SetFloat(Name("_Cutoff"), 0.125f);
    EXPECT_EQ(copy->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.125f);
    EXPECT_EQ(other->GetSavedProperties().m_Floats.at(Name("_Cutoff")), 0.25f);
    EXPECT_EQ(other->GetFloat(Name("_Cutoff")), 0.25f);
}

TEST_F(MaterialTest, AMaterialOfTextThatDoesNotParseLogsTheErrorsOnceBeforeTheDefaultShader)
{
    // Comes before the recorder, so that messages from this set-up are not counted below, and
    // before the material, which needs a shader to fall back on.
    InstallErrorShader();
    LogRecorder log;
    Material* material = Keep(Material::CreateFromShaderSource("Shader \"Bad\" {\n SubShader { Pass { Cull Sideways } }\n}", 0));
    ASSERT_NE(material, nullptr);
    // The call made the shader itself, so the test has to hand it to the fixture for deletion.
    Keep(material->GetShader());
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    // A reverse search limited to position 0 returns 0 only if the message begins with this text.
    EXPECT_EQ(log.GetMessages()[0].text.rfind("Shader error in 'Bad': Parse error: ", 0), 0u) << log.Texts();
    EXPECT_NE(log.GetMessages()[0].text.find(" at line 2"), std::string::npos) << log.Texts();
    EXPECT_FALSE(material->GetShader()->IsSupported());
}

// Last: the built-in resources stay registered, and later look-ups of the error shader report it.
TEST_F(MaterialTest, WithoutAShaderTheSheetStaysAndTheErrorShaderAnswers)
{
    Shader* error = InstallErrorShader();
    Material* material = Of(kCutoutText);
    const Glintmark::PropertySheet* sheet = &material->GetProperties();
    material->SetShader(nullptr);
    EXPECT_EQ(material->GetShaderPPtr().GetInstanceID(), 0);
    // The stored reference is empty, yet callers still get a shader to draw with.
    EXPECT_EQ(material->GetShader(), error);
    // Removing the shader does not rebuild the sheet: the same object stays in place, so pointers
    // to it remain valid.
    EXPECT_EQ(material->PeekProperties(), sheet);
    // Counted on the error shader, which has a single pass.
    EXPECT_EQ(material->GetPassCount(), 1);
}
