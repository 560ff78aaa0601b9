// The text mesh over fixed glyph quads (every character 8 x 10 layout units, 1 right of and 2
// below the pen, advancing 10; lines 16 apart; pixel scale 0.1): rebuilds only on real changes,
// placement by anchor, alignment, pixel scale and character size with y turned upwards, the mesh
// handed to a mesh renderer (also one added later), nothing built on an inactive game object,
// the stored record, and texts longer than a layout holds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
class TextMeshTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (InstanceID made : m_Made)
            if (Object* object = FindObjectByInstanceID(made))
                DestroyObjectHighLevel(object);
        TextLayoutCache::Clear();
    }
    // A text mesh requires a mesh renderer, which adding one brings along; withRenderer false
    // puts the text mesh on its own, as an older scene may hold it.
    TextMesh* Make(bool active, bool withRenderer)
    {
        if (withRenderer)
        {
            Ormel::GameObject* gameObject =
                CreateGameObjectWithComponentsAndFlags("text", active, 0, "Transform", "TextMesh", nullptr);
            m_Made.push_back(gameObject->GetInstanceID());
            return gameObject->QueryComponent<TextMesh>();
        }
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("text", active, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        auto* text = static_cast<TextMesh*>(CreateObjectOfClass(kClassTextMesh, 0, kMemBaseObject, kCreateObjectDefault));
        text->Reset();
        gameObject->AddComponentInternal(text);
        return text;
    }
    // The record with the value put at its distance from the record's end.
    template <class T>
    static void Put(ByteBuffer& bytes, size_t fromEnd, T value)
    {
        std::memcpy(&bytes[bytes.size() - fromEnd], &value, sizeof(value));
    }
    // Reads the record back into the text mesh as a load does.
    static void Load(TextMesh& text, const ByteBuffer& bytes)
    {
        EXPECT_EQ(ReadStream(text, bytes), bytes.size());
        text.AfterLoad(kAfterLoadFromDisk);
    }
    static std::vector<Vector3f> Positions(const Mesh& mesh)
    {
        std::vector<Vector3f> positions(mesh.GetVertexCount());
        if (!positions.empty())
            mesh.GetVertices(positions.data());
        return positions;
    }

    // Where the last fields lie, counted from the record's end.
    static const size_t kAnchorFromEnd = 32, kAlignmentFromEnd = 30, kCharacterSizeFromEnd = 40;

    FixedGlyphFonts fonts;
    std::vector<InstanceID> m_Made;
};

TEST_F(TextMeshTest, OnlyRealChangesLayTheTextOutAgain)
{
    TextMesh* text = Make(true, true);
    // Added to an active game object, it laid out its empty text. A layout asks for a space,
    // then its text.
    const size_t added = fonts.requests.size() / 2;
    struct Step
    {
        const char* text;
        float characterSize;
        size_t layouts;
    // A new character size places the cached layout again without laying it out.
    } steps[] = {{"Hi", 1.0f, 1}, {"Hi", 1.0f, 1}, {"Ho", 1.0f, 2}, {"Ho", 2.0f, 2}, {"Ho", 2.0f, 2}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(::testing::Message() << step.text << " " << step.characterSize);
        text->SetText(step.text);
        text->SetCharacterSize(step.characterSize);
        EXPECT_EQ(fonts.requests.size() / 2 - added, step.layouts);
    }
    ASSERT_NE(text->PeekMesh(), nullptr);
    // Two glyphs and the closing line end, at character size 2.
    EXPECT_EQ(text->PeekMesh()->GetVertexCount(), 12u);
    EXPECT_NEAR(Positions(*text->PeekMesh())[0].x, 0.2f, 1e-5f);
    EXPECT_EQ(text->PeekMesh()->GetHideFlags(), 13);
    EXPECT_EQ(text->GetGameObject()->QueryComponent<MeshRenderer>()->GetSharedMesh(),
              text->PeekMesh()->GetInstanceID());
}

