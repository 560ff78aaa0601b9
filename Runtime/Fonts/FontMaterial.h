#pragma once
// The material a font draws its text with, in one place: the font's stored reference names
// this type, and the few things the fonts ask of a material are answered here.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Shaders/Material.h"

typedef Ormel::Material FontMaterial;

// The instance identifier of the material's "_MainTex" texture; 0 for none or no material.
InstanceID GetFontMaterialMainTexture(const FontMaterial* material);
