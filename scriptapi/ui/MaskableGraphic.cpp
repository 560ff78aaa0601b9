#include "scriptapi/ui/MaskableGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Math/FloatBits.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/ui/SetPropertyUtility.h"
#include "scriptapi/ui/Mask.h"

namespace OrmelEngine::UI
{
namespace maskablefile
{
InternalCallSlot<void(Texture*, int32_t&, int32_t&)> s_TextureSize(
    "OrmelEngine.Texture::INTERNAL_GetSize(System.Int32&,System.Int32&)");
InternalCallSlot<bool(Texture*, int32_t&, int32_t&)> s_TryTextureSize(
    "OrmelEngine.Texture::INTERNAL_TryGetSize(System.Int32&,System.Int32&)");

// Whether the texture's class reads its width and height as every texture does (a render
// texture's are its own).
bool PlainTextureSize(Texture* texture)
{
    const brevix::Method* widthBase = BREVIX_METHOD(Texture, "get_width", 0);
    const brevix::Method* heightBase = BREVIX_METHOD(Texture, "get_height", 0);
    const std::vector<const brevix::Method*>& vtable = texture->klass->vtable;
    const size_t w = (size_t)widthBase->slot, h = (size_t)heightBase->slot;
    return (w >= vtable.size() || vtable[w] == widthBase) && (h >= vtable.size() || vtable[h] == heightBase);
}

// The texture's width and height: in one internal call for a plain texture, through its own
// properties otherwise.
void TextureSize(Texture* texture, int32_t& width, int32_t& height)
{
    if (PlainTextureSize(texture))
    {
        s_TextureSize.Get()(texture, width, height);
        return;
    }
    width = texture->get_width();
    height = texture->get_height();
}

// What the renderer call of a run takes for each graphic: its quad's corners (positions x0, y0,
// x1, y1 and uvs u0, v0, u1, v1) in its colour, or no vertices for a vertex count of 0.
struct QuadRecord
{
    Vector4 positions;
    Vector4 uvs;
    Color32 color;
    int32_t vertexCount;
};
static_assert(sizeof(QuadRecord) == 40, "the renderer call's record");
// A renderer's place in the engine's renderer state table, as a graphic kept it.
struct RendererPlace
{
    int32_t slot;
    uint32_t serial;
};
InternalCallSlot<int32_t(const RendererPlace*, const QuadRecord*, int32_t, const UIVertex&)> s_TrySetQuadsAt(
    "OrmelEngine.CanvasRenderer::INTERNAL_TrySetQuadsAt(System.IntPtr,System.IntPtr,System.Int32,OrmelEngine.UIVertex&)");

// A run's places and records are made on the stack this many at a time.
constexpr int32_t kRunPiece = 32;

// The texture a run last sized and the share last worked out, kept from piece to piece of one run:
// nothing that runs between them can change a texture's size.
struct RunTexture
{
    Texture* sizedTexture = nullptr;
    int32_t width = 0, height = 0;
    bool haveShare = false;
    int32_t shareWidth = 0, shareHeight = 0;
    float shareUV[2] = {0.0f, 0.0f};
    Vector2 share{};
};
thread_local RunTexture t_RunTexture;

// get_mainTexture and PixelSize's texture size in one for the in-place writers: the texture's
// size read as its liveness is tested, the white texture's when it is gone.
enum class InPlaceTexture
{
    Sized,
    None,     // no texture at all: no vertices
    ListWay   // a texture with sizes of its own, or a gone white texture: the list's way
};
InPlaceTexture SizeInPlace(Texture* tex, int32_t& width, int32_t& height)
{
    if (tex != nullptr && !PlainTextureSize(tex))
        return InPlaceTexture::ListWay;
    if (tex != nullptr && s_TryTextureSize.Get()(tex, width, height))
        return InPlaceTexture::Sized;
    tex = Graphic::s_WhiteTexture;
    if (tex == nullptr)
        return InPlaceTexture::None;
    return PlainTextureSize(tex) && s_TryTextureSize.Get()(tex, width, height) ? InPlaceTexture::Sized
                                                                                : InPlaceTexture::ListWay;
}

// Mathf.RoundToInt.
[[gnu::always_inline]] inline int32_t RoundedPixels(float pixels)
{
    return SaturatingToInt(std::round(pixels));
}

// Whether any component on the transform is a mask, and whether one of them clips.
void FindMasks(Transform* t, bool& any, bool& enabled)
{
    any = enabled = false;
    brevix::List<Component*>* components = ComponentListPool::Get();
    t->GetComponents(brevix::TypeOfClass(IMask::StaticClass()), components);
    any = components->get_Count() > 0;
    for (int32_t i = 0; i < components->get_Count() && !enabled; ++i)
        enabled = IMask::CallMaskEnabled(components->get_Item(i));
    ComponentListPool::Release(components);
}
} // namespace maskablefile

// ---- The mask interfaces ------------------------------------------------------------------------

bool IMask::CallMaskEnabled(brevix::Object* mask)
{
    return brevix::CallVirtual<bool>(brevix::NotNull(mask), BREVIX_METHOD(IMask, "MaskEnabled", 0));
}
void IMaskable::CallParentMaskStateChanged(brevix::Object* maskable)
{
    brevix::CallVirtual<void>(brevix::NotNull(maskable), BREVIX_METHOD(IMaskable, "ParentMaskStateChanged", 0));
}

BREVIX_DEFINE_INTERFACE(IMask, kEngineImage, kUINamespace, "IMask")
{
    d.AddAbstractMethod<bool()>("MaskEnabled");
}
BREVIX_DEFINE_INTERFACE(IMaskable, kEngineImage, kUINamespace, "IMaskable")
{
    d.AddAbstractMethod<void()>("ParentMaskStateChanged");
}

// ---- MaskableGraphic ----------------------------------------------------------------------------

void MaskableGraphic::ctor()
{
    Graphic::ctor();
    m_Maskable = true;
    m_ShouldRecalculate = true;
}

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    m_ShouldRecalculate = true;
    CallSetMaterialDirty();
}