TEST_F(TextMeshTest, GlyphsArePlacedByAnchorAlignmentAndScaleWithYUp)
{
    // One character "A": a block 10 wide and 16 high; its quad spans x 1 to 9 and y 2 to 12 of
    // a left-aligned layout (y down).
    struct Case
    {
        int16_t anchor, alignment;
        float characterSize;
        float left, right, top, bottom;
    } cases[] = {
        {0, 0, 1.0f, 0.1f, 0.9f, -0.2f, -1.2f},
        // Centred lines sit 5 left of 0; the text mesh moves them 5 right of the aligned position.
        {0, 1, 1.0f, 0.1f, 0.9f, -0.2f, -1.2f},
        {0, 2, 1.0f, 0.1f, 0.9f, -0.2f, -1.2f},
        // The middle of a rectangle 10 wide to the left and 32 high: (-5, 8).
        {4, 1, 1.0f, -0.4f, 0.4f, 0.6f, -0.4f},
        // Its lower right corner: (-10, 16).
        {8, 2, 1.0f, -0.9f, -0.1f, 1.4f, 0.4f},
        // Character size 2 with pixel scale 0.1: 0.2 units a layout unit.
        {0, 0, 2.0f, 0.2f, 1.8f, -0.4f, -2.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor << ", alignment " << c.alignment << ", size "
                                          << c.characterSize);
        TextMesh* text = Make(true, false);
        text->SetText("A");
        ByteBuffer bytes = WriteStream(*text);
        Put(bytes, kAnchorFromEnd, c.anchor);
        Put(bytes, kAlignmentFromEnd, c.alignment);
        Put(bytes, kCharacterSizeFromEnd, c.characterSize);
        Load(*text, bytes);
        EXPECT_EQ(text->GetAnchor(), c.anchor);
        EXPECT_EQ(text->GetAlignment(), c.alignment);
        const std::vector<Vector3f> quad = Positions(*text->PeekMesh());
        // The glyph and the closing line end, which draws nothing.
        ASSERT_EQ(quad.size(), 8u);
        // Top-left, top-right, bottom-right, bottom-left.
        EXPECT_NEAR(quad[0].x, c.left, 1e-5f);
        EXPECT_NEAR(quad[1].x, c.right, 1e-5f);
        EXPECT_NEAR(quad[0].y, c.top, 1e-5f);
        EXPECT_NEAR(quad[2].y, c.bottom, 1e-5f);
        EXPECT_EQ(quad[0].z, 0.0f);
        const AABB& bounds = text->PeekMesh()->GetBounds();
        EXPECT_NEAR(bounds.GetMin().x, c.left, 1e-5f);
        EXPECT_NEAR(bounds.GetMax().y, c.top, 1e-5f);
    }
}

TEST_F(TextMeshTest, ARendererAddedLaterTakesTheMeshAndInactiveLoadsBuildNothing)
{
    TextMesh* text = Make(true, false);
    text->SetText("late");
    ASSERT_NE(text->PeekMesh(), nullptr) << "built without a renderer";
    std::string error;
    auto* renderer =
        static_cast<MeshRenderer*>(AddComponentByClassName(*text->GetGameObject(), "MeshRenderer", error));
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_EQ(renderer->GetSharedMesh(), text->PeekMesh()->GetInstanceID());

    const ByteBuffer bytes = WriteStream(*text);
    for (bool active : {true, false})
    {
        SCOPED_TRACE(active);
        TextMesh* loaded = Make(active, true);
        ByteBuffer own = WriteStream(*loaded);
        // The text of the first one (its game object's reference stays this one's).
        ByteBuffer record;
        record.assign(own.begin(), own.begin() + 8);
        record.insert(record.end(), bytes.begin() + 8, bytes.end());
        Load(*loaded, record);
        EXPECT_EQ(loaded->GetText(), "late");
        EXPECT_EQ(loaded->PeekMesh() != nullptr, active);
        if (active)
        {
            EXPECT_EQ(loaded->GetGameObject()->QueryComponent<MeshRenderer>()->GetSharedMesh(),
                      loaded->PeekMesh()->GetInstanceID());
        }
    }

    // The mesh goes with its text mesh.
    const InstanceID mesh = text->PeekMesh()->GetInstanceID();
    DestroyObjectHighLevel(text);
    EXPECT_EQ(FindObjectByInstanceID(mesh), nullptr);
}

TEST_F(TextMeshTest, TheStoredRecordIsVersionThreeInItsFieldOrder)
{
    TextMesh* text = Make(true, false);
    text->SetText("abcde");
    const ByteBuffer bytes = WriteStream(*text);
    // The game object, the text (4 + 5, padded to 12), five floats and ints, two shorts, the
    // flag padded to 4, the font reference and the colour.
    EXPECT_EQ(bytes.size(), 8u + 12 + 4 * 3 + 2 * 2 + 4 * 3 + 4 + 8 + 4);
    uint32_t color;
    std::memcpy(&color, &bytes[bytes.size() - 4], sizeof(color));
    EXPECT_EQ(color, 0xFFFFFFFFu);
    EXPECT_EQ(bytes[bytes.size() - 16], 1) << "rich text on";

    TypeTree tree;
    BuildTypeTreeOfObject(*text, tree, 0);
    EXPECT_EQ(tree.m_Version, 3);
    const char* const names[] = {"m_GameObject", "m_Text",      "m_OffsetZ",  "m_CharacterSize", "m_LineSpacing",
                                 "m_Anchor",     "m_Alignment", "m_TabSize",  "m_FontSize",      "m_FontStyle",
                                 "m_RichText",   "m_Font",      "m_Color"};
    const char* const types[] = {"PPtr<GameObject>", "string", "float", "float", "float", "SInt16", "SInt16",
                                 "float",            "int",    "int",   "bool",  "PPtr<Font>", "ColorRGBA"};
    ASSERT_EQ(tree.m_Children.size(), std::size(names));
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(child.m_Name, names[i]) << i;
        EXPECT_EQ(child.m_Type, types[i]) << i;
        ++i;
    }
}

