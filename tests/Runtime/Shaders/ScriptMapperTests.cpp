// The name map: legacy names, equally named shaders with and without the engine's hide flags,
// what baked and unbaked shaders find by name while they are parsed, and the stored form with
// its read, type tree and reference remap.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

using namespace Glintmark;

namespace
{
// Answers the identifiers of its table, others unchanged.
class RemapTable : public GenerateIDFunctor
{
public:
    std::map<InstanceID, InstanceID> table;
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags) override
    {
        auto found = table.find(identifier);
        return found != table.end() ? found->second : identifier;
    }
};

class NameMap : public PassTest
{
protected:
    void TearDown() override
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        PassTest::TearDown();
    }
    // A shader of one pass "P", entered under the name with the hide flags.
    Shader* Add(const std::string& name, int hideFlags = 0)
    {
        Shader* shader =
            MakeStoredShader(m_Names, name, "Shader \"" + name + "\" { SubShader { Pass { Name \"P\" } } }");
        shader->SetHideFlags(hideFlags);
        m_Shaders.push_back(shader);
        return shader;
    }
    std::unique_ptr<RuntimeShader> Parse(const std::string& text, bool baked)
    {
        ShaderErrors errors;
        std::unique_ptr<ParserShader> tree;
        return std::unique_ptr<RuntimeShader>(ParseShader(text.data(), text.size(), m_Dependencies, baked, tree,
                                                          errors, kGfxRendererOpenGLES20, nullptr));
    }

    static ScriptMapper* MakeMapper()
    {
        return static_cast<ScriptMapper*>(
            CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    }

    TestShaderNameMap m_Names;
    std::vector<Shader*> m_Shaders;
    ShaderDependencies m_Dependencies;
};
} // namespace

TEST_F(NameMap, OldNamesAreFoundUnderTheirNewNames)
{
    Shader* diffuse = Add("Diffuse");
    Shader* decal = Add(" Decal");
    EXPECT_EQ(m_Names.Mapper().FindShader(" Diffuse"), diffuse);
    EXPECT_EQ(m_Names.Mapper().FindShader(" Decal"), decal) << "a shader of the old name comes first";
    EXPECT_EQ(m_Names.Mapper().FindShader(" Glossy"), nullptr);
    EXPECT_EQ(m_Names.Mapper().FindShader("diffuse"), nullptr);
    EXPECT_STREQ(LegacyShaderName(" VertexLit"), "VertexLit");
    EXPECT_STREQ(LegacyShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"), "Nature/Terrain/Diffuse");
    EXPECT_EQ(LegacyShaderName("VertexLit"), nullptr);
    EXPECT_EQ(LegacyShaderName(nullptr), nullptr);
}

TEST_F(NameMap, OfEquallyNamedShadersTheLastThatIsNotInternalWins)
{
    // The map walks equal names in ascending identifier: run-time identifiers fall, so the
    // shader made first has the higher one and comes last.
    Shader* later = Add("Diffuse");
    Shader* earlier = Add("Diffuse");
    ASSERT_GT(later->GetInstanceID(), earlier->GetInstanceID());
    EXPECT_EQ(m_Names.Mapper().FindShader("Diffuse"), later) << "neither internal: the higher identifier";

    later->SetHideFlags(13);
    EXPECT_EQ(m_Names.Mapper().FindShader("Diffuse"), earlier);
    later->SetHideFlags(0);
    earlier->SetHideFlags(13);
    EXPECT_EQ(m_Names.Mapper().FindShader("Diffuse"), later);
    later->SetHideFlags(13);
    EXPECT_EQ(m_Names.Mapper().FindShader("Diffuse"), earlier) << "an internal one when it comes first";

    // An entry whose shader is gone is skipped.
    m_Shaders.erase(m_Shaders.begin());
    DeleteObject(later);
    EXPECT_EQ(m_Names.Mapper().FindShader("Diffuse"), earlier);
}

TEST_F(NameMap, BakedShadersLookOnlyAmongTheirDependenciesAndOthersRecordWhatTheyFind)
{
    Shader* diffuse = Add("Diffuse");
    ConsoleCapture console;
    const std::string text = R"(Shader "User" { SubShader { UsePass "Diffuse/P" } Fallback "Diffuse" })";
    // Baked without it: not found, even though the map has it.
    std::unique_ptr<RuntimeShader> baked = Parse(text, true);
    EXPECT_EQ(baked, nullptr);
    EXPECT_EQ(console.GetText(), "Shader 'User': fallback shader 'Diffuse' not found\n");
    EXPECT_TRUE(m_Dependencies.empty());

    // Unbaked: found through the map, recorded once for both uses, and once again when parsed
    // again.
    for (int parse = 0; parse < 2; ++parse)
    {
        std::unique_ptr<RuntimeShader> found = Parse(text, false);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetSubShaderCount(), 2);
        ASSERT_EQ(m_Dependencies.size(), 1u);
        EXPECT_EQ(m_Dependencies[0].GetInstanceID(), diffuse->GetInstanceID());
    }

    // Baked with it: found by its declared name, or the new name of an old one.
    console.Clear();
    std::unique_ptr<RuntimeShader> listed =
        Parse(R"(Shader "User" { SubShader { UsePass " Diffuse/P" } Fallback "Diffuse" })", true);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetSubShaderCount(), 2);
    EXPECT_EQ(console.GetText(), "");
    EXPECT_EQ(m_Dependencies.size(), 1u) << "a baked list is not added to";
}

