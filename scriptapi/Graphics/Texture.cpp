#include "scriptapi/Graphics/Texture.h"

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<int32_t(Texture*)> s_TextureGetWidth("OrmelEngine.Texture::Internal_GetWidth(OrmelEngine.Texture)");
InternalCallSlot<int32_t(Texture*)> s_TextureGetHeight("OrmelEngine.Texture::Internal_GetHeight(OrmelEngine.Texture)");
InternalCallSlot<void(Texture*, FilterMode)> s_SetFilterMode("OrmelEngine.Texture::set_filterMode(OrmelEngine.FilterMode)");
InternalCallSlot<void(Texture*, TextureWrapMode)> s_SetWrapMode(
    "OrmelEngine.Texture::set_wrapMode(OrmelEngine.TextureWrapMode)");
InternalCallSlot<int32_t(Texture*)> s_GetNativeTextureID("OrmelEngine.Texture::GetNativeTextureID()");
InternalCallSlot<void(Texture2D*, int32_t, int32_t, TextureFormat, bool, bool, void*)> s_Texture2DCreate(
    "OrmelEngine.Texture2D::Internal_Create(OrmelEngine.Texture2D,System.Int32,System.Int32,OrmelEngine.TextureFormat,"
    "System.Boolean,System.Boolean,System.IntPtr)");
InternalCallSlot<void(Texture2D*, int32_t, int32_t, Color&)> s_SetPixel(
    "OrmelEngine.Texture2D::INTERNAL_CALL_SetPixel(OrmelEngine.Texture2D,System.Int32,System.Int32,OrmelEngine.Color&)");
InternalCallSlot<Color(Texture2D*, float, float)> s_GetPixelBilinear(
    "OrmelEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)");
InternalCallSlot<void(Texture2D*, int32_t, int32_t, int32_t, int32_t, brevix::Array<Color>*, int32_t)> s_SetPixels(
    "OrmelEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,OrmelEngine.Color[],"
    "System.Int32)");
InternalCallSlot<void(Texture2D*, bool, bool)> s_Apply("OrmelEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
InternalCallSlot<bool(Texture2D*, brevix::Array<uint8_t>*)> s_LoadImage(
    "OrmelEngine.Texture2D::LoadImage(System.Byte[])");
InternalCallSlot<void(Texture2D*, Rect&, int32_t, int32_t, bool)> s_ReadPixels(
    "OrmelEngine.Texture2D::INTERNAL_CALL_ReadPixels(OrmelEngine.Texture2D,OrmelEngine.Rect&,System.Int32,System.Int32,"
    "System.Boolean)");
InternalCallSlot<brevix::Array<uint8_t>*(Texture2D*)> s_EncodeToPNG("OrmelEngine.Texture2D::EncodeToPNG()");
InternalCallSlot<Texture2D*()> s_GetWhiteTexture("OrmelEngine.Texture2D::get_whiteTexture()");
InternalCallSlot<void(Texture2D*, void*)> s_UpdateExternalTexture(
    "OrmelEngine.Texture2D::UpdateExternalTexture(System.IntPtr)");
} // namespace

int32_t Texture::get_width() { return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(Texture, "get_width", 0)); }

int32_t Texture::get_height() { return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(Texture, "get_height", 0)); }

void Texture::set_width(int32_t value)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Texture, "set_width", 1), value);
}

void Texture::set_height(int32_t value)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Texture, "set_height", 1), value);
}

void Texture::RefuseSize(int32_t) { brevix::Raise(brevix::Exception::StaticClass(), "not implemented"); }

int32_t Texture::Internal_GetWidth(Texture* t) { return s_TextureGetWidth.Get()(t); }

int32_t Texture::Internal_GetHeight(Texture* t) { return s_TextureGetHeight.Get()(t); }

void Texture::set_filterMode(FilterMode mode) { s_SetFilterMode.Get()(this, mode); }

void Texture::set_wrapMode(TextureWrapMode mode) { s_SetWrapMode.Get()(this, mode); }

int32_t Texture::GetNativeTextureID() { return s_GetNativeTextureID.Get()(this); }

void Texture2D::ctor_size(int32_t width, int32_t height)
{
    Internal_Create(this, width, height, TextureFormat::ARGB32, true, false, nullptr);
}

void Texture2D::ctor_format(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    Internal_Create(this, width, height, format, mipmap, false, nullptr);
}

void Texture2D::ctor_external(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear,
                              void* nativeTex)
{
    Internal_Create(this, width, height, format, mipmap, linear, nativeTex);
}

Texture2D* Texture2D::CreateExternalTexture(int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                            bool linear, void* nativeTex)
{
    Texture2D* texture = brevix::New<Texture2D>();
    texture->ctor_external(width, height, format, mipmap, linear, nativeTex);
    return texture;
}

