#include "Runtime/UI/CanvasRenderer.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

ORMEL_IMPLEMENT_CLASS(UI::CanvasRenderer, UI::CanvasRenderer::InitializeClass, nullptr, nullptr);

namespace UI
{
const uint16_t kCanvasFlushOrder[9] = {kCanvasDirtySortKey, kCanvasDirtyMatrix,     kCanvasDirtyVertices,
                                       kCanvasDirtyBounds,  kCanvasDirtyRect,       kCanvasDirtyStencil,
                                       kCanvasDirtyColor,   kCanvasDirtyGroupAlpha, kCanvasDirtyMaterial};

namespace
{
const int kStencilCopyHideFlags = 13;
const uint16_t kTransformDirtyFlags =
    kCanvasDirtySortKey | kCanvasDirtyGroupAlpha | kCanvasDirtyStencil | kCanvasDirtyMatrix | kCanvasDirtyRect;

void OnRendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetData<int32_t>());
}

void OnRendererCanvasGroupChanged(Object* receiver, int, MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

Transform* TransformOfComponent(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Ormel::Material* MaterialOf(InstanceID identifier)
{
    return dynamic_pptr_cast<Ormel::Material>(PPtrToObject(identifier));
}

struct StencilNames
{
    FastPropertyName stencilOp{"_StencilOp"};
    FastPropertyName stencil{"_Stencil"};
    FastPropertyName readMask{"_StencilReadMask"};
    FastPropertyName writeMask{"_StencilWriteMask"};
    FastPropertyName colorMask{"_ColorMask"};
};

const StencilNames& Names()
{
    static const StencilNames names;
    return names;
}

// What the copies of a mask derive from the source's "_Stencil" value s: the bit 2^s that
// this mask adds, and the reference s | 2^s. The shift is kept within the stencil's eight
// bits: a stored value outside them must not become an undefined shift.
struct StencilBits
{
    float bit;
    float combined;
};

StencilBits StencilBitsOf(Ormel::Material& source)
{
    float value = source.GetFloat(Names().stencil);
    int s = std::isfinite(value) && value > 0.0f && value < 31.0f ? (int)value : 0;
    int bit = 1 << s;
    return {(float)bit, (float)(s | bit)};
}
} // namespace

Ormel::Material* MakeMaskMaterial(Ormel::Material& source)
{
    const StencilNames& names = Names();
    StencilBits bits = StencilBitsOf(source);
    float stencil = source.GetFloat(names.stencil);
    Ormel::Material* mask = Ormel::Material::CreateFromMaterial(source, kStencilCopyHideFlags);
    if (mask == nullptr)
        return nullptr;
    bool hasStencil = source.HasProperty(names.stencil);
    if (source.HasProperty(names.stencilOp))
        mask->SetFloat(names.stencilOp, 2.0f);
    if (hasStencil && source.HasProperty(names.readMask))
        mask->SetFloat(names.readMask, stencil);
    if (hasStencil && source.HasProperty(names.writeMask))
        mask->SetFloat(names.writeMask, bits.bit);
    if (hasStencil)
        mask->SetFloat(names.stencil, bits.combined);
    return mask;
}

Ormel::Material* MakeMaskEndMaterial(Ormel::Material& source)
{
    const StencilNames& names = Names();
    StencilBits bits = StencilBitsOf(source);
    Ormel::Material* end = Ormel::Material::CreateFromMaterial(source, kStencilCopyHideFlags);
    if (end == nullptr)
        return nullptr;
    bool hasStencil = source.HasProperty(names.stencil);
    end->SetFloat(names.stencilOp, 1.0f);
    end->SetFloat(names.colorMask, 0.0f);
    if (hasStencil && source.HasProperty(names.readMask))
        end->SetFloat(names.readMask, bits.combined);
    if (hasStencil && source.HasProperty(names.writeMask))
        end->SetFloat(names.writeMask, bits.bit);
    if (hasStencil)
        end->SetFloat(names.stencil, bits.combined);
    return end;
}

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_Vertices(nullptr), m_VertexCount(0), m_Material(0),
      m_MaskMaterial(0), m_MaskEndMaterial(0), m_Texture(0), m_DirtyFlags(0), m_IsMask(false)
{
}

CanvasRenderer::~CanvasRenderer()
{
    DetachSlot(m_MainSlot);
    DetachSlot(m_MaskEndSlot);
    Clear();
    GetCanvasRenderingManager().ForgetRendererEverywhere(*this);
    FreeVertices();
}

void CanvasRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassCanvasRenderer, kTransformChanged, OnRendererTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassCanvasRenderer, kCanvasGroupChanged, OnRendererCanvasGroupChanged,
                           kMessageParameterNone);
}

