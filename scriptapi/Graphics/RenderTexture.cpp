/*
 * Forwards the script-side render texture to the engine through one internal call slot per native
 * operation, and registers the class and its two enums. Construction is the one sequence with
 * logic: it creates the native object, then sets size, depth and format, then the sRGB flag from
 * the active colour space. Temporary textures take another path, obtained from GetTemporary and
 * handed back through ReleaseTemporary. The wrappers keep no state of their own; they pass the
 * texture and the values straight on.
 */
#include "scriptapi/Graphics/RenderTexture.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/QualitySettings.h"

namespace OrmelEngine
{
namespace
{
// Builds a slot's lookup text by joining adjacent string literals, so both arguments must be
// literals. For example, "set_depth" with "System.Int32" gives
// "OrmelEngine.RenderTexture::set_depth(System.Int32)".
#define ORMEL_RT_CALL(name, args) "OrmelEngine.RenderTexture::" name "(" args ")"

// For a static script method such as this one, the texture is an ordinary parameter and so appears
// in the text.
InternalCallSlot<void(RenderTexture*)> s_CreateRenderTexture(
    ORMEL_RT_CALL("Internal_CreateRenderTexture", "OrmelEngine.RenderTexture"));
// The order here is the order the arguments travel in: width, height, depth, format, read-write
// mode, anti-aliasing. Four of the six are plain integers, so the compiler would not notice two of
// them exchanged.
InternalCallSlot<RenderTexture*(int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite, int32_t)>
    s_GetTemporary(ORMEL_RT_CALL("GetTemporary", "System.Int32,System.Int32,System.Int32,OrmelEngine.RenderTextureFormat,"
                                                 "OrmelEngine.RenderTextureReadWrite,System.Int32"));
InternalCallSlot<void(RenderTexture*)> s_ReleaseTemporary(ORMEL_RT_CALL("ReleaseTemporary", "OrmelEngine.RenderTexture"));
InternalCallSlot<int32_t(RenderTexture*)> s_GetWidth(ORMEL_RT_CALL("Internal_GetWidth", "OrmelEngine.RenderTexture"));
InternalCallSlot<void(RenderTexture*, int32_t)> s_SetWidth(
    ORMEL_RT_CALL("Internal_SetWidth", "OrmelEngine.RenderTexture,System.Int32"));
InternalCallSlot<int32_t(RenderTexture*)> s_GetHeight(ORMEL_RT_CALL("Internal_GetHeight", "OrmelEngine.RenderTexture"));
InternalCallSlot<void(RenderTexture*, int32_t)> s_SetHeight(
    ORMEL_RT_CALL("Internal_SetHeight", "OrmelEngine.RenderTexture,System.Int32"));
InternalCallSlot<void(RenderTexture*, bool)> s_SetSRGBReadWrite(
    ORMEL_RT_CALL("Internal_SetSRGBReadWrite", "OrmelEngine.RenderTexture,System.Boolean"));
// For an instance member the text lists only the value, while the C++ type still takes the texture
// first as the receiver. The power-of-two, format and cubemap setters follow the same pattern.
InternalCallSlot<void(RenderTexture*, int32_t)> s_RenderTextureSetDepth(ORMEL_RT_CALL("set_depth", "System.Int32"));
InternalCallSlot<void(RenderTexture*, bool)> s_SetIsPowerOfTwo(ORMEL_RT_CALL("set_isPowerOfTwo", "System.Boolean"));
InternalCallSlot<void(RenderTexture*, RenderTextureFormat)> s_SetFormat(
    ORMEL_RT_CALL("set_format", "OrmelEngine.RenderTextureFormat"));
InternalCallSlot<void(RenderTexture*, bool)> s_SetIsCubemap(ORMEL_RT_CALL("set_isCubemap", "System.Boolean"));
InternalCallSlot<bool(RenderTexture*)> s_RenderTextureCreate(
    ORMEL_RT_CALL("INTERNAL_CALL_Create", "OrmelEngine.RenderTexture"));
InternalCallSlot<void(RenderTexture*)> s_Release(ORMEL_RT_CALL("INTERNAL_CALL_Release", "OrmelEngine.RenderTexture"));
// Static, unlike the setters above: the texture in this text is the value being set, not a
// receiver.
InternalCallSlot<void(RenderTexture*)> s_SetActive(ORMEL_RT_CALL("set_active", "OrmelEngine.RenderTexture"));

#undef ORMEL_RT_CALL
} // namespace

// Both script constructors end up here, so a change to the set-up order affects each of them.
void RenderTexture::ctor_format(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
{
    // Has to come first: the setters that follow pass this same object to the engine and need the
    // native texture to be there.
    Internal_CreateRenderTexture(this);
    // The size through the virtual setters, as every other script would set it.
    Texture::set_width(width);
    Texture::set_height(height);
    set_depth(depth);
    set_format(format);
    // The flag is true only when the active colour space is Linear; with another colour space it
    // is set to false explicitly. The space is read once, at construction, so a later change to it
    // does not reach this texture through here.
    Internal_SetSRGBReadWrite(this, QualitySettings::get_activeColorSpace() == ColorSpace::Linear);
}

void RenderTexture::ctor(int32_t width, int32_t height, int32_t depth)
{
    // Differs from the longer constructor only in choosing the Default format.
    ctor_format(width, height, depth, RenderTextureFormat::Default);
}

// These four instance setters hand this to the slot as the receiver and check nothing themselves,
// neither the value nor the state of the texture.
void RenderTexture::set_depth(int32_t value) { s_RenderTextureSetDepth.Get()(this, value); }
void RenderTexture::set_format(RenderTextureFormat value) { s_SetFormat.Get()(this, value); }
void RenderTexture::set_isPowerOfTwo(bool value) { s_SetIsPowerOfTwo.Get()(this, value); }
void RenderTexture::set_isCubemap(bool value) { s_SetIsCubemap.Get()(this, value); }
// No receiver is involved: rt itself is the new active texture.
void RenderTexture::set_active(RenderTexture* rt) { s_SetActive.Get()(rt); }

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                           RenderTextureFormat format, RenderTextureReadWrite readWrite,
                                           int32_t antiAliasing)
{
    // The arguments go on unchanged, so limits on size, depth or sample count are left to the
    // engine.
    return s_GetTemporary.Get()(width, height, depthBuffer, format, readWrite, antiAliasing);
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer)
{
    // Fills in the last three arguments with the values registered below as the script defaults of
    // the full overload. Keep the two in step, or a short call and a call relying on defaults
    // would ask for different textures.
    return GetTemporary(width, height, depthBuffer, RenderTextureFormat::Default, RenderTextureReadWrite::Default, 1);
}

void RenderTexture::ReleaseTemporary(RenderTexture* temp) { s_ReleaseTemporary.Get()(temp); }
// From here on the static wrappers take the texture as an explicit argument instead of using this,
// matching the static script methods they are bound to.
void RenderTexture::Internal_CreateRenderTexture(RenderTexture* rt) { s_CreateRenderTexture.Get()(rt); }
int32_t RenderTexture::Internal_GetWidth(RenderTexture* rt) { return s_GetWidth.Get()(rt); }
void RenderTexture::Internal_SetWidth(RenderTexture* rt, int32_t value) { s_SetWidth.Get()(rt, value); }
int32_t RenderTexture::Internal_GetHeight(RenderTexture* rt) { return s_GetHeight.Get()(rt); }
void RenderTexture::Internal_SetHeight(RenderTexture* rt, int32_t value) { s_SetHeight.Get()(rt, value); }
void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* rt, bool sRGB) { s_SetSRGBReadWrite.Get()(rt, sRGB); }
// The engine's success flag is returned as it is, so a failed creation shows up as false.
bool RenderTexture::INTERNAL_CALL_Create(RenderTexture* self) { return s_RenderTextureCreate.Get()(self); }
void RenderTexture::INTERNAL_CALL_Release(RenderTexture* self) { s_Release.Get()(self); }

