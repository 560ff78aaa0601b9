// The immediate-mode GUI styles' drawing (Runtime/IMGUI/GUIStyleGraphics.h), installed from here
// because the textures, materials, built-in shaders and fonts it needs all sit below this library:
// backgrounds and images go through DrawGUITexture with the blend material, texts through the
// text material with the font's texture, everything cut by the clip texture.

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontMaterial.h"
#include "Runtime/GUI/GUIStyleDrawing.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
const int kGUIResourceHideFlags = 13;
const int kGUIClipTextureSize = 16;
// The skin class's identifier.
const ClassID kGUISkinClassID = (ClassID)114;

// Instance identifiers, so that a resource destroyed behind our back is made again rather than
// used.
struct GUIStyleResources
{
    // Zero means not made yet. The identifier is looked up again at each use.
    InstanceID clipTexture = 0;
    InstanceID blitMaterial = 0;
    InstanceID blendMaterial = 0;
    InstanceID textMaterial = 0;
    InstanceID defaultSkin = 0;
};
GUIStyleResources s_GUIStyleResources;

// 255 inside, 0 on the one-texel border: the shaders multiply by it, so whatever the clip matrix
// maps outside the rectangle vanishes. Point-filtered and clamped so the edge stays sharp.
void EnsureGUIClipTexture()
{
    // Cheap when the texture is alive, so it can run ahead of each material request.
    if (dynamic_pptr_cast<Texture2D>(FindObjectByInstanceID(s_GUIStyleResources.clipTexture)) != nullptr)
        return;
    Texture2D* texture = CreateTexture2DObject(kMemBaseObject);
    if (texture == nullptr)
        return;
    texture->SetHideFlags(kGUIResourceHideFlags);
    if (!texture->InitTexture(kGUIClipTextureSize, kGUIClipTextureSize, kTexFormatAlpha8, 0, 1))
        return;
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < kGUIClipTextureSize; ++y)
        for (int x = 0; x < kGUIClipTextureSize; ++x)
        {
            // With 16 texels a side, indices 0 and 15 are border, which leaves 14 by 14 texels of
            // 255 in the middle.
            const bool border = x == 0 || y == 0 || x == kGUIClipTextureSize - 1 || y == kGUIClipTextureSize - 1;
            pixels[y * kGUIClipTextureSize + x] = border ? 0 : 255;
        }
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    texture->Apply(false, false);
    s_GUIStyleResources.clipTexture = texture->GetInstanceID();
    // Set globally, so the GUI materials need no clip texture of their own. Linking the matrix
    // property to the entry lets shaders read this texture's matrix under the second name.
    if (TexEnv* environment = Glintmark::GetGlobalProperties().SetTexture(FastPropertyName("_GUIClipTexture"), texture))
        environment->matrixProperty = FastPropertyName("_GUIClipTextureMatrix").index;
}

// Gives the material named by kept, or makes one from the built-in shader and writes its
// identifier back through the reference. Null when the shader or the material cannot be had; a
// later call then tries again.
Ormel::Material* EnsureGUIMaterial(InstanceID& kept, const char* shaderName)
{
    // Comes before the early return, because the clip texture may have been destroyed while the
    // material survived.
    EnsureGUIClipTexture();
    if (auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(kept)))
        return material;
    Shader* shader = GetBuiltinResource<Shader>(shaderName);
    if (shader == nullptr)
        return nullptr;
    Ormel::Material* material = Ormel::Material::CreateFromShader(shader, kGUIResourceHideFlags);
    kept = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

class GUIStyleDrawing final : public GUIStyleGraphics
{
public:
    bool GetTextureSize(Object& object, Vector2f& size) override
    {
        // An object that is no texture gives false and leaves size untouched.
        Texture* texture = dynamic_pptr_cast<Texture>(&object);
        if (texture == nullptr)
            return false;
        size = Vector2f((float)texture->GetDataWidth(), (float)texture->GetDataHeight());
        return true;
    }