Canvas* CanvasRenderer::GetCanvas() const
{
    return m_Canvas.Resolve();
}

void CanvasRenderer::SetDirty(uint16_t flags)
{
    m_DirtyFlags |= flags;
    // Already waiting in its canvas's pending set (the record is cleared whenever that set or
    // the canvas lets go of it): the canvas need not be looked up by its identifier again.
    if (m_PendingCanvas != nullptr && m_PendingCanvas->GetInstanceID() == m_Canvas.GetInstanceID())
        return;
    GetCanvasRenderingManager().MarkRendererDirty(GetCanvas(), *this);
}

void CanvasRenderer::FreeVertices()
{
    if (m_Vertices != nullptr)
        FreeWithLabel(m_Vertices, GetMemoryLabel());
    m_Vertices = nullptr;
    m_VertexCount = 0;
}

// ---- What the element hands in ---------------------------------------------------------------------

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (color.r != m_Color.r || color.g != m_Color.g || color.b != m_Color.b || color.a != m_Color.a)
        m_Color = color;
    SetDirty(kCanvasDirtyColor);
}

void CanvasRenderer::SetVertices(const UIVertex* source, int count)
{
    // A script array's size may be negative: no vertices rather than a huge copy.
    if (count < 0 || source == nullptr)
        count = 0;
    UIVertex* into = ReplaceVertices(count);
    if (count > 0)
        std::memcpy(into, source, sizeof(UIVertex) * (size_t)count);
}

UIVertex* CanvasRenderer::ReplaceVertices(int count)
{
    if (count < 0)
        count = 0;
    if (count != m_VertexCount)
    {
        FreeVertices();
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(MallocWithLabel(sizeof(UIVertex) * (size_t)count, 16, GetMemoryLabel(),
                                                                kAllocateOptionNone, "", __LINE__));
    }
    m_VertexCount = count;
    SetDirty(kCanvasDirtyVertices | kCanvasDirtyBounds | kCanvasDirtyRect);
    return m_Vertices;
}

void CanvasRenderer::SetQuad(const UIVertex& vertex, const Vector4f& positions, const Vector4f& uvs)
{
    UIVertex* out = ReplaceVertices(4);
    // Bottom-left, top-left, top-right, bottom-right, as a graphic's list holds a quad.
    const float corners[4][4] = {{positions.x, positions.y, uvs.x, uvs.y},
                                 {positions.x, positions.w, uvs.x, uvs.w},
                                 {positions.z, positions.w, uvs.z, uvs.w},
                                 {positions.z, positions.y, uvs.z, uvs.y}};
    for (int c = 0; c < 4; ++c)
    {
        out[c] = vertex;
        out[c].position = Vector3f(corners[c][0], corners[c][1], 0.0f);
        out[c].uv0 = Vector2f(corners[c][2], corners[c][3]);
    }
}

void CanvasRenderer::SetPlacedVertices(const UIVertex* source, int count, float scale, const Vector2f& offset)
{
    SetVertices(source, count);
    // The positions placed where they now lie: measured faster than placing each record on its
    // way across, or a block at a time. Adding a zero offset would still turn -0 into +0, so an
    // unmoved vertex gets no addition.
    const bool moves = offset.x != 0.0f || offset.y != 0.0f;
    for (UIVertex* vertex = m_Vertices; vertex != m_Vertices + m_VertexCount; ++vertex)
    {
        vertex->position.x *= scale;
        vertex->position.y *= scale;
        vertex->position.z *= scale;
        if (moves)
        {
            vertex->position.x += offset.x;
            vertex->position.y += offset.y;
        }
    }
}