BREVIX_DEFINE_CLASS(RenderTexture, Texture, kEngineImage, kEngineNamespace, "RenderTexture", kSealedClassFlags)
{
    using namespace brevix;
    using Self = RenderTexture;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The size accessors are registered as virtual because they stand in for those of Texture:
    // code holding a plain Texture then reaches the render texture's own width and height.
    constexpr uint32_t kOverride = kProperty | kMethodVirtual;
    constexpr uint32_t kStaticCall = kMethodPrivate | kMethodStatic;
    // GetTemporary has two overloads, and these pointer types let the registrations below name the
    // one they mean.
    typedef RenderTexture* (*FullTemporary)(int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite,
                                            int32_t);
    typedef RenderTexture* (*PlainTemporary)(int32_t, int32_t, int32_t);

    // The C++ names differ, but both are registered as constructors, and scripts tell them apart
    // by the number of arguments.
    d.AddCtor<&Self::ctor_format>(kMethodPublic, {"width", "height", "depth", "format"});
    d.AddCtor<&Self::ctor>(kMethodPublic, {"width", "height", "depth"});
    // The 0 is the position of rt in the parameter list, marking the object that the call fills
    // in.
    MarkParameterWritable(AddBinding<&Self::Internal_CreateRenderTexture>(d, "Internal_CreateRenderTexture",
                                                                          kStaticCall, {"rt"}),
                          0);
    Method& temporary = AddBinding<static_cast<FullTemporary>(&Self::GetTemporary)>(
        d, "GetTemporary", kMethodPublic | kMethodStatic,
        {"width", "height", "depthBuffer", "format", "readWrite", "antiAliasing"});
    // Positions count from zero, so 2 is depthBuffer and 5 is antiAliasing. Width and height get
    // no default and must always be given.
    AddParameterDefaultValue(temporary, 2, "0");
    AddParameterDefaultValue(temporary, 3, "RenderTextureFormat.Default");
    AddParameterDefaultValue(temporary, 4, "RenderTextureReadWrite.Default");
    AddParameterDefaultValue(temporary, 5, "1");
    // The short overload has a body of its own, so it is added as a method rather than a binding,
    // and it is kept out of the documentation.
    MarkExcludeFromDocs(d.AddMethod<static_cast<PlainTemporary>(&Self::GetTemporary)>(
        "GetTemporary", kMethodPublic | kMethodStatic, {"width", "height", "depthBuffer"}));
    AddBinding<&Self::ReleaseTemporary>(d, "ReleaseTemporary", kMethodPublic | kMethodStatic, {"temp"});
    AddBinding<&Self::Internal_GetWidth>(d, "Internal_GetWidth", kStaticCall, {"rt"});
    AddBinding<&Self::Internal_SetWidth>(d, "Internal_SetWidth", kStaticCall, {"rt", "width"});
    AddBinding<&Self::Internal_GetHeight>(d, "Internal_GetHeight", kStaticCall, {"rt"});
    AddBinding<&Self::Internal_SetHeight>(d, "Internal_SetHeight", kStaticCall, {"rt", "height"});
    AddBinding<&Self::Internal_SetSRGBReadWrite>(d, "Internal_SetSRGBReadWrite", kStaticCall, {"rt", "sRGB"});
    // The four size accessors are methods, not bindings; the slots for size belong to the
    // Internal_ calls registered above.
    d.AddMethod<&Self::get_width>("get_width", kOverride);
    d.AddMethod<&Self::set_width>("set_width", kOverride, {"value"});
    d.AddMethod<&Self::get_height>("get_height", kOverride);
    d.AddMethod<&Self::set_height>("set_height", kOverride, {"value"});
    AddBinding<&Self::set_depth>(d, "set_depth", kProperty, {"value"});
    AddBinding<&Self::set_format>(d, "set_format", kProperty, {"value"});
    AddBinding<&Self::set_isPowerOfTwo>(d, "set_isPowerOfTwo", kProperty, {"value"});
    AddBinding<&Self::set_isCubemap>(d, "set_isCubemap", kProperty, {"value"});
    d.AddMethod<&Self::Create>("Create", kMethodPublic);
    // Create and Release are each registered as a public instance method beside a private static
    // binding that takes the texture as self.
    AddBinding<&Self::INTERNAL_CALL_Create>(d, "INTERNAL_CALL_Create", kStaticCall, {"self"});
    d.AddMethod<&Self::Release>("Release", kMethodPublic);
    AddBinding<&Self::INTERNAL_CALL_Release>(d, "INTERNAL_CALL_Release", kStaticCall, {"self"});
    // Carries the special-name flag of a property setter together with the static one, so scripts
    // see a static property.
    AddBinding<&Self::set_active>(d, "set_active", kMethodPublic | kMethodStatic | kMethodSpecialName, {"value"});
}
} // namespace OrmelEngine

// Stands outside the namespace, hence the full qualification on each name. The entries give names
// without numbers, so an enumerator must exist in the enum itself before it can be listed here.
BREVIX_DEFINE_ENUM(OrmelEngine::RenderTextureFormat, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RenderTextureFormat")
{
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGB32);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, Depth);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGBHalf);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RGB565);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGB4444);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGB1555);
    // The format passed by the three-argument constructor and by the short GetTemporary.
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, Default);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, DefaultHDR);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGBFloat);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RGFloat);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RGHalf);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RFloat);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RHalf);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, R8);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, ARGBInt);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RGInt);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureFormat, RInt);
}

// Used by GetTemporary alone in this code; the constructors express the same choice as a boolean
// through Internal_SetSRGBReadWrite.
BREVIX_DEFINE_ENUM(OrmelEngine::RenderTextureReadWrite, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RenderTextureReadWrite")
{
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureReadWrite, Default);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureReadWrite, Linear);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderTextureReadWrite, sRGB);
}