TEST_F(TextMeshTest, TextsLongerThanALayoutHoldsShowTheirFirstCharacters)
{
    TextMesh* text = Make(true, false);
    LogRecorder log;
    // 16-bit indices: the first 16382 characters are laid out, the rest dropped silently.
    text->SetText(std::string(16384, 'x'));
    EXPECT_EQ(log.Texts(), "");
    EXPECT_EQ(text->PeekMesh()->GetVertexCount(), 16383u * 4);
    EXPECT_EQ(text->PeekMesh()->GetTotalIndexCount(), 16382u * 6);
    text->SetText(std::string(16381, 'x'));
    EXPECT_EQ(text->PeekMesh()->GetVertexCount(), 16382u * 4);
    text->SetText("");
    EXPECT_EQ(text->PeekMesh()->GetVertexCount(), 0u);
}

// A text of as many vertices as the last one is written over the mesh instead of emptying it:
// whatever came before, the mesh reads exactly as the mesh of a text mesh given only the last
// text; something else written into the mesh (here normals) is gone as after any other change.
TEST_F(TextMeshTest, ARewrittenMeshReadsAsOneBuiltForItsLastTextAlone)
{
    struct Case
    {
        std::vector<std::string> texts;
        bool addNormals;
    } cases[] = {
        {{"1/8", "2/8"}, false},
        {{"1/8", "12/8", "3/8"}, false},
        {{"a b", "c\nd", "ef"}, false},
        {{"Hi", "Ho"}, true},
    };
    auto triangles = [](const Mesh& mesh) {
        std::vector<std::vector<uint32_t>> lists;
        for (size_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        {
            dynamic_array<uint32_t> list(kMemTempAlloc);
            mesh.GetTriangles(list, s);
            lists.emplace_back(list.begin(), list.end());
        }
        return lists;
    };
    auto colors = [](const Mesh& mesh) {
        std::vector<ColorRGBA32> values(mesh.GetVertexCount());
        if (!values.empty())
            mesh.GetColors32(values.data());
        std::vector<uint32_t> words;
        for (const ColorRGBA32& c : values)
            words.push_back((uint32_t)c.r | (uint32_t)c.g << 8 | (uint32_t)c.b << 16 | (uint32_t)c.a << 24);
        return words;
    };
    auto uvs = [](const Mesh& mesh) {
        std::vector<Vector2f> values(mesh.GetVertexCount());
        if (!values.empty())
            mesh.GetUV(0, values.data());
        std::vector<float> flat;
        for (const Vector2f& uv : values)
            flat.insert(flat.end(), {uv.x, uv.y});
        return flat;
    };
    auto flat = [](const std::vector<Vector3f>& points) {
        std::vector<float> values;
        for (const Vector3f& p : points)
            values.insert(values.end(), {p.x, p.y, p.z});
        return values;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.texts.front() << " .. " << c.texts.back());
        TextMesh* reused = Make(true, true);
        for (size_t i = 0; i < c.texts.size(); ++i)
        {
            if (c.addNormals && i + 1 == c.texts.size())
            {
                Mesh& mesh = *reused->PeekMesh();
                std::vector<Vector3f> normals(mesh.GetVertexCount(), Vector3f(0, 0, 1));
                mesh.SetNormals(normals.data(), (uint32_t)normals.size());
                ASSERT_NE(mesh.GetAvailableChannels() & (1u << kShaderChannelNormal), 0u);
            }
            reused->SetText(c.texts[i]);
        }
        TextMesh* fresh = Make(true, true);
        fresh->SetText(c.texts.back());
        const Mesh& a = *reused->PeekMesh();
        const Mesh& b = *fresh->PeekMesh();
        EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels());
        ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
        EXPECT_EQ(flat(Positions(a)), flat(Positions(b)));
        EXPECT_EQ(colors(a), colors(b));
        EXPECT_EQ(uvs(a), uvs(b));
        EXPECT_EQ(triangles(a), triangles(b));
        ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
        for (size_t s = 0; s < a.GetSubMeshCount(); ++s)
        {
            const SubMesh& x = a.GetSubMeshes()[s];
            const SubMesh& y = b.GetSubMeshes()[s];
            EXPECT_EQ(x.firstByte, y.firstByte);
            EXPECT_EQ(x.indexCount, y.indexCount);
            EXPECT_EQ(x.firstVertex, y.firstVertex);
            EXPECT_EQ(x.vertexCount, y.vertexCount);
            EXPECT_EQ(flat({x.localAABB.m_Center}), flat({y.localAABB.m_Center}));
            EXPECT_EQ(flat({x.localAABB.m_Extent}), flat({y.localAABB.m_Extent}));
        }
        EXPECT_EQ(a.GetIndexBuffer().size(), b.GetIndexBuffer().size());
        EXPECT_EQ(flat({a.GetBounds().m_Center}), flat({b.GetBounds().m_Center}));
        EXPECT_EQ(flat({a.GetBounds().m_Extent}), flat({b.GetBounds().m_Extent}));
    }
}
} // namespace