    void DrawTexture(const Rectf& rect, Object& object, const RectOffset& border, ColorRGBA32 color) override
    {
        Texture* texture = dynamic_pptr_cast<Texture>(&object);
        Ormel::Material* material = GetBlend();
        if (texture == nullptr || material == nullptr)
            return;
        // The source rectangle spans the whole texture; the four border widths are handed on for
        // DrawGUITexture to apply.
        DrawGUITexture(rect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), border.m_Left, border.m_Right, border.m_Top,
                       border.m_Bottom, color, material);
    }

    void DrawText(TextLayout& layout, Font& font, const Vector2f& position) override
    {
        GfxDevice* device = PeekGfxDevice();
        Ormel::Material* material = EnsureGUIMaterial(s_GUIStyleResources.textMaterial,
                                                      "Internal-GUITextureClipText.shader");
        if (device == nullptr || material == nullptr)
            return;
        // The colour travels in the layout's vertices.
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        // The font's own texture comes first, then the one its default material holds. If neither
        // exists, null is still set, so the shared material does not keep the previous font's
        // texture.
        Texture* fontTexture = font.GetTexture().Resolve();
        if (fontTexture == nullptr)
            if (FontMaterial* fontMaterial = font.GetDefaultMaterial().Resolve())
                fontTexture = fontMaterial->GetTexture(FastPropertyName("_MainTex"));
        material->SetTexture(FastPropertyName("_MainTex"), fontTexture);

        Matrix4x4f view;
        Matrix4x4f world;
        // Copied by value, because the device hands out pointers and both matrices are replaced
        // below.
        std::memcpy(view.m_Data, device->GetViewMatrix(), sizeof(view.m_Data));
        std::memcpy(world.m_Data, device->GetWorldMatrix(), sizeof(world.m_Data));
        Matrix4x4f placed;
        Matrix4x4SetTranslate(placed, Vector3f(position.x, position.y, 0.0f));
        // Replaces the view rather than multiplying into it: with position (10, 20), a layout
        // vertex at (3, 4) ends up at (13, 24). The world matrix becomes identity so that nothing
        // else moves the text.
        device->SetViewMatrix(placed);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device->SetWorldMatrix(identity);
        const int passCount = material->GetPassCount();
        // A pass that yields no channel map is skipped, and the remaining passes still draw.
        for (int pass = 0; pass < passCount; ++pass)
            if (const VertexChannelMap* channels = material->SetPass(pass))
                layout.Draw(*channels);
        // Put back for whatever is drawn next; the early returns above happen before either matrix
        // changes.
        device->SetViewMatrix(view);
        device->SetWorldMatrix(world);
    }

    Object* GetBlendMaterial() override { return GetBlend(); }
    Object* GetBlitMaterial() override
    {
        return EnsureGUIMaterial(s_GUIStyleResources.blitMaterial, "Internal-GUITextureBlit.shader");
    }

    Object* GetDefaultSkin() override
    {
        // Looked up by identifier first, so the built-in resource is requested again only when the
        // skin is gone or was never loaded.
        if (Object* skin = FindObjectByInstanceID(s_GUIStyleResources.defaultSkin))
            return skin;
        Object* skin = GetBuiltinResource(kGUISkinClassID, "GameSkin/GameSkin.guiskin");
        s_GUIStyleResources.defaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
        return skin;
    }

private:
    // DrawTexture and GetBlendMaterial share this one material, so a property set on it through
    // either route affects both.
    static Ormel::Material* GetBlend()
    {
        return EnsureGUIMaterial(s_GUIStyleResources.blendMaterial, "Internal-GUITextureClip.shader");
    }
};

GUIStyleDrawing s_GUIStyleDrawing;
// The drawing object is declared just above and holds no state of its own. Installing its address
// during static initialization means no start-up call is needed.
const bool s_GUIStyleDrawingInstalled = (SetGUIStyleGraphics(&s_GUIStyleDrawing), true);
} // namespace

void ReleaseGUIStyleResources()
{
    // The default skin is left out on purpose of ownership: it comes from the built-in resources,
    // whereas these four are created here. Zeroing each identifier makes the next Ensure call
    // build a new object.
    for (InstanceID* kept : {&s_GUIStyleResources.blitMaterial, &s_GUIStyleResources.blendMaterial,
                             &s_GUIStyleResources.textMaterial, &s_GUIStyleResources.clipTexture})
    {
        if (Object* object = FindObjectByInstanceID(*kept))
            DeleteObject(object);
        *kept = 0;
    }
    // The global sheet would otherwise go on referring to the clip texture deleted above.
    Glintmark::GetGlobalProperties().SetTexture(FastPropertyName("_GUIClipTexture"), nullptr);
}