void Texture2D::UpdateExternalTexture(void* nativeTex) { s_UpdateExternalTexture.Get()(this, nativeTex); }

void Texture2D::Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex)
{
    s_Texture2DCreate.Get()(self, width, height, format, mipmap, linear, nativeTex);
}

void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color)
{
    s_SetPixel.Get()(self, x, y, color);
}

Color Texture2D::GetPixelBilinear(float u, float v) { return s_GetPixelBilinear.Get()(this, u, v); }

void Texture2D::SetPixels(brevix::Array<Color>* colors, int32_t miplevel)
{
    // The shift count is taken modulo 32, as the script language shifts.
    int32_t width = get_width() >> (miplevel & 31);
    int32_t height = get_height() >> (miplevel & 31);
    SetPixels(0, 0, width < 1 ? 1 : width, height < 1 ? 1 : height, colors, miplevel);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, brevix::Array<Color>* colors,
                          int32_t miplevel)
{
    s_SetPixels.Get()(this, x, y, blockWidth, blockHeight, colors, miplevel);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    s_Apply.Get()(this, updateMipmaps, makeNoLongerReadable);
}

bool Texture2D::LoadImage(brevix::Array<uint8_t>* data) { return s_LoadImage.Get()(this, data); }

void Texture2D::INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps)
{
    s_ReadPixels.Get()(self, source, destX, destY, recalculateMipMaps);
}

brevix::Array<uint8_t>* Texture2D::EncodeToPNG() { return s_EncodeToPNG.Get()(this); }

Texture2D* Texture2D::get_whiteTexture() { return s_GetWhiteTexture.Get()(); }

BREVIX_DEFINE_CLASS(Texture, Object, kEngineImage, kEngineNamespace, "Texture", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName | kMethodVirtual;
    d.template AddCtor<&Texture::ctor>();
    AddBinding<&Texture::Internal_GetWidth>(d, "Internal_GetWidth", kMethodPrivate, {"t"});
    AddBinding<&Texture::Internal_GetHeight>(d, "Internal_GetHeight", kMethodPrivate, {"t"});
    d.AddMethod<&Texture::TextureWidth>("get_width", kProperty);
    d.AddMethod<&Texture::TextureHeight>("get_height", kProperty);
    d.AddMethod<&Texture::RefuseSize>("set_width", kProperty, {"value"});
    d.AddMethod<&Texture::RefuseSize>("set_height", kProperty, {"value"});
    AddBinding<&Texture::set_filterMode>(d, "set_filterMode", kProperty, {"value"});
    AddBinding<&Texture::set_wrapMode>(d, "set_wrapMode", kProperty, {"value"});
    AddBinding<&Texture::GetNativeTextureID>(d, "GetNativeTextureID", kMethodPublic);
}

