/*
 * Draws two camera effects by chains of blits between quarter-size buffers. BlurEffect shrinks the
 * picture into one temporary buffer, passes it back and forth between two, and gives both back
 * within the frame; its material is static and built on demand. MobileBloom keeps its two buffers
 * from frame to frame until it is disabled, and steers the passes of bloomMaterial through vectors
 * that must be set before the blit that uses them. Both components switch themselves off when
 * their support checks fail.
 */
#include "game/framework/ImageEffects.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SystemInfo.h"
#include "scriptapi/Graphics/Graphics.h"

namespace Game
{
namespace ImageEffectsParts
{
using OrmelEngine::Object;
using OrmelEngine::RenderTexture;
using OrmelEngine::Vector2;
using OrmelEngine::Vector4;

// The four samples sit at the corners of a square around the pixel, off away on each axis; a
// larger off spreads the blur without costing more samples.
void MultiTap(RenderTexture* source, RenderTexture* dest, OrmelEngine::Material* material, float off)
{
    auto* offsets = brevix::NewArray<Vector2>(4);
    (*offsets)[0] = Vector2{-off, -off};
    (*offsets)[1] = Vector2{-off, off};
    (*offsets)[2] = Vector2{off, off};
    (*offsets)[3] = Vector2{off, -off};
    OrmelEngine::Graphics::BlitMultiTap(source, dest, material, offsets);
}

void SetVector(OrmelEngine::Material* material, const char* name, Vector4 value)
{
    material->SetVector(brevix::NewStringUtf8(name), value);
}
} // namespace ImageEffectsParts

OrmelEngine::Material* BlurEffect::m_Material = nullptr;

void BlurEffect::ctor()
{
    BrevixBehaviour::ctor();
    iterations = 3;
    blurSpread = 0.6f;
}

// Builds the shared material on first use and again after OnDisable has dropped it. The instance
// that builds it supplies its own blurShader, and the other blurs draw with that material too.
OrmelEngine::Material* BlurEffect::get_material()
{
    if (!OrmelEngine::Object::op_Implicit(m_Material))
    {
        m_Material = brevix::New<OrmelEngine::Material>();
        m_Material->ctor_shader(blurShader);
        // Kept out of saved scenes, the material is owned by this class, and OnDisable destroys it
        // explicitly.
        m_Material->set_hideFlags(OrmelEngine::HideFlags::DontSave);
    }
    return m_Material;
}

void BlurEffect::Start()
{
    BREVIX_FRAME(BlurEffect, "Start");
    if (!OrmelEngine::SystemInfo::get_supportsImageEffects())
    {
        set_enabled(false);
        return;
    }
    // The shader is tested first: the short circuit keeps get_material from building a material
    // out of a missing shader.
    if (!OrmelEngine::Object::op_Implicit(blurShader) || !get_material()->get_shader()->get_isSupported())
        set_enabled(false);
}

void BlurEffect::OnDisable()
{
    if (OrmelEngine::Object::op_Implicit(m_Material))
        OrmelEngine::Object::DestroyImmediate(m_Material);
    // Cleared outside the test, so no stale pointer remains and the next get_material builds anew.
    m_Material = nullptr;
}

// The offset grows with each pass: at the default blurSpread of 0.6, iterations 0, 1 and 2 sample
// 0.5, 1.1 and 1.7 away. The added half keeps the first pass from sampling the same point four
// times.
void BlurEffect::FourTapCone(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* dest, int32_t iteration)
{
    ImageEffectsParts::MultiTap(source, dest, get_material(), (float)iteration * blurSpread + 0.5f);
}

void BlurEffect::DownSample4x(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* dest)
{
    ImageEffectsParts::MultiTap(source, dest, get_material(), 1.0f);
}

void BlurEffect::OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination)
{
    BREVIX_FRAME(BlurEffect, "OnRenderImage");
    brevix::NotNull(source);
    // Integer division: a source of 1920 by 1080 gets buffers of 480 by 270.
    const int32_t width = source->get_width() / 4;
    const int32_t height = source->get_height() / 4;
    OrmelEngine::RenderTexture* a = OrmelEngine::RenderTexture::GetTemporary(width, height, 0);
    OrmelEngine::RenderTexture* b = OrmelEngine::RenderTexture::GetTemporary(width, height, 0);
    DownSample4x(source, a);
    // The buffers swap roles on each pass, since a pass reads one and writes the other: even
    // passes go from a to b, odd ones from b to a.
    for (int32_t i = 0; i < iterations; ++i)
    {
        if (i % 2 == 0)
            FourTapCone(a, b, i);
        else
            FourTapCone(b, a, i);
    }
    // Picks the buffer written last. Three iterations end in b, two in a; with zero or fewer the
    // loop does not run and a still holds the shrunken picture.
    OrmelEngine::Graphics::Blit(iterations > 0 && iterations % 2 == 1 ? b : a, destination);
    // Released only after the last blit has read them; each GetTemporary above is paired with one
    // release.
    OrmelEngine::RenderTexture::ReleaseTemporary(a);
    OrmelEngine::RenderTexture::ReleaseTemporary(b);
}

