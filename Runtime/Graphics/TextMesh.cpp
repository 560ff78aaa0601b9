#include "Runtime/Graphics/TextMesh.h"

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Containers/ScratchArray.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// Engine-made and never saved: hidden, not saved, not editable.
const int kGeneratedMeshHideFlags = 13;

MeshRenderer* ExactMeshRenderer(Ormel::GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(kClassMeshRenderer));
}

// The channels a text mesh writes: positions, colours and the glyphs' uv.
const uint32_t kTextMeshChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// The mesh as a text mesh's last write left it, of count vertices and nothing a clear would
// also have to empty (blend shapes, a skin, compressed streams).
bool RewritesInPlace(const Mesh& mesh, uint32_t count)
{
    const BlendShapeData& shapes = mesh.GetBlendShapeData();
    return count != 0 && mesh.GetVertexCount() == count && mesh.GetAvailableChannels() == kTextMeshChannels &&
           mesh.GetStreamCompression() == 0 && mesh.GetSkin().empty() && shapes.vertices.empty() &&
           shapes.shapes.empty() && shapes.channels.empty() && shapes.fullWeights.empty();
}
} // namespace

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_OffsetZ(0.0f), m_Alignment(0), m_Anchor(0), m_CharacterSize(1.0f),
      m_LineSpacing(1.0f), m_TabSize(4.0f), m_FontSize(0), m_FontStyle(0), m_Color(255, 255, 255, 255),
      m_RichText(true), m_Mesh(nullptr)
{
}

TextMesh::~TextMesh()
{
    if (m_Mesh != nullptr)
        DeleteObject(m_Mesh);
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Alignment = 0;
    m_Anchor = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    AssignMeshToRenderer();
    ApplyToMesh();
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(InstanceID font)
{
    if (font == m_Font.reference.GetInstanceID())
        return;
    m_Font.reference.SetInstanceID(font);
    ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    if (size == m_CharacterSize)
        return;
    m_CharacterSize = size;
    ApplyToMesh();
}

void TextMesh::SetAnchor(int anchor)
{
    if (anchor == m_Anchor)
        return;
    m_Anchor = (int16_t)anchor;
    ApplyToMesh();
}

void TextMesh::SetAlignment(int alignment)
{
    if (alignment == m_Alignment)
        return;
    m_Alignment = (int16_t)alignment;
    ApplyToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    if (color.r == m_Color.r && color.g == m_Color.g && color.b == m_Color.b && color.a == m_Color.a)
        return;
    m_Color = color;
    ApplyToMesh();
}

void TextMesh::SetRichText(bool richText)
{
    if (richText == m_RichText)
        return;
    m_RichText = richText;
    ApplyToMesh();
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->Reset();
        m_Mesh->AfterLoad(kAfterLoadInstantiate);
        m_Mesh->SetHideFlags(kGeneratedMeshHideFlags);
    }
    return m_Mesh;
}

Font* TextMesh::GetFont() const
{
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    if (fonts == nullptr)
        return nullptr;
    if (Font* font = fonts->FindFont(PPtrToObject(m_Font.reference.GetInstanceID())))
        return font;
    return fonts->GetDefaultFont();
}

void TextMesh::AssignMeshToRenderer()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (MeshRenderer* renderer = ExactMeshRenderer(gameObject))
        renderer->SetSharedMesh(m_Mesh != nullptr ? m_Mesh->GetInstanceID() : 0);
}

void TextMesh::RebuildMesh()
{
    if (m_Mesh != nullptr)
        ApplyToMesh();
}

