#pragma once
// A renderer's own property values reach the material it draws with before each of its
// passes is applied: those of the properties the sub-shader's passes use, a 1 x 4 value
// through Material::SetColor, 1 x 1 through SetFloat and 4 x 4 through SetMatrix; texture
// records and other shapes are not applied here. The block holds colours as the pass takes
// them (linear in the linear colour space); they reach the pass converted once.
//
// Materials are shared, so what a renderer wrote must not reach the draws of others: each
// material remembers the values the last renderer replaced and gets them back before it is
// applied for any renderer again, so a renderer without values (or with other ones) draws
// with the material's own. A value changed meanwhile by anyone else stays as they left it.
// PutBackRendererValues gives every material its own values back, once a camera has rendered.

class BaseRenderer;
class Shader;
namespace Ormel
{
class Material;
}

void ApplyCustomProperties(const BaseRenderer& renderer, Ormel::Material& material, const Shader& shader, int subShaderIndex);
void PutBackRendererValues();
