/*
 * Hands texture drawing and blits from scripts to the engine through four internal call slots, and
 * describes Graphics and its argument struct to the runtime. The plain copy and DrawTexture call
 * their slots directly, whereas the material blit and the multi-tap blit first pass through an
 * Internal_ method that holds the binding. No state is kept here, so each call carries its source,
 * destination and material.
 */
#include "scriptapi/Graphics/Graphics.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// All the drawing arguments travel in one struct passed by reference, so adding one changes the
// struct and its description below, not this signature.
InternalCallSlot<void(InternalDrawTextureArguments&)> s_DrawTexture(
    "OrmelEngine.Graphics::DrawTexture(OrmelEngine.InternalDrawTextureArguments&)");
InternalCallSlot<void(Texture*, RenderTexture*)> s_Blit(
    "OrmelEngine.Graphics::Blit(OrmelEngine.Texture,OrmelEngine.RenderTexture)");
// The two adjacent literals form one signature text without a space at the join; a stray character
// there would make it a different signature.
InternalCallSlot<void(Texture*, RenderTexture*, Material*, int32_t, bool)> s_BlitMaterial(
    "OrmelEngine.Graphics::Internal_BlitMaterial(OrmelEngine.Texture,OrmelEngine.RenderTexture,OrmelEngine.Material,"
    "System.Int32,System.Boolean)");
InternalCallSlot<void(Texture*, RenderTexture*, Material*, brevix::Array<Vector2>*)> s_BlitMultiTap(
    "OrmelEngine.Graphics::Internal_BlitMultiTap(OrmelEngine.Texture,OrmelEngine.RenderTexture,OrmelEngine.Material,"
    "OrmelEngine.Vector2[])");
} // namespace

void Graphics::DrawTexture(InternalDrawTextureArguments& arguments) { s_DrawTexture.Get()(arguments); }
void Graphics::Blit(Texture* source, RenderTexture* dest) { s_Blit.Get()(source, dest); }
void Graphics::Blit(Texture* source, RenderTexture* dest, Material* mat, int32_t pass)
{
    // The public overload has no setRT parameter and passes true for it; only a direct call of
    // Internal_BlitMaterial can pass false.
    Internal_BlitMaterial(source, dest, mat, pass, true);
}
void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* mat, int32_t pass, bool setRT)
{
    s_BlitMaterial.Get()(source, dest, mat, pass, setRT);
}
void Graphics::BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat, brevix::Array<Vector2>* offsets)
{
    Internal_BlitMultiTap(source, dest, mat, offsets);
}
void Graphics::Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* mat,
                                     brevix::Array<Vector2>* offsets)
{
    s_BlitMultiTap.Get()(source, dest, mat, offsets);
}

// Each name is paired with its member pointer, so a field added to the struct needs a line here
// for the runtime to know it. Unlike CharacterInfo, this description leaves hasReferences as it
// is.
BREVIX_DEFINE_VALUETYPE(InternalDrawTextureArguments, kEngineImage, kEngineNamespace, "InternalDrawTextureArguments",
                        kValueTypeFlags)
{
    using Self = InternalDrawTextureArguments;
    d.AddField("screenRect", &Self::screenRect);
    d.AddField("texture", &Self::texture);
    d.AddField("sourceRect", &Self::sourceRect);
    d.AddField("leftBorder", &Self::leftBorder);
    d.AddField("rightBorder", &Self::rightBorder);
    d.AddField("topBorder", &Self::topBorder);
    d.AddField("bottomBorder", &Self::bottomBorder);
    d.AddField("color", &Self::color);
    d.AddField("mat", &Self::mat);
}

BREVIX_DEFINE_CLASS(Graphics, brevix::Object, kEngineImage, kEngineNamespace, "Graphics", kStaticClassFlags)
{
    using namespace brevix;
    // Blit has two overloads, and each cast to one of these types selects the one being
    // registered.
    typedef void (*Copy)(Texture*, RenderTexture*);
    typedef void (*WithMaterial)(Texture*, RenderTexture*, Material*, int32_t);
    AddBinding<&Graphics::DrawTexture>(d, "DrawTexture", kMethodPublic, {"arguments"});
    AddBinding<static_cast<Copy>(&Graphics::Blit)>(d, "Blit", kMethodPublic, {"source", "dest"});
    // Index 3 is pass. A script call Blit(source, dest, mat) therefore arrives with pass -1 and
    // goes on to Internal_BlitMaterial as (source, dest, mat, -1, true).
    AddParameterDefaultValue(d.AddMethod<static_cast<WithMaterial>(&Graphics::Blit)>(
                                 "Blit", kMethodPublic, {"source", "dest", "mat", "pass"}),
                             3, "-1");
    AddBinding<&Graphics::Internal_BlitMaterial>(d, "Internal_BlitMaterial", kMethodPrivate,
                                                 {"source", "dest", "mat", "pass", "setRT"});
    // Index 3 is offsets, marked as a parameter array so that scripts can list the Vector2 values
    // one after another; they reach BlitMultiTap as a single array. The private binding below
    // takes the array as it is and carries no mark.
    MarkParameterArray(
        d.AddMethod<&Graphics::BlitMultiTap>("BlitMultiTap", kMethodPublic, {"source", "dest", "mat", "offsets"}), 3);
    AddBinding<&Graphics::Internal_BlitMultiTap>(d, "Internal_BlitMultiTap", kMethodPrivate,
                                                 {"source", "dest", "mat", "offsets"});
}
} // namespace OrmelEngine