TEST_F(NameMap, TheStoredMapReadsBackKeepsTheFirstOfAnIdentifierAndRemapsItsKeys)
{
    Shader* a = Add("Shared");
    Shader* b = Add("Shared");
    SetPersistentManagerHooks(&kIdentityReferences);
    ScriptMapper& mapper = m_Names.Mapper();
    const ByteBuffer bytes = WriteStream(mapper);

    ScriptMapper* read = MakeMapper();
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetShaderCount(), 2u);
    EXPECT_EQ(read->FindShader("Shared"), a) << "the name map is made again after the read";

    // The same shader twice in a stream: its first name stays.
    ScriptMapper* first = MakeMapper();
    first->AddShader(PPtr<Shader>(a), "First");
    ScriptMapper* second = MakeMapper();
    second->AddShader(PPtr<Shader>(a), "Second");
    ScriptMapper* empty = MakeMapper();
    const ByteBuffer firstBytes = WriteStream(*first);
    const ByteBuffer secondBytes = WriteStream(*second);
    const size_t countAt = WriteStream(*empty).size() - 4;
    ByteBuffer twice;
    twice.assign(firstBytes.begin(), firstBytes.begin() + countAt);
    AppendValue<int32_t>(twice, 2);
    twice.insert(twice.end(), firstBytes.begin() + countAt + 4, firstBytes.end());
    twice.insert(twice.end(), secondBytes.begin() + countAt + 4, secondBytes.end());
    ScriptMapper* readTwice = MakeMapper();
    EXPECT_EQ(ReadStream(*readTwice, twice), twice.size());
    EXPECT_EQ(readTwice->GetShaderCount(), 1u);
    EXPECT_EQ(readTwice->FindShader("First"), a);
    EXPECT_EQ(readTwice->FindShader("Second"), nullptr);
    for (ScriptMapper* made : {first, second, empty, readTwice})
        DeleteObject(made);

    // References remapped: the keys change with them.
    RemapTable remap;
    remap.table[a->GetInstanceID()] = 0;
    ReferenceRemapTransfer transfer(kNoTransferFlags, true);
    transfer.SetGenerateIDFunctor(&remap);
    read->TransferRemapPPtrs(transfer);
    EXPECT_EQ(read->GetShaderCount(), 2u);
    EXPECT_EQ(read->FindShader("Shared"), b);
    SetPersistentManagerHooks(nullptr);
    DeleteObject(read);

    TypeTree tree;
    BuildTypeTreeOfObject(mapper, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "ScriptMapper");
    const TypeTree* shaders = TypeTreeFindFieldByPath(tree, "m_Shaders");
    ASSERT_NE(shaders, nullptr);
    EXPECT_EQ(shaders->m_Type, "NameToObjectMap");
    const TypeTree* pair = TypeTreeFindFieldByPath(tree, "m_Shaders.m_ObjectToName.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    ASSERT_EQ(pair->m_Children.size(), 2u);
    EXPECT_EQ(pair->m_Children.front().m_Type, "PPtr<Shader>");
    EXPECT_EQ(pair->m_Children.back().m_Type, "string");
    EXPECT_TRUE(mapper.SkipInUnusedAssetScan());
}