BREVIX_DEFINE_CLASS(Texture2D, Texture, kEngineImage, kEngineNamespace, "Texture2D", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Texture2D;
    typedef void (Self::*WholeSetPixels)(Array<Color>*, int32_t);
    typedef void (Self::*BlockSetPixels)(int32_t, int32_t, int32_t, int32_t, Array<Color>*, int32_t);
    typedef void (Self::*ApplyWithFlags)(bool, bool);

    d.AddCtor<&Self::ctor_size>(kMethodPublic, {"width", "height"});
    d.AddCtor<&Self::ctor_format>(kMethodPublic, {"width", "height", "format", "mipmap"});
    d.AddCtor<&Self::ctor_external>(kMethodPublic, {"width", "height", "format", "mipmap", "linear", "nativeTex"});
    d.AddMethod<&Self::CreateExternalTexture>("CreateExternalTexture", kMethodPublic | kMethodStatic,
                                              {"width", "height", "format", "mipmap", "linear", "nativeTex"});
    AddBinding<&Self::UpdateExternalTexture>(d, "UpdateExternalTexture", kMethodPublic, {"nativeTex"});
    MarkParameterWritable(AddBinding<&Self::Internal_Create>(d, "Internal_Create", kMethodPrivate,
                                                             {"self", "width", "height", "format", "mipmap", "linear",
                                                              "nativeTex"}),
                          0);
    d.AddMethod<&Self::SetPixel>("SetPixel", kMethodPublic, {"x", "y", "color"});
    AddBinding<&Self::INTERNAL_CALL_SetPixel>(d, "INTERNAL_CALL_SetPixel", kMethodPrivate, {"self", "x", "y", "color"});
    AddBinding<&Self::GetPixelBilinear>(d, "GetPixelBilinear", kMethodPublic, {"u", "v"});
    d.AddMethod<static_cast<void (Self::*)(Array<Color>*)>(&Self::SetPixels)>("SetPixels", kMethodPublic, {"colors"});
    d.AddMethod<static_cast<WholeSetPixels>(&Self::SetPixels)>("SetPixels", kMethodPublic, {"colors", "miplevel"});
    AddParameterDefaultValue(AddBinding<static_cast<BlockSetPixels>(&Self::SetPixels)>(
                                 d, "SetPixels", kMethodPublic,
                                 {"x", "y", "blockWidth", "blockHeight", "colors", "miplevel"}),
                             5, "0");
    Method& apply = AddBinding<static_cast<ApplyWithFlags>(&Self::Apply)>(d, "Apply", kMethodPublic,
                                                                          {"updateMipmaps", "makeNoLongerReadable"});
    AddParameterDefaultValue(apply, 0, "true");
    AddParameterDefaultValue(apply, 1, "false");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (Self::*)()>(&Self::Apply)>("Apply", kMethodPublic));
    AddBinding<&Self::LoadImage>(d, "LoadImage", kMethodPublic, {"data"});
    typedef void (Self::*ReadPixelsWithMips)(Rect, int32_t, int32_t, bool);
    typedef void (Self::*ReadPixelsRebuildingMips)(Rect, int32_t, int32_t);
    AddParameterDefaultValue(d.AddMethod<static_cast<ReadPixelsWithMips>(&Self::ReadPixels)>(
                                 "ReadPixels", kMethodPublic, {"source", "destX", "destY", "recalculateMipMaps"}),
                             3, "true");
    MarkExcludeFromDocs(d.AddMethod<static_cast<ReadPixelsRebuildingMips>(&Self::ReadPixels)>(
        "ReadPixels", kMethodPublic, {"source", "destX", "destY"}));
    AddBinding<&Self::INTERNAL_CALL_ReadPixels>(d, "INTERNAL_CALL_ReadPixels", kMethodPrivate | kMethodStatic,
                                                {"self", "source", "destX", "destY", "recalculateMipMaps"});
    AddBinding<&Self::EncodeToPNG>(d, "EncodeToPNG", kMethodPublic);
    AddBinding<&Self::get_whiteTexture>(d, "get_whiteTexture", kMethodPublic | kMethodStatic | kMethodSpecialName);
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::TextureFormat, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TextureFormat")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, Alpha8);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ARGB4444);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, RGB24);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, RGBA32);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ARGB32);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, RGB565);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, DXT1);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, DXT5);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, RGBA4444);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, BGRA32);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, PVRTC_RGB2);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, PVRTC_RGBA2);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, PVRTC_RGB4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, PVRTC_RGBA4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ETC_RGB4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ATC_RGB4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ATC_RGBA8);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ATF_RGB_DXT1);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ATF_RGBA_JPG);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ATF_RGB_JPG);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, EAC_R);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, EAC_R_SIGNED);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, EAC_RG);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, EAC_RG_SIGNED);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ETC2_RGB);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ETC2_RGBA1);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ETC2_RGBA8);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_4x4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_5x5);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_6x6);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_8x8);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_10x10);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGB_12x12);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_4x4);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_5x5);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_6x6);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_8x8);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_10x10);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureFormat, ASTC_RGBA_12x12);
    // Second names of the PVRTC formats, kept for scripts written against them.
    const struct
    {
        const char* name;
        OrmelEngine::TextureFormat value;
        const char* message;
    } kObsoleteNames[] = {{"PVRTC_2BPP_RGB", OrmelEngine::TextureFormat::PVRTC_RGB2, "Use PVRTC_RGB2"},
                          {"PVRTC_2BPP_RGBA", OrmelEngine::TextureFormat::PVRTC_RGBA2, "Use PVRTC_RGBA2"},
                          {"PVRTC_4BPP_RGB", OrmelEngine::TextureFormat::PVRTC_RGB4, "Use PVRTC_RGB4"},
                          {"PVRTC_4BPP_RGBA", OrmelEngine::TextureFormat::PVRTC_RGBA4, "Use PVRTC_RGBA4"}};
    for (const auto& obsolete : kObsoleteNames)
        d.AddConstant(obsolete.name, ::brevix::TypeOf<OrmelEngine::TextureFormat>(), (int64_t)obsolete.value)
            .customAttributes.push_back(::brevix::ObsoleteFor(obsolete.message));
}

BREVIX_DEFINE_ENUM(OrmelEngine::FilterMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "FilterMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::FilterMode, Point);
    BREVIX_ENUM_VALUE(OrmelEngine::FilterMode, Bilinear);
    BREVIX_ENUM_VALUE(OrmelEngine::FilterMode, Trilinear);
}

BREVIX_DEFINE_ENUM(OrmelEngine::TextureWrapMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TextureWrapMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TextureWrapMode, Repeat);
    BREVIX_ENUM_VALUE(OrmelEngine::TextureWrapMode, Clamp);
}
