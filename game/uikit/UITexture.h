#pragma once
// UITexture: the widget that shows a whole texture, or a rectangle of it, with a material or a
// shader of its own, drawn simple, sliced (its border in pixels), tiled, filled or advanced by
// the sprite base. At most one of material and shader is in force: setting one clears the other.
#include <cstdint>

#include "game/uikit/UIBasicSprite.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
struct UITexture : UIBasicSprite
{
    OrmelEngine::Rect mRect;
    OrmelEngine::Texture* mTexture;
    OrmelEngine::Material* mMat;
    OrmelEngine::Shader* mShader;
    OrmelEngine::Vector4 mBorder;
    // Whether the material's shader is a premultiplied one: -1 not known yet, 0 no, 1 yes.
    int32_t mPMA;

    void ctor();

    // The texture set, else the material's main texture.
    OrmelEngine::Texture* get_mainTexture();
    void set_mainTexture(OrmelEngine::Texture* value);
    OrmelEngine::Material* get_material() { return mMat; }
    void set_material(OrmelEngine::Material* value);
    // The material's shader; without a material the one set, else "Unlit/Transparent Colored"
    // found and kept.
    OrmelEngine::Shader* get_shader();
    void set_shader(OrmelEngine::Shader* value);
    // Kept until the texture, material or shader setter runs.
    bool get_premultipliedAlpha();
    OrmelEngine::Vector4 get_border() { return mBorder; }
    void set_border(OrmelEngine::Vector4 value);
    OrmelEngine::Rect get_uvRect() { return mRect; }
    void set_uvRect(OrmelEngine::Rect value);
    // The widget's rectangle less one texel at the far edge of an odd-sized simple or filled
    // texture, within the draw region and the border.
    OrmelEngine::Vector4 get_drawingDimensions();
    // The texture's size rounded up to even, unless tiled, or sliced or advanced with a border.
    void MakePixelPerfect();
    void OnFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                BetterList<OrmelEngine::Color32>* cols);
    BREVIX_CLASS(UITexture)
};
} // namespace Game
