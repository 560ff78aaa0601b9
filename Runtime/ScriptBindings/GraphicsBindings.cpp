// The internal calls of OrmelEngine.Graphics (the immediate-mode GUI's textured quad and the
// blits, a null destination being the screen) and OrmelEngine.Gizmos, which draw nothing in
// the player: each returns at once.

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// OrmelEngine.InternalDrawTextureArguments as the script passes it, field for field.
struct InternalDrawTextureArguments
{
    Rectf screenRect;
    ScriptingObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    ScriptingObject* mat;
};

// A null texture is refused by the drawing itself, with its message.
void Graphics_DrawTexture(const InternalDrawTextureArguments& arguments)
{
    DrawGUITexture(arguments.screenRect, GetNativeObject<Texture>(arguments.texture), arguments.sourceRect,
                   arguments.leftBorder, arguments.rightBorder, arguments.topBorder, arguments.bottomBorder,
                   arguments.color, GetNativeObject<Ormel::Material>(arguments.mat));
}

void Graphics_Blit(ScriptingObject* source, ScriptingObject* dest)
{
    BlitTexture(GetNativeObject<Texture>(source), GetNativeObject<RenderTexture>(dest));
}

// Pass -1 draws every pass in turn; a pass the material does not have is logged by the blit.
void Graphics_Internal_BlitMaterial(ScriptingObject* source, ScriptingObject* dest, ScriptingObject* mat, int32_t pass,
                                    bool setRT)
{
    Ormel::Material* material = GetNativeObject<Ormel::Material>(mat);
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    BlitWithMaterial(GetNativeObject<Texture>(source), GetNativeObject<RenderTexture>(dest), material, pass, setRT);
}

// The offsets are read where the array holds them; a null array is no offsets.
void Graphics_Internal_BlitMultiTap(ScriptingObject* source, ScriptingObject* dest, ScriptingObject* mat,
                                    ScriptingArray* offsets)
{
    Ormel::Material* material = GetNativeObject<Ormel::Material>(mat);
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    const int count = offsets != nullptr ? (int)ScriptArrayLength(offsets) : 0;
    const auto* taps =
        count > 0 ? static_cast<const Vector2f*>(ScriptArrayElementAddress(offsets, 0, sizeof(Vector2f))) : nullptr;
    BlitMultiTap(GetNativeObject<Texture>(source), GetNativeObject<RenderTexture>(dest), material, taps, count);
}

void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f&, const Vector3f&) {}
void Gizmos_INTERNAL_CALL_DrawWireSphere(const Vector3f&, float) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const Vector3f&, float) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f&, const Vector3f&) {}
void Gizmos_INTERNAL_CALL_DrawIcon(const Vector3f&, ScriptingString*, bool) {}
void Gizmos_INTERNAL_set_color(const ColorRGBAf&) {}

const InternalCallRegistration kGraphicsInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Graphics, DrawTexture),
    ORMEL_INTERNAL_CALL(Graphics, Blit),
    ORMEL_INTERNAL_CALL(Graphics, Internal_BlitMaterial),
    ORMEL_INTERNAL_CALL(Graphics, Internal_BlitMultiTap),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawLine),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawWireSphere),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawSphere),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawWireCube),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_CALL_DrawIcon),
    ORMEL_INTERNAL_CALL(Gizmos, INTERNAL_set_color),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kGraphicsInternalCalls);
