#include "Runtime/Fonts/FontMaterial.h"

#include "Runtime/Graphics/Texture/Texture.h"

InstanceID GetFontMaterialMainTexture(const FontMaterial* material)
{
    if (material == nullptr)
        return 0;
    // The saved entry's reference, so a texture that is not loaded yet still names itself.
    const auto& texEnvs = material->GetSavedProperties().m_TexEnvs;
    const auto found = texEnvs.find(FastPropertyName("_MainTex"));
    return found != texEnvs.end() ? found->second.texture.GetInstanceID() : 0;
}
