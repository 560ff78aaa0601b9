#pragma once
// OrmelEngine.Graphics: blits between textures and render textures through a copy or a
// material's passes, and the textured quad of the immediate-mode GUI. A null destination is
// the screen. Every member is a binding or a short form filling in a default.
#include <cstdint>

#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
// What Graphics.DrawTexture draws, passed by reference.
struct InternalDrawTextureArguments
{
    Rect screenRect;
    Texture* texture;
    Rect sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    Color32 color;
    Material* mat;
    BREVIX_VALUETYPE(InternalDrawTextureArguments)
};

struct Graphics : brevix::Object
{
    // A null texture is logged and nothing is drawn.
    static void DrawTexture(InternalDrawTextureArguments& arguments);
    // A copy of the source.
    static void Blit(Texture* source, RenderTexture* dest);
    // Every pass of the material in order for -1, else that pass; a null material is logged
    // and nothing is drawn.
    static void Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass = -1);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT);
    // Every pass, texture unit j sampling at offset j (in texels of the source).
    static void BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, brevix::Array<Vector2>* offsets);
    static void Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                      brevix::Array<Vector2>* offsets);
    BREVIX_CLASS(Graphics)
};
} // namespace OrmelEngine