void MobileBloom::ctor()
{
    BrevixBehaviour::ctor();
    intensity = 0.7f;
    threshhold = 0.75f;
    blurWidth = 1.0f;
}

// Only a positive answer is kept; a negative one is worked out again on the next call. The order
// of the tests matters: material and shader are checked before anything is called on them.
bool MobileBloom::Supported()
{
    if (supported)
        return true;
    supported = OrmelEngine::SystemInfo::get_supportsImageEffects() &&
                OrmelEngine::SystemInfo::get_supportsRenderTextures() &&
                OrmelEngine::Object::op_Implicit(bloomMaterial) &&
                OrmelEngine::Object::op_Implicit(bloomMaterial->get_shader()) &&
                bloomMaterial->get_shader()->get_isSupported();
    return supported;
}

// Makes whichever buffer is absent, so after the first frame it normally does nothing. The size
// comes from the screen at creation and stays until OnDisable drops the buffers. The loop takes
// the addresses of the fields in order to write the new textures into them.
void MobileBloom::CreateBuffers()
{
    for (OrmelEngine::RenderTexture** buffer : {&tempRtA, &tempRtB})
    {
        if (OrmelEngine::Object::op_Implicit(*buffer))
            continue;
        *buffer = brevix::New<OrmelEngine::RenderTexture>();
        (*buffer)->ctor(OrmelEngine::Screen::get_width() / 4, OrmelEngine::Screen::get_height() / 4, 0);
        (*buffer)->set_hideFlags(OrmelEngine::HideFlags::DontSave);
    }
}

// True means the frame is already finished: the picture was copied through unchanged and the
// caller must draw nothing more.
bool MobileBloom::EarlyOutIfNotSupported(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination)
{
    if (Supported())
        return false;
    set_enabled(false);
    OrmelEngine::Graphics::Blit(source, destination);
    return true;
}

void MobileBloom::OnDisable()
{
    for (OrmelEngine::RenderTexture** buffer : {&tempRtA, &tempRtB})
    {
        // Resetting the fields lets CreateBuffers build new textures when the component is enabled
        // again.
        if (OrmelEngine::Object::op_Implicit(*buffer))
            OrmelEngine::Object::DestroyImmediate(*buffer);
        *buffer = nullptr;
    }
}

OrmelEngine::Vector4 MobileBloom::BrightPassParameter(float threshhold, float intensity)
{
    // Nothing lies above a threshold of 1 or more: no scale, and no division by 1 - 1.
    const float scale = threshhold < 1.0f ? intensity / (1.0f - threshhold) : 0.0f;
    // The defaults, intensity 0.7 and threshold 0.75, give 0.7 / 0.25 = 2.8.
    return OrmelEngine::Vector4{0.0f, 0.0f, threshhold, scale};
}