void TextMesh::ApplyToMesh()
{
    Mesh& mesh = *GetMesh();
    // A short text (a counter, a clock) is converted on the stack; the layout copies it.
    uint16_t units[64];
    const UTF16String text = UTF16String::ConvertInto(m_Text, units, sizeof(units) / sizeof(units[0]));
    Font* font = GetFont();
    TextLayout* layout = TextLayoutCache::Get(text, font, m_Anchor, m_Alignment, m_RichText, false, m_Color,
                                              m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);

    // Place the block: by its anchor in a rectangle as wide as the text to the left and twice as
    // high, then by the alignment, in layout units; s carries layout units to the game object's
    // space with y turned upwards.
    Matrix4x4f placement;
    Matrix4x4SetIdentity(placement);
    if (layout != nullptr && font != nullptr)
    {
        const float width = layout->GetWidth();
        const float height = layout->GetHeight();
        const Vector2f aligned = layout->GetAlignedPosition(Rectf(0.0f, 0.0f, -width, 2.0f * height));
        float x = aligned.x;
        if (m_Alignment == kTextAlignmentCenter)
            x += width * 0.5f;
        else if (m_Alignment == kTextAlignmentRight)
            x += width;
        const float s = GetTextLayoutFonts()->GetPixelScale(*font) * m_CharacterSize;
        placement.m_Data[0] = s;
        placement.m_Data[5] = -s;
        placement.m_Data[10] = s;
        placement.m_Data[12] = x * s;
        placement.m_Data[13] = aligned.y * s;
        placement.m_Data[14] = m_OffsetZ;
    }

    const bool drawn = layout != nullptr && !layout->IsMeshEmpty();
    const uint32_t count = drawn ? (uint32_t)layout->GetVertices().size() : 0;
    // A text of as many vertices as the mesh holds, in the channels this text mesh writes (a
    // new place or time of the same length), is written over them: emptying the mesh would
    // only lay the same vertex block out again, channel by channel. The indices and sub-meshes
    // start afresh as after a clear, and so does everything else a clear empties.
    if (drawn && RewritesInPlace(mesh, count))
    {
        // The index block is held aside while the sub-meshes start afresh and comes back empty:
        // the new text's triangles fill the memory the last ones had instead of a new block.
        IndexContainer indexMemory;
        indexMemory.swap(mesh.GetIndexBuffer());
        mesh.SetSubMeshCount(0, false);
        mesh.SetSubMeshCount(1, false);
        indexMemory.clear();
        indexMemory.swap(mesh.GetIndexBuffer());
        mesh.ClearSkinCaches();
    }
    else
        mesh.Clear(false);
    if (drawn)
    {
        // Every character keeps its four vertices (4i to 4i + 3), drawn or not, so that each
        // material's index list reads the layout's own numbering.
        const dynamic_array<TextLayoutVertex>& glyphs = layout->GetVertices();
        // A short text (a counter, a clock) is laid out in scratch arrays on the stack; a long
        // one in temporary memory.
        ScratchArray<Vector3f, 64> positions(count);
        ScratchArray<ColorRGBA32, 64> colors(count);
        ScratchArray<Vector2f, 64> uvs(count);
        for (uint32_t v = 0; v < count; ++v)
        {
            const TextLayoutVertex& glyph = glyphs[v];
            const Vector4f placed = MultiplyPoint4(placement, glyph.position);
            positions[v] = Vector3f(placed.x, placed.y, placed.z);
            colors[v] = glyph.color;
            uvs[v] = glyph.uv;
        }
        mesh.SetVertices(positions.data(), count);
        mesh.SetColors32(colors.data(), count);
        mesh.SetUV(0, uvs.data(), count);
        const int32_t subMeshes = layout->GetSubMeshCount();
        mesh.SetSubMeshCount((size_t)subMeshes, false);
        // The bounds hold what is drawn: the vertices of the triangles.
        MinMaxAABB box;
        for (int32_t subMesh = 0; subMesh < subMeshes; ++subMesh)
        {
            const dynamic_array<uint16_t>& indices = layout->GetIndices(subMesh);
            for (uint16_t index : indices)
                box.Encapsulate(glyphs[index].position);
            mesh.SetTriangles(indices.data(), (uint32_t)indices.size(), (size_t)subMesh, kPrimitiveTriangles,
                              Mesh::kIndices16Bit);
        }
        AABB bounds;
        TransformAABB(box.ToAABB(), placement, bounds);
        mesh.SetBounds(bounds);
    }
    else
        mesh.SetBounds(AABB::zero);

    if (MeshRenderer* renderer = ExactMeshRenderer(GetGameObject()))
        renderer->SetSharedMesh(mesh.GetInstanceID());
}

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}
ORMEL_IMPLEMENT_TRANSFER(TextMesh)

namespace
{
void OnTextMeshDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->AssignMeshToRenderer();
}
} // namespace

void TextMesh::InitializeClass()
{
    RegisterMessageHandler(kClassTextMesh, kDidAddComponent, OnTextMeshDidAddComponent, kClassComponent);
}

ORMEL_IMPLEMENT_CLASS(TextMesh, TextMesh::InitializeClass, nullptr, nullptr);