void CanvasRenderer::SetMaterial(Ormel::Material* material, Object* texture)
{
    InstanceID materialID = material != nullptr ? material->GetInstanceID() : 0;
    InstanceID textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    bool materialChanged = materialID != m_Material;
    bool textureChanged = textureID != m_Texture;
    if (materialChanged)
    {
        DestroyStencilMaterials();
        m_Material = materialID;
        if (m_IsMask)
            MakeStencilMaterials();
    }
    m_Texture = textureID;
    if (materialChanged || textureChanged)
        SetDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        MakeStencilMaterials();
    else
        DestroyStencilMaterials();
    OnTransformChanged(kSiblingOrderChanged);
    SetDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::Clear()
{
    FreeVertices();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_Material != 0)
    {
        m_Material = 0;
        DestroyStencilMaterials();
    }
    m_Texture = 0;
    SetDirty(kCanvasDirtyEvenInactive | kCanvasDirtyColor | kCanvasDirtyVertices | kCanvasDirtyMaterial |
             kCanvasDirtyBounds | kCanvasDirtyRect);
}

int CanvasRenderer::GetAbsoluteDepth() const
{
    return m_MainSlot.canvas != nullptr ? m_MainSlot.absoluteDepth : -1;
}

void CanvasRenderer::MakeStencilMaterials()
{
    Ormel::Material* source = MaterialOf(m_Material);
    if (source == nullptr)
        return;
    if (Ormel::Material* mask = MakeMaskMaterial(*source))
        m_MaskMaterial = mask->GetInstanceID();
    if (Ormel::Material* end = MakeMaskEndMaterial(*source))
        m_MaskEndMaterial = end->GetInstanceID();
}

void CanvasRenderer::DestroyStencilMaterials()
{
    for (InstanceID identifier : {m_MaskMaterial, m_MaskEndMaterial})
        if (Ormel::Material* copy = MaterialOf(identifier))
            DestroyObjectImmediateChecked(copy, true);
    m_MaskMaterial = 0;
    m_MaskEndMaterial = 0;
}

// ---- Registration ----------------------------------------------------------------------------------

Canvas* CanvasRenderer::Register(Canvas& collecting, int kind)
{
    Canvas* nearest = FindCanvasInParents(TransformOfComponent(*this));
    m_Canvas = nearest;
    if (nearest != &collecting)
        return nearest;
    CanvasRendererSlot& slot = kind == kCanvasStencilMaskEnd ? m_MaskEndSlot : m_MainSlot;
    DetachSlot(slot);
    collecting.AttachSlot(slot);
    SetDirty(kCanvasDirtyAll);
    return nearest;
}

void CanvasRenderer::DetachSlot(CanvasRendererSlot& slot)
{
    if (slot.canvas != nullptr)
        slot.canvas->DetachSlot(slot);
}

// ---- Flush -----------------------------------------------------------------------------------------

void CanvasRenderer::Flush()
{
    if (m_DirtyFlags == 0 || (m_MainSlot.canvas == nullptr && m_MaskEndSlot.canvas == nullptr))
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    if (!active && (m_DirtyFlags & kCanvasDirtyEvenInactive) == 0)
        return;
    if (m_MainSlot.canvas != nullptr)
        FlushEntry(m_MainSlot, false);
    if (m_MaskEndSlot.canvas != nullptr)
        FlushEntry(m_MaskEndSlot, true);
    m_DirtyFlags = 0;
}

