#pragma once
// Post-processing components on a camera, handed its finished picture (OnRenderImage): a blur
// that shrinks the picture to a quarter each way and spreads it with four-tap passes, and a
// bloom that keeps the bright parts of a quarter-size copy, blurs them and lays them over the
// picture. Both are off on a device that cannot run them; the bloom then copies the picture
// through on its first frame. `cdn` is a component without fields or behaviour.
//
// The bloom's bright pass scales what lies above `threshhold` by intensity / (1 - threshhold);
// at a threshold of 1 or more nothing passes, so the scale is 0 rather than a division by zero.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/Graphics/Shader.h"

namespace Game
{
struct BlurEffect : OrmelEngine::BrevixBehaviour
{
    int32_t iterations;
    float blurSpread;
    OrmelEngine::Shader* blurShader;
    // Shared by every blur, never saved; destroyed when a blur is disabled and built again on
    // next use.
    static OrmelEngine::Material* m_Material;

    void ctor();
    OrmelEngine::Material* get_material();
    void Start();
    void OnDisable();
    void FourTapCone(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* dest, int32_t iteration);
    void DownSample4x(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* dest);
    void OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination);
    BREVIX_CLASS(BlurEffect)
};

struct MobileBloom : OrmelEngine::BrevixBehaviour
{
    float intensity;
    float threshhold;
    float blurWidth;
    bool extraBlurry;
    OrmelEngine::Material* bloomMaterial;
    bool supported;
    OrmelEngine::RenderTexture* tempRtA;
    OrmelEngine::RenderTexture* tempRtB;

    void ctor();
    bool Supported();
    void CreateBuffers();
    bool EarlyOutIfNotSupported(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination);
    void OnDisable();
    void OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination);
    // The bright pass's "_Parameter": (0, 0, threshold, scale), the scale 0 at a threshold of 1 or
    // more.
    static OrmelEngine::Vector4 BrightPassParameter(float threshhold, float intensity);
    BREVIX_CLASS(MobileBloom)
};

struct cdn : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(cdn)
};
} // namespace Game