void MaskableGraphic::SetMaterialDirty()
{
    Graphic::SetMaterialDirty();
    ClearMaskMaterial();
}

void MaskableGraphic::ParentMaskStateChanged()
{
    m_ShouldRecalculate = true;
    CallSetMaterialDirty();
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::ClearMaskMaterial()
{
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
}

Material* MaskableGraphic::get_material()
{
    UpdateInternalState();
    Material* baseMaterial = Graphic::get_material();
    if (m_IncludeForMasking)
    {
        if (OrmelEngine::Object::op_Equality(m_MaskMaterial, nullptr))
            m_MaskMaterial = StencilMaterial::Add(baseMaterial, (1 << m_StencilValue) - 1);
        if (OrmelEngine::Object::op_Inequality(m_MaskMaterial, nullptr))
            return m_MaskMaterial;
    }
    return baseMaterial;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    // The graphic's own object is the masking graphic's, never a mask above it.
    if (m_Maskable)
        for (Transform* t = get_transform()->get_parent(); t != nullptr && !m_IncludeForMasking; t = t->get_parent())
        {
            bool any = false, enabled = false;
            maskablefile::FindMasks(t, any, enabled);
            m_IncludeForMasking = any;
        }
    m_ShouldRecalculate = false;
}

int32_t MaskableGraphic::GetStencilForGraphic()
{
    int32_t count = 0;
    for (Transform* t = get_transform()->get_parent(); t != nullptr; t = t->get_parent())
    {
        bool any = false, enabled = false;
        maskablefile::FindMasks(t, any, enabled);
        if (enabled)
            count = std::min(count + 1, kMaxMaskDepth);
    }
    return count;
}

BREVIX_DEFINE_CLASS(MaskableGraphic, Graphic, kEngineImage, kUINamespace, "MaskableGraphic",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = MaskableGraphic;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    constexpr uint32_t kMessage = kMethodFamily | kMethodVirtual;
    d.AddInterface(IMaskable::StaticClass());
    d.AddField("m_Maskable", &Self::m_Maskable, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_MaskMaterial", &Self::m_MaskMaterial, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_IncludeForMasking", &Self::m_IncludeForMasking, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_StencilValue", &Self::m_StencilValue, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_ShouldRecalculate", &Self::m_ShouldRecalculate, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_maskable>("get_maskable", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_maskable>("set_maskable", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_material>("get_material", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::set_material>("set_material", kOverride | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::SetMaterialDirty>("SetMaterialDirty", kOverride);
    d.AddMethod<&Self::ParentMaskStateChanged>("ParentMaskStateChanged",
                                               kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMessage);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMessage);
    d.AddMethod<&Self::OnTransformParentChanged>("OnTransformParentChanged", kMessage);
    d.AddMethod<&Self::ClearMaskMaterial>("ClearMaskMaterial", kMethodPrivate);
    d.AddMethod<&Self::UpdateInternalState>("UpdateInternalState", kMethodPrivate);
    d.AddMethod<&Self::GetStencilForGraphic>("GetStencilForGraphic", kMethodPrivate);
}

// ---- RawImage -----------------------------------------------------------------------------------

void RawImage::ctor()
{
    MaskableGraphic::ctor();
    m_UVRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void RawImage::set_texture(Texture* value)
{
    if (OrmelEngine::Object::op_Equality(m_Texture, value))
        return;
    m_Texture = value;
    CallSetVerticesDirty();
    CallSetMaterialDirty();
}

void RawImage::set_uvRect(Rect value)
{
    if (m_UVRect == value)
        return;
    m_UVRect = value;
    CallSetVerticesDirty();
}

Texture* RawImage::get_mainTexture()
{
    return OrmelEngine::Object::op_Equality(m_Texture, nullptr) ? s_WhiteTexture : m_Texture;
}

void RawImage::PixelSize(Texture* texture, Rect uvRect, int32_t& w, int32_t& h)
{
    int32_t width = 0, height = 0;
    maskablefile::TextureSize(brevix::NotNull(texture), width, height);
    w = maskablefile::RoundedPixels((float)width * uvRect.m_Width);
    h = maskablefile::RoundedPixels((float)height * uvRect.m_Height);
}

Vector2 RawImage::CoveredShare(int32_t w, int32_t h)
{
    // An odd pixel count covers its share of one more pixel, so texels stay whole.
    const int32_t pw = (w & 1) == 0 ? w : w + 1;
    const int32_t ph = (h & 1) == 0 ? h : h + 1;
    return Vector2{pw != 0 ? (float)w / (float)pw : 0.0f, ph != 0 ? (float)h / (float)ph : 0.0f};
}

void RawImage::OnFillVBO(VertexList* vbo)
{
    Texture* tex = CallGetMainTexture();
    if (tex == nullptr)
        return;
    // The texture's size is read before the rectangle, so a gone texture fails first.
    int32_t w = 0, h = 0;
    PixelSize(tex, m_UVRect, w, h);
    Rect r;
    Vector2 pivot;
    ReadRectAndPivot(get_rectTransform(), r, pivot);
    Vector4 positions, uvs;
    QuadOf(CoveredShare(w, h), r, pivot, positions, uvs);
    vbo->Clear();
    AddQuad(vbo, ColorTemplate(), positions.x, positions.y, positions.z, positions.w, uvs.x, uvs.y, uvs.z, uvs.w);
}

bool RawImage::WriteQuadInPlace(Graphic* graphic)
{
    auto* self = static_cast<RawImage*>(graphic);
    // One read of the rectangle serves the size test and the quad.
    Rect r;
    Vector2 pivot;
    ReadRectAndPivot(self->m_RectTransform, r, pivot);
    if (!(r.get_width() >= 0.0f && r.get_height() >= 0.0f))
        return self->TrySetNoVerticesInPlace();
    int32_t width = 0, height = 0;
    switch (maskablefile::SizeInPlace(self->m_Texture, width, height))
    {
    case maskablefile::InPlaceTexture::None:
        return self->TrySetNoVerticesInPlace();
    case maskablefile::InPlaceTexture::ListWay:
        return false;
    case maskablefile::InPlaceTexture::Sized:
        break;
    }
    const int32_t w = maskablefile::RoundedPixels((float)width * self->m_UVRect.m_Width);
    const int32_t h = maskablefile::RoundedPixels((float)height * self->m_UVRect.m_Height);
    Vector4 positions, uvs;
    self->QuadOf(CoveredShare(w, h), r, pivot, positions, uvs);
    return self->TrySetQuadInPlace(positions, uvs);
}

int32_t RawImage::WriteQuadsInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass,
                                    int64_t generation)
{
    maskablefile::t_RunTexture = maskablefile::RunTexture{};
    int32_t written = 0;
    while (written < count)
    {
        const int32_t piece = std::min(count - written, maskablefile::kRunPiece);
        const int32_t done = WriteQuadPieceInPlace(items + written, piece, klass, generation);
        written += done;
        if (done < piece)
            break;
    }
    return written;
}

int32_t RawImage::WriteQuadPieceInPlace(ICanvasElement* const* items, int32_t count, brevix::Class* klass,
                                        int64_t generation)
{
    RawImage* images[maskablefile::kRunPiece];
    maskablefile::RendererPlace places[maskablefile::kRunPiece];
    maskablefile::QuadRecord records[maskablefile::kRunPiece];
    // Rectangles and pivots come from the engine's dense table rather than from each rect
    // transform; the first whose rect transform is gone ends the run (its own rebuild raises).
    RectTable table = ReadRectTable();
    // Consecutive images mostly show one texture: its size is read once while it repeats (nothing
    // runs in between that could change it). Worked on in a copy, handed back at the end.
    maskablefile::RunTexture kept = maskablefile::t_RunTexture;
    Texture* sizedTexture = kept.sizedTexture;
    int32_t width = kept.width, height = kept.height;
    bool haveShare = kept.haveShare;
    int32_t shareWidth = kept.shareWidth, shareHeight = kept.shareHeight;
    float shareUV[2] = {kept.shareUV[0], kept.shareUV[1]};
    Vector2 share = kept.share;
    int32_t ready = 0;
    for (; ready < count; ++ready)
    {
        // A run ends before the first element that is not one of its members.
        auto* self = static_cast<RawImage*>(Graphic::RunMember(items[ready], klass, generation));
        if (self == nullptr)
            break;
        images[ready] = self;
        maskablefile::QuadRecord& record = records[ready];
        Rect r;
        Vector2 pivot;
        maskablefile::RendererPlace& place = places[ready];
        if (!self->RectFromTable(table, r, pivot) || !self->RendererPlace(place.slot, place.serial))
            break;
        record.vertexCount = 0;
        if (!(r.m_Width >= 0.0f && r.m_Height >= 0.0f))
            continue;
        if (self->m_Texture == nullptr || self->m_Texture != sizedTexture)
        {
            sizedTexture = nullptr;
            const maskablefile::InPlaceTexture kind = maskablefile::SizeInPlace(self->m_Texture, width, height);
            if (kind == maskablefile::InPlaceTexture::ListWay)
                break;
            if (kind == maskablefile::InPlaceTexture::None)
                continue;
            sizedTexture = self->m_Texture;
            // The size changes only here: the share is compared with it once a texture.
            haveShare = haveShare && width == shareWidth && height == shareHeight;
        }
        // The share follows from the texture's size and the uv rectangle's: worked out again only
        // when one of them differs from the last image's.
        if (!haveShare || !SameBits(self->m_UVRect.m_Width, shareUV[0]) ||
            !SameBits(self->m_UVRect.m_Height, shareUV[1]))
        {
            share = CoveredShare(maskablefile::RoundedPixels((float)width * self->m_UVRect.m_Width),
                                 maskablefile::RoundedPixels((float)height * self->m_UVRect.m_Height));
            shareWidth = width;
            shareHeight = height;
            shareUV[0] = self->m_UVRect.m_Width;
            shareUV[1] = self->m_UVRect.m_Height;
            haveShare = true;
        }
        self->QuadOf(share, r, pivot, record.positions, record.uvs);
        record.color = self->ColorBytes();
        record.vertexCount = 4;
    }
    maskablefile::t_RunTexture = maskablefile::RunTexture{sizedTexture, width,      height,
                                                          haveShare,    shareWidth, shareHeight,
                                                          {shareUV[0], shareUV[1]}, share};
    const int32_t done =
        maskablefile::s_TrySetQuadsAt.Get()(places, records, ready, UIVertex::SimpleVert());
    for (int32_t i = 0; i < done; ++i)
        images[i]->m_VertsDirty = false;
    // A place that no longer holds its renderer is asked for again next time; this graphic takes
    // its own rebuild now.
    if (done < ready)
        images[done]->ForgetRendererPlace();
    return done;
}

void RawImage::SetNativeSize()
{
    Texture* tex = CallGetMainTexture();
    if (tex == nullptr)
        return;
    int32_t w = 0, h = 0;
    PixelSize(tex, m_UVRect, w, h);
    RectTransform* rectTransform = brevix::NotNull(get_rectTransform());
    rectTransform->set_anchorMax(rectTransform->get_anchorMin());
    rectTransform->set_sizeDelta(Vector2{(float)w, (float)h});
}

BREVIX_DEFINE_CLASS(RawImage, MaskableGraphic, kEngineImage, kUINamespace, "RawImage",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = RawImage;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Raw Image"}, {12.0}, {}, {}});
    StoredField(d.AddField("m_Texture", &Self::m_Texture, kFieldPrivate), {"m_Tex"});
    StoredField(d.AddField("m_UVRect", &Self::m_UVRect, kFieldPrivate));
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_texture>("get_texture", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_texture>("set_texture", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_uvRect>("get_uvRect", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_uvRect>("set_uvRect", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::OnFillVBO>("OnFillVBO", kMethodFamily | kMethodVirtual, {"vbo"});
    d.AddMethod<&Self::SetNativeSize>("SetNativeSize", kOverride);
}

// ---- Misc ---------------------------------------------------------------------------------------

void Misc::Destroy(OrmelEngine::Object* obj)
{
    if (obj == nullptr)
        return;
    if (Application::get_isPlaying())
    {
        if (brevix::IsInstanceOf(obj, GameObject::StaticClass()))
            brevix::NotNull(static_cast<GameObject*>(obj)->get_transform())->set_parent(nullptr);
        OrmelEngine::Object::Destroy(obj);
    }
    else
        OrmelEngine::Object::DestroyImmediate(obj);
}

void Misc::DestroyImmediate(OrmelEngine::Object* obj)
{
    if (obj == nullptr)
        return;
    if (Application::get_isEditor())
        OrmelEngine::Object::DestroyImmediate(obj);
    else
        OrmelEngine::Object::Destroy(obj);
}

BREVIX_DEFINE_CLASS(Misc, brevix::Object, kEngineImage, kUINamespace, "Misc",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddMethod<&Misc::Destroy>("Destroy", kMethodPublic | kMethodStatic, {"obj"});
    d.AddMethod<&Misc::DestroyImmediate>("DestroyImmediate", kMethodPublic | kMethodStatic, {"obj"});
}
} // namespace OrmelEngine::UI