void CanvasRenderer::FlushEntry(CanvasRendererSlot& slot, bool maskEnd)
{
    Canvas& canvas = *slot.canvas;
    if (slot.entryIndex < 0 || slot.entryIndex >= canvas.GetEntryCount())
        return;
    CanvasRenderEntry& entry = canvas.GetEntry(slot.entryIndex);
    for (uint16_t flag : kCanvasFlushOrder)
    {
        if ((m_DirtyFlags & flag) == 0)
            continue;
        switch (flag)
        {
            case kCanvasDirtySortKey:
                if (!maskEnd)
                    entry.sortKey = slot.entryIndex;
                else
                    entry.sortKey = m_MainSlot.canvas != nullptr ? m_MainSlot.entryIndex : -1;
                break;
            case kCanvasDirtyMatrix:
            {
                Matrix4x4f localToWorld;
                Matrix4x4SetIdentity(localToWorld);
                if (Transform* transform = TransformOfComponent(*this))
                    transform->ComputeLocalToWorld(localToWorld);
                MultiplyAffineMatrices(canvas.GetRootMatrix(), localToWorld, entry.matrix);
                break;
            }
            case kCanvasDirtyVertices:
                entry.vertices = m_Vertices;
                entry.vertexCount = m_VertexCount;
                break;
            case kCanvasDirtyBounds:
            {
                CanvasRenderEntry empty;
                entry.boundsMin = empty.boundsMin;
                entry.boundsMax = empty.boundsMax;
                for (int i = 0; i < m_VertexCount; ++i)
                {
                    const Vector3f& p = m_Vertices[i].position;
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        entry.boundsMin[axis] = p[axis] < entry.boundsMin[axis] ? p[axis] : entry.boundsMin[axis];
                        entry.boundsMax[axis] = p[axis] > entry.boundsMax[axis] ? p[axis] : entry.boundsMax[axis];
                    }
                }
                break;
            }
            case kCanvasDirtyRect:
                // Without vertices the bounds are empty and carry no rectangle.
                if (m_VertexCount > 0)
                    entry.rect = TransformedCanvasRect(entry.matrix, entry.boundsMin, entry.boundsMax);
                else
                    entry.rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
                break;
            case kCanvasDirtyStencil:
                entry.stencilKind = maskEnd ? kCanvasStencilMaskEnd : (m_IsMask ? kCanvasStencilMask : kCanvasStencilNone);
                break;
            case kCanvasDirtyColor:
                entry.color = m_Color;
                break;
            case kCanvasDirtyGroupAlpha:
            {
                // Without a canvas the walk runs to the top of the hierarchy.
                Canvas* nearest = GetCanvas();
                const Transform* stop = nearest != nullptr ? TransformOfComponent(*nearest) : nullptr;
                entry.groupAlpha = CanvasGroupAlphaBetween(TransformOfComponent(*this), stop, 1.0f);
                break;
            }
            case kCanvasDirtyMaterial:
                entry.material = entry.stencilKind == kCanvasStencilMaskEnd ? m_MaskEndMaterial
                                 : entry.stencilKind == kCanvasStencilMask  ? m_MaskMaterial
                                                                            : m_Material;
                entry.texture = m_Texture;
                break;
            default:
                break;
        }
        canvas.SetBatchesDirty(true);
    }
}

// ---- Messages --------------------------------------------------------------------------------------

void CanvasRenderer::FindCanvasAndMarkHierarchyDirty()
{
    Canvas* found = FindCanvasInParents(TransformOfComponent(*this));
    m_Canvas = found;
    if (found == nullptr)
    {
        if (m_MainSlot.canvas != nullptr)
            m_MainSlot.canvas->SetHierarchyDirty(true);
        return;
    }
    found->SetHierarchyDirty(true);
    if (m_MainSlot.canvas != nullptr && m_MainSlot.canvas != found)
        m_MainSlot.canvas->SetHierarchyDirty(true);
    for (Canvas* ancestor = found->GetParentCanvas(); ancestor != nullptr; ancestor = ancestor->GetParentCanvas())
    {
        ancestor->SetHierarchyDirty(true);
        if (ancestor->GetEntryCount() != 0)
            break;
    }
}

void CanvasRenderer::OnTransformChanged(int mask)
{
    CanvasManager& manager = GetCanvasRenderingManager();
    if (mask & kParentChanged)
    {
        manager.ForgetRenderer(GetCanvas(), *this);
        FindCanvasAndMarkHierarchyDirty();
    }
    if ((mask & kSiblingOrderChanged) && m_MainSlot.canvas != nullptr)
        m_MainSlot.canvas->SetHierarchyDirty(true);
    if (mask & kPositionRotationScaleChanged)
    {
        Canvas* canvas = GetCanvas();
        if (canvas != nullptr && canvas->GetRenderMode() != kCanvasWorldSpace && canvas->GetPixelPerfect())
            if (Ormel::GameObject* gameObject = GetGameObject())
            {
                MessageData data;
                gameObject->SendMessageAny(kRectTransformDimensionsChange, data);
            }
    }
    if (m_MainSlot.canvas == nullptr || !m_MainSlot.canvas->GetHierarchyDirty())
        SetDirty(kTransformDirtyFlags);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    SetDirty(kCanvasDirtyGroupAlpha);
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void CanvasRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_MainSlot.canvas == nullptr &&
        (mode & kAfterLoadFromDisk) == 0)
        FindCanvasAndMarkHierarchyDirty();
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_MainSlot.canvas != nullptr)
        m_MainSlot.canvas->SetHierarchyDirty(true);
}

template <class TransferFunction>
void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORMEL_IMPLEMENT_TRANSFER(CanvasRenderer)
} // namespace UI
