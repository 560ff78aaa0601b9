#include "Runtime/Fonts/FontMaterial.h"

InstanceID GetFontMaterialMainTexture(const FontMaterial* material)
{
    return material != nullptr ? material->GetTexture("_MainTex") : 0;
}
