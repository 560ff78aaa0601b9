#pragma once
// UI2DSprite: the widget that draws an engine sprite asset (a rectangle of a texture with the
// transparent margins its packing trimmed away) through the sprite base. The margins become the
// widget's paddings; the widget's own border slices it. It draws with its material, else its
// shader ("Unlit/Transparent Colored" found and kept when none is set), and knows whether that
// shader wants premultiplied colours. The game's icon widget: screens swap characters, parts
// and badges by setting sprite2D.
#include <cstdint>

#include "game/uikit/UIBasicSprite.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Graphics/Sprite.h"

namespace Game
{
struct UI2DSprite : UIBasicSprite
{
    OrmelEngine::Sprite* mSprite;
    OrmelEngine::Material* mMat;
    OrmelEngine::Shader* mShader;
    OrmelEngine::Vector4 mBorder;
    // Switched to at the next update (the sprite animation leaves its frames here).
    OrmelEngine::Sprite* nextSprite;
    // Whether the shader is a premultiplied one: -1 not known yet, 0 no, 1 yes.
    int32_t mPMA;

    void ctor();

    OrmelEngine::Sprite* get_sprite2D() { return mSprite; }
    // A different sprite leaves the panel and joins one again, dropping a pending next sprite.
    void set_sprite2D(OrmelEngine::Sprite* value);
    OrmelEngine::Material* get_material() { return mMat; }
    void set_material(OrmelEngine::Material* value);
    OrmelEngine::Shader* get_shader();
    void set_shader(OrmelEngine::Shader* value);
    // The sprite's texture, else the material's.
    OrmelEngine::Texture* get_mainTexture();
    bool get_premultipliedAlpha();
    OrmelEngine::Vector4 get_border() { return mBorder; }
    void set_border(OrmelEngine::Vector4 value);
    // The widget less the sprite's trimmed margins (scaled to the widget for simple and filled
    // drawing, an odd size adding one to the right or top), within the draw region and border.
    OrmelEngine::Vector4 get_drawingDimensions();
    // The sprite's whole size rounded up to even, unless tiled, or sliced or advanced with a
    // border.
    void MakePixelPerfect();
    void OnUpdate();
    void OnFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                BetterList<OrmelEngine::Color32>* cols);

    // The trimmed margins of the sprite, left, bottom, right, top, and its whole size, rounded.
    struct Trim
    {
        int32_t left, bottom, right, top, width, height;
    };
    static Trim TrimOf(OrmelEngine::Sprite* sprite);

    BREVIX_CLASS(UI2DSprite)
};
} // namespace Game