// Pass 1 of the material fills tempRtB from the source, pass 2 blurs it by way of tempRtA and
// back, and pass 0 draws the source together with the result.
void MobileBloom::OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination)
{
    BREVIX_FRAME(MobileBloom, "OnRenderImage");
    using ImageEffectsParts::SetVector;
    brevix::NotNull(source);
    CreateBuffers();
    if (EarlyOutIfNotSupported(source, destination))
        return;
    const float x = 1.0f / (float)source->get_width();
    const float y = 1.0f / (float)source->get_height();
    SetVector(bloomMaterial, "_Parameter", BrightPassParameter(threshhold, intensity));
    // Each vector packs two x, y offsets; together the two name the four corners 1.5 source texels
    // away on both axes.
    SetVector(bloomMaterial, "_OffsetsA", {1.5f * x, 1.5f * y, -1.5f * x, 1.5f * y});
    SetVector(bloomMaterial, "_OffsetsB", {-1.5f * x, -1.5f * y, 1.5f * x, -1.5f * y});
    OrmelEngine::Graphics::Blit(source, tempRtB, bloomMaterial, 1);
    // The buffers are a quarter of the screen's size, so one of their texels spans four of a
    // screen-sized source: at width 1920 and blurWidth 1 the step is 4 / 1920 = 1 / 480.
    const float sx = x * 4.0f * blurWidth;
    const float sy = y * 4.0f * blurWidth;
    // A round blurs along x into tempRtA, then along y back into tempRtB, with samples 0.5 and 1.5
    // steps to either side. It therefore always ends in tempRtB, whether extraBlurry asks for one
    // round or two.
    for (int round = 0; round < (extraBlurry ? 2 : 1); ++round)
    {
        SetVector(bloomMaterial, "_OffsetsA", {1.5f * sx, 0.0f, -1.5f * sx, 0.0f});
        SetVector(bloomMaterial, "_OffsetsB", {0.5f * sx, 0.0f, -0.5f * sx, 0.0f});
        OrmelEngine::Graphics::Blit(tempRtB, tempRtA, bloomMaterial, 2);
        SetVector(bloomMaterial, "_OffsetsA", {0.0f, 1.5f * sy, 0.0f, -1.5f * sy});
        SetVector(bloomMaterial, "_OffsetsB", {0.0f, 0.5f * sy, 0.0f, -0.5f * sy});
        OrmelEngine::Graphics::Blit(tempRtA, tempRtB, bloomMaterial, 2);
    }
    // Bound before the final blit, which has the source as its input and can reach the blurred
    // picture only through this property.
    bloomMaterial->SetTexture(brevix::NewStringUtf8("_Bloom"), tempRtB);
    OrmelEngine::Graphics::Blit(source, destination, bloomMaterial, 0);
}

BREVIX_DEFINE_CLASS(BlurEffect, OrmelEngine::BrevixBehaviour, kGameImage, "", "BlurEffect", brevix::kTypePublic)
{
    d.AddField("iterations", &BlurEffect::iterations);
    d.AddField("blurSpread", &BlurEffect::blurSpread);
    d.AddField("blurShader", &BlurEffect::blurShader);
    d.AddStaticField("m_Material", &BlurEffect::m_Material);
    d.AddCtor<&BlurEffect::ctor>();
    d.AddMethod<&BlurEffect::get_material>("get_material", brevix::kMethodPublic);
    d.AddMethod<&BlurEffect::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&BlurEffect::OnDisable>("OnDisable", brevix::kMethodPrivate);
    d.AddMethod<&BlurEffect::OnRenderImage>("OnRenderImage", brevix::kMethodPrivate, {"source", "destination"});
}

BREVIX_DEFINE_CLASS(MobileBloom, OrmelEngine::BrevixBehaviour, kGameImage, "", "MobileBloom", brevix::kTypePublic)
{
    d.AddField("intensity", &MobileBloom::intensity);
    d.AddField("threshhold", &MobileBloom::threshhold);
    d.AddField("blurWidth", &MobileBloom::blurWidth);
    d.AddField("extraBlurry", &MobileBloom::extraBlurry);
    d.AddField("bloomMaterial", &MobileBloom::bloomMaterial);
    d.AddField("supported", &MobileBloom::supported);
    // Marked as not serialized: the buffers are made at run time and are not stored with the
    // component.
    d.AddField("tempRtA", &MobileBloom::tempRtA, brevix::kFieldPublic | brevix::kFieldNotSerialized);
    d.AddField("tempRtB", &MobileBloom::tempRtB, brevix::kFieldPublic | brevix::kFieldNotSerialized);
    d.AddCtor<&MobileBloom::ctor>();
    d.AddMethod<&MobileBloom::OnDisable>("OnDisable", brevix::kMethodPrivate);
    d.AddMethod<&MobileBloom::OnRenderImage>("OnRenderImage", brevix::kMethodPrivate, {"source", "destination"});
}

BREVIX_DEFINE_CLASS(cdn, OrmelEngine::BrevixBehaviour, kGameImage, "", "cdn", brevix::kTypePublic) {}
} // namespace Game
