// The parts the hub's levels share: the kit, the placing helpers and the hub's economy.
#include "tools/databuilder/HubParts.h"

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder::hubparts
{
// The unlit colour shader blended over what lies behind, without depth writes: the pop-ups'
// darkening backgrounds fade in through their material's alpha.
std::string BlendedShaderText()
{
    // The edits are made on a copy of the plain shader's text, so both shaders share one program
    // and differ in name, queue and blending. Each search runs on the text as already edited,
    // which keeps the positions right after the earlier insertions.
    std::string text = kUnlitColorShader;
    // The 15 is the length of "Demo/UnlitColor". The new name lets both shaders stand in the same
    // data without sharing one. The plain shader's text has to contain the name, since replacing
    // at a position that was not found throws.
    text.replace(text.find("Demo/UnlitColor"), 15, "Demo/UnlitBlended");
    const size_t pass = text.find("Pass {");
    // The tags go in just before the pass, so they belong to the subshader. The Transparent queue
    // draws these quads after the opaque ones, which must already be on screen to be blended over.
    text.insert(pass, "Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n\t\t");
    // The blend state follows "Cull Off", whose 8 characters are skipped, and so lands inside the
    // pass. With ZWrite off, a backdrop that is still fully clear does not hide what is drawn
    // behind it later.
    const size_t cull = text.find("Cull Off");
    text.insert(cull + 8, " ZWrite Off\n\t\t\tBlend SrcAlpha OneMinusSrcAlpha");
    return text;
}

// Looks the shader up by resource name, renames its declaration and then applies the edits in
// order. An unknown resource gives an empty string, and an edit whose text is absent is passed
// over without a sign, so a caller that depends on an edit has to know the built-in text.
std::string BuiltinVariant(const char* resource, const char* declared, const char* name,
                           const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const BuiltinShaderText& builtin : GetBuiltinShaderTexts())
        if (std::string(builtin.resourceName) == resource)
        {
            std::string text = builtin.text;
            // The whole declaration is matched with its quotes, so the same name elsewhere in the
            // text, as in a fallback, is not taken for it.
            const std::string from = std::string("Shader \"") + declared + "\"";
            if (size_t at = text.find(from); at != std::string::npos)
                text.replace(at, from.size(), std::string("Shader \"") + name + "\"");
            // Each edit changes the first match alone and sees the result of the edits before it.
            // For the text shader, the first "Tags { " gains the Transparent queue and the tags
            // already there stay behind it.
            for (const auto& [was, now] : edits)
                if (size_t at = text.find(was); at != std::string::npos)
                    text.replace(at, was.size(), now);
            return text;
        }
    return std::string();
}


// The sprite covers the full texture with its pivot in the middle, so a position given to a sprite
// object is the picture's centre. The texture must already be filled, since its data size sets
// both the rectangle and the texture transform.
Sprite* WholeSprite(const char* name, Texture2D& texture, float pixelsPerUnit, MadeObjects& made,
                    std::vector<Object*>& assets)
{
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName(name);
    sprite->Initialize(Rectf(0.0f, 0.0f, (float)texture.GetDataWidth(), (float)texture.GetDataHeight()),
                       Vector2f(0.5f, 0.5f), pixelsPerUnit);
    SpriteRenderData& data = sprite->GetRenderData();
    data.texture = PPtr<Texture2D>(&texture);
    // Stored vertices keep no texture coordinates: the player derives them from the transform
    // (texels from the pivot per unit), without which every texel drawn is the first one.
    data.settingsRaw |= SpriteRenderData::kSettingsUVFromTransform;
    // Scale and offset for x, then for y. An 8 by 12 texture at 10 pixels per unit spans -0.4 to
    // 0.4 across, and -0.4 * 10 + 4 gives texel 0 while 0.4 * 10 + 4 gives texel 8. The same sum
    // takes y from -0.6 to 0.6 onto 0 to 12.
    data.uvTransform = Vector4f(pixelsPerUnit, 0.5f * (float)texture.GetDataWidth(), pixelsPerUnit,
                                0.5f * (float)texture.GetDataHeight());
    assets.push_back(&texture);
    assets.push_back(sprite);
    return sprite;
}

// The texture and the sprite get the same name. When the texture cannot be made the result is null
// and nothing is added to assets; the reason is left to MakePixelTexture, which is given error.
Sprite* SolidSprite(const char* name, ColorRGBA32 colour, float width, float height, MadeObjects& made,
                    std::vector<Object*>& assets, std::string& error)
{
    constexpr float kPixelsPerUnit = 10.0f;
    // Adding a half rounds to the nearest pixel instead of cutting off, which matters because a
    // product such as 0.8f * 10 may fall just under a whole number. A battery of 0.8 by 1.2 units
    // becomes 8 by 12 pixels.
    const int w = (int)(width * kPixelsPerUnit + 0.5f), h = (int)(height * kPixelsPerUnit + 0.5f);
    Texture2D* texture = MakePixelTexture(name, w, h, [colour](int, int) { return colour; }, made, error);
    return texture != nullptr ? WholeSprite(name, *texture, kPixelsPerUnit, made, assets) : nullptr;
}

namespace
{
// The mesh drawn with the material at the position, under the parent, scaled to the size.
Renderer* PlaceMesh(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, Mesh& mesh,
                    Ormel::Material& material, Vector2f size, Ormel::GameObject** placed)
{
    // The material is listed here for both kinds of quad, so the callers must not append it again.
    // The meshes are shared between quads and are listed once, where they are made.
    kit.assets.push_back(&material);
    Ormel::GameObject* object = MeshObject(kit.builder, name, position, mesh, material);
    if (object == nullptr)
        return nullptr;
    // Positions given to the placing helpers are scene positions, not offsets from the parent.
    // Parenting with true keeps the object where it was put, whatever the parent's own position.
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), true);
    // The scale is set after the parenting, which would otherwise recompute it to keep the
    // object's size in the scene. The mesh is one unit wide and high, so the scale is the quad's
    // size as long as the parents are unscaled.
    object->GetTransform()->SetLocalScale(Vector3f(size.x, size.y, 1.0f));
    if (placed != nullptr)
        *placed = object;
    return static_cast<Renderer*>(object->QueryComponentExactClass(kClassMeshRenderer));
}
} // namespace

// A unit quad of a material of its own in the colour (opaque, or blended by its alpha), scaled to
// the size.
Renderer* PlaceQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, ColorRGBAf colour,
                    Vector2f size, Ormel::GameObject** placed, bool blended)
{
    // Each quad has its own material because the colour lives there and not in the renderer:
    // changing one quad's colour or alpha leaves the others alone. Sprites, by contrast, share one
    // material and carry their tint in the renderer.
    Ormel::Material* material = MakeMaterial(name, blended ? *kit.blended : *kit.shader, kit.made);
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName("_Color"), colour);
    return PlaceMesh(kit, name, parent, position, *kit.quad, *material, size, placed);
}

Renderer* PlaceTexturedQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                            Texture2D* texture, Vector2f size, Ormel::GameObject** placed)
{
    // The mesh is made on first use and kept in the kit, so a level without textured quads carries
    // no unused mesh and later calls share the one made. It is stored after it has been built in
    // full, so a failed attempt leaves the field null.
    if (kit.texturedQuad == nullptr)
    {
        Mesh* mesh = WhiteQuad(kit.builder, kit.made, "TexturedQuad", 1.0f, 1.0f);
        if (mesh == nullptr)
            return nullptr;
        // One coordinate for each of the quad's four vertices, going round from the lower left.
        // The order has to follow the vertex order of WhiteQuad, or the picture comes out turned
        // or mirrored.
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->SetUV(0, uvs, 4);
        kit.assets.push_back(mesh);
        kit.texturedQuad = mesh;
    }
    // The shader is taken from the sprites' material, so textured quads blend just as sprites do.
    // A missing shader and a failed material both end in the null test below.
    Shader* shader = kit.sprites->GetShader();
    Ormel::Material* material = shader != nullptr ? MakeMaterial(name, *shader, kit.made) : nullptr;
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    if (texture != nullptr)
        material->SetTexture(FastPropertyName("_MainTex"), texture);
    return PlaceMesh(kit, name, parent, position, *kit.texturedQuad, *material, size, placed);
}

// A game object drawing the sprite tinted, scaled to the size.
SpriteRenderer* PlaceSprite(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, Sprite& sprite,
                            ColorRGBAf tint, Vector2f size, Ormel::GameObject** placed)
{
    Ormel::GameObject* object = kit.builder.Make(name, position, parent);
    auto* renderer = kit.builder.Add<SpriteRenderer>(object, kClassSpriteRenderer);
    if (renderer == nullptr)
        return nullptr;
    // All sprites draw with the kit's one material. The picture and the tint are set on the
    // renderer, so a script can swap or recolour one sprite without touching the rest.
    renderer->SetMaterialAt(kit.sprites->GetInstanceID(), 0);
    renderer->SetSprite(sprite.GetInstanceID());
    renderer->SetColor(tint);
    object->GetTransform()->SetLocalScale(Vector3f(size.x, size.y, 1.0f));
    if (placed != nullptr)
        *placed = object;
    return renderer;
}

TextMesh* PlaceText(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, float size,
                    ColorRGBA32 colour, const char* text, int anchor)
{
    Ormel::GameObject* object = kit.builder.Make(name, position, parent);
    auto* renderer = kit.builder.Add<MeshRenderer>(object, kClassMeshRenderer);
    auto* mesh = kit.builder.Add<TextMesh>(object, kClassTextMesh);
    if (renderer == nullptr || mesh == nullptr)
        return nullptr;
    renderer->SetMaterialAt(kit.textMaterial->GetInstanceID(), 0);
    // The reset gives the component its default values and therefore comes before the setters,
    // which it would otherwise undo.
    mesh->Reset();
    mesh->SetFont(kit.font->GetInstanceID());
    // A negative anchor, the declared default, means centred on the position. The balances pass a
    // middle-left anchor instead, so their digits grow to the right and stay clear of the icon.
    mesh->SetAnchor(anchor < 0 ? kTextAnchorMiddleCenter : anchor);
    mesh->SetAlignment(kTextAlignmentCenter);
    mesh->SetColor(colour);
    mesh->SetCharacterSize(size);
    mesh->SetText(text);
    return mesh;
}

// A touch button of the size on the touch table's layer, a tinted sprite with a label.
Game::BasicButton* PlaceButton(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                               Vector2f size, ColorRGBAf tint, const char* label, Ormel::GameObject** face,
                               bool blended)
{
    // The button's object stays unscaled and carries the collider and the script, while the
    // coloured face is a scaled child. This keeps the label, a child of the same object, from
    // being stretched with the face. The label stands 0.1 nearer the camera than the face. Null
    // means some part failed, and parts already placed remain.
    Ormel::GameObject* object = kit.builder.Make(name, position, parent);
    object->SetLayer(kTouchLayer);
    auto* box = kit.builder.Add<BoxCollider>(object, kClassBoxCollider);
    auto* button = kit.builder.Script<Game::BasicButton>(object, "BasicButton");
    if (box == nullptr || button == nullptr ||
        PlaceQuad(kit, "Face", object, position, tint, size, face, blended) == nullptr ||
        (label != nullptr && PlaceText(kit, "Label", object, position + Vector3f(0, 0, -0.1f), 0.3f,
                                       ColorRGBA32(255, 255, 255, 255), label) == nullptr))
        return nullptr;
    // The object has no scale of its own, so the box takes the full size in units and matches the
    // face. The depth of 0.2 reaches 0.1 to either side of the face.
    box->SetSize(Vector3f(size.x, size.y, 0.2f));
    button->addOwnCollider = true;
    // The list starts empty but exists. The button's own box is not entered here; addOwnCollider
    // is set for it instead.
    button->colliders = brevix::List<OrmelEngine::Collider*>::Create();
    return button;
}

// Five battery sprites 1.2 apart centred on the container, all empty.
Ormel::GameObject* PlaceBatteries(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                                  Sprite& empty)
{
    Ormel::GameObject* row = kit.builder.Make(name, position, parent);
    for (int i = 0; i < 5; ++i)
    {
        // Cells are named after the row with their index, "Batteries 0" to "Batteries 4", and are
        // made from left to right, so their order under the row is the order in which they are
        // seen.
        const std::string cell = std::string(name) + " " + std::to_string(i);
        // Taking 2 from the index centres the row: the cells stand at -2.4, -1.2, 0, 1.2 and 2.4
        // from its position. With cells 0.8 wide that leaves gaps of 0.4.
        if (PlaceSprite(kit, cell.c_str(), row, position + Vector3f(1.2f * (float)(i - 2), 0.0f, 0.0f), empty,
                        ColorRGBAf(1, 1, 1, 1)) == nullptr)
            return nullptr;
    }
    return row;
}

bool MakeKit(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets, std::optional<Kit>& kit,
             std::string& error)
{
    // The font comes first because the next steps find its shader and material by their place at
    // the end of assets.
    Font* font = MakeDemoTextFont("Energy Text Font", made, assets);
    if (font == nullptr)
        return (error = "the text meshes' font cannot be made", false);
    // MakeDemoTextFont leaves the text shader and then the text material as the last two entries.
    // Both must be fetched before anything else is appended: each SolidSprite below adds two
    // entries and would shift them.
    auto* textMaterial = static_cast<Ormel::Material*>(assets.back());
    // The hub's texts stand in the scene: hidden behind the panels in front of them and sorted
    // with the other see-through parts, not drawn over everything.
    static_cast<Shader*>(assets[assets.size() - 2])
        ->SetScriptText(BuiltinVariant("Font.shader", "GUI/Text Shader", "Demo/Text",
                                              {{"Tags { ", "Tags { \"Queue\" = \"Transparent\" "},
                                               {"ZTest Always", "ZTest LEqual"}}));
    Sprite* empty = SolidSprite("Battery Empty", ColorRGBA32(110, 110, 125, 255), 0.8f, 1.2f, made, assets, error);
    Sprite* full = SolidSprite("Battery Full", ColorRGBA32(70, 210, 90, 255), 0.8f, 1.2f, made, assets, error);
    Shader* shader = MakeShader("Demo/UnlitColor", kUnlitColorShader, made);
    Shader* blended = MakeShader("Demo/UnlitBlended", BlendedShaderText(), made);
    // With no edits the built-in sprite shader changes in name only.
    Shader* spriteShader =
        MakeShader("Demo/Sprite", BuiltinVariant("Sprites-Default.shader", "Sprites/Default", "Demo/Sprite", {}), made);
    Ormel::Material* sprites = spriteShader != nullptr ? MakeMaterial("Energy Sprites", *spriteShader, made) : nullptr;
    Mesh* quad = WhiteQuad(builder, made, "EnergyQuad", 1.0f, 1.0f);
    // The results are tested together, so every maker above runs even when an earlier one failed.
    // The first reason available is reported: one already in error, then the builder's, then a
    // general one.
    if (empty == nullptr || full == nullptr || shader == nullptr || blended == nullptr || sprites == nullptr ||
        quad == nullptr)
        return (error = !error.empty() ? error : builder.Failed() ? builder.GetError() : "the assets cannot be made", false);
    assets.push_back(shader);
    assets.push_back(blended);
    assets.push_back(quad);
    assets.push_back(spriteShader);
    sprites->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    assets.push_back(sprites);
    // The kit holds references, so it cannot be made empty and filled in later, which is why it is
    // built in place inside the optional. The builder, the made objects and the asset list must
    // outlive it. The textured quad is left at its null default.
    kit.emplace(Kit{builder, made, assets, quad, shader, blended, sprites, font, textMaterial, empty, full});
    return true;
}

bool StartHubLevel(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made, const std::string& levelFile,
                   const char* cameraName, std::vector<Object*>& assets, Camera*& camera, std::optional<Kit>& kit,
                   std::string& error)
{
    camera = PlaceMainDemoCamera(writer, cameraName, levelFile, made, error);
    if (camera == nullptr)
        return false;
    // The mask has every bit set except bit 5, the main UI's layer. Without this the hub's camera
    // would draw those widgets a second time, at their place in the scene.
    camera->SetCullingMask(~(1u << kUILayer));
    // The builder is pointed at the level's file before the kit is made, since MakeKit already
    // uses the builder for the quad. The camera stays set even when the kit then fails, so the
    // returned bool is what tells whether the level has started.
    builder.SetFile(levelFile);
    return MakeKit(builder, made, assets, kit, error);
}

// Works in two stages: first all objects are placed, group by group with a test after each, then
// the scripts' fields are filled. The manager and economy are therefore untouched on failure,
// though objects placed by then stay in the scene. Only the balances go under hub; the bar, the
// pop-ups and the banner are placed without a parent.
bool PlaceEconomy(Kit& kit, Ormel::GameObject* hub, Game::IM& manager, Economy& economy, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    MadeObjects& made = kit.made;
    std::vector<Object*>& assets = kit.assets;
    Sprite* empty = kit.emptyBattery;
    Sprite* full = kit.fullBattery;
    Font* font = kit.font;
    const ColorRGBA32 kWhiteText(255, 255, 255, 255);
    // The balances.
    if (PlaceQuad(kit, "Coin Icon", hub, Vector3f(-6.0f, 5.8f, 0.0f), ColorRGBAf(1.0f, 0.8f, 0.1f, 1), Vector2f(0.6f, 0.6f)) == nullptr ||
        PlaceQuad(kit, "Diamond Icon", hub, Vector3f(2.2f, 5.8f, 0.0f), ColorRGBAf(0.3f, 0.85f, 1.0f, 1), Vector2f(0.6f, 0.6f)) == nullptr)
        return (error = builder.GetError(), false);
    // The two labels are tested further down, together with the energy bar's parts.
    TextMesh* coins = PlaceText(kit, "Coins", hub, Vector3f(-5.5f, 5.8f, 0.0f), 0.42f, kWhiteText, "0000000",
                                       kTextAnchorMiddleLeft);
    TextMesh* diamonds = PlaceText(kit, "Diamonds", hub, Vector3f(2.7f, 5.8f, 0.0f), 0.42f, kWhiteText,
                                          "0000000", kTextAnchorMiddleLeft);

    // The energy bar.
    Ormel::GameObject* barObject = builder.Make("Energy Bar", Vector3f(0.0f, 3.6f, 0.0f));
    auto* bar = builder.Script<Game::HealthMoto>(barObject, "HealthMoto");
    Ormel::GameObject* batteries = PlaceBatteries(kit, "Batteries", barObject, Vector3f(0.0f, 3.6f, 0.0f), *empty);
    Ormel::GameObject* marker = nullptr;
    Game::BasicButton* repair = PlaceButton(kit, "Repair Button", barObject, Vector3f(0.0f, 0.9f, 0.0f),
                                                   Vector2f(3.2f, 1.0f), ColorRGBAf(0.95f, 0.55f, 0.1f, 1), "REPAIR");
    // The repair's marker and its time label go together: shown while a repair runs.
    marker = builder.Make("Repair Marker", Vector3f(0.0f, 4.7f, 0.0f), barObject);
    // A child of the marker, so hiding the marker hides the time too. Its position is still a
    // scene position: 2.4 puts it between the batteries, whose lower edge is at 3.0, and the
    // repair button, whose upper edge is at 1.4.
    TextMesh* time = PlaceText(kit, "Time", marker, Vector3f(0.0f, 2.4f, 0.0f), 0.42f, kWhiteText, "--:--");
    if (bar == nullptr || batteries == nullptr || coins == nullptr || diamonds == nullptr || time == nullptr ||
        repair == nullptr ||
        PlaceQuad(kit, "Marker", marker, Vector3f(0.0f, 4.7f, 0.0f), ColorRGBAf(1.0f, 0.45f, 0.1f, 1),
                         Vector2f(0.5f, 0.5f)) == nullptr)
        return (error = builder.GetError(), false);
    marker->SetActive(false);

    // The energy pop-up, in front of the bar.
    Ormel::GameObject* popUpObject = builder.Make("Energy PopUp", Vector3f(0.0f, 1.0f, -2.0f));
    auto* popUp = builder.Script<Game::EnergyPopUp>(popUpObject, "EnergyPopUp");
    Ormel::GameObject* dim = nullptr;
    // Everything but the backdrop hangs under this object. The script gets the two separately, so
    // the contents can be moved or scaled while the backdrop keeps covering the view.
    Ormel::GameObject* center = builder.Make("Center", Vector3f(0.0f, 1.0f, -2.1f), popUpObject);
    // A missing script also leaves the batteries null, so the test below covers both without
    // naming the script.
    Ormel::GameObject* popUpBatteries =
        popUp != nullptr ? PlaceBatteries(kit, "PopUp Batteries", center, Vector3f(0.0f, 2.2f, -2.2f), *empty)
                         : nullptr;
    Ormel::GameObject* arrow = nullptr;
    TextMesh* left = PlaceText(kit, "Remaining", center, Vector3f(0.0f, 0.9f, -2.15f), 0.35f, kWhiteText, "");
    TextMesh* price = PlaceText(kit, "Price", center, Vector3f(-2.2f, -0.4f, -2.15f), 0.35f,
                                       ColorRGBA32(120, 230, 255, 255), "");
    Game::BasicButton* pay = PlaceButton(kit, "Pay Button", center, Vector3f(0.6f, -0.4f, -2.15f),
                                                Vector2f(3.0f, 1.0f), ColorRGBAf(0.2f, 0.7f, 0.3f, 1), "PAY");
    Game::BasicButton* close = PlaceButton(kit, "Close Button", center, Vector3f(3.4f, 3.2f, -2.15f),
                                                  Vector2f(0.8f, 0.8f), ColorRGBAf(0.85f, 0.2f, 0.2f, 1), "X");
    // The backdrop starts fully clear and needs the blended shader for its alpha to have any
    // effect. It hangs under the pop-up itself, beside the centre.
    if (popUpBatteries == nullptr || left == nullptr || price == nullptr || pay == nullptr || close == nullptr ||
        PlaceQuad(kit, "Dim", popUpObject, Vector3f(0.0f, 1.0f, -1.0f), ColorRGBAf(0, 0, 0, 0), Vector2f(40.0f, 30.0f), &dim, true) == nullptr ||
        PlaceQuad(kit, "Panel", center, Vector3f(0.0f, 1.0f, -2.1f), ColorRGBAf(0.2f, 0.3f, 0.55f, 1), Vector2f(8.0f, 5.6f)) == nullptr ||
        PlaceQuad(kit, "Arrow", center, Vector3f(0.0f, 3.3f, -2.15f), ColorRGBAf(1.0f, 0.45f, 0.1f, 1), Vector2f(0.5f, 0.5f), &arrow) == nullptr)
        return (error = builder.GetError(), false);
    popUpObject->SetActive(false);

    // The hub's message pop-up, in front of the energy pop-up.
    Ormel::GameObject* messageObject = builder.Make("Message PopUp", Vector3f(0.0f, 1.0f, -4.0f));
    auto* message = builder.Script<Game::PopUpBasic>(messageObject, "PopUpBasic");
    Ormel::GameObject* back = nullptr;
    Ormel::GameObject* anchor = builder.Make("Anchor", Vector3f(0.0f, 1.0f, -4.1f), messageObject);
    // The three icons share one spot above the text, and the script receives each as a renderer of
    // its own, so it can show the one that fits the message.
    Renderer* noDiamonds = PlaceQuad(kit, "No Diamonds Icon", anchor, Vector3f(0.0f, 2.0f, -4.15f),
                                            ColorRGBAf(0.3f, 0.85f, 1.0f, 1), Vector2f(0.7f, 0.7f));
    // The coin of a purchase short of coins, shown only with that message.
    Renderer* noMoney = PlaceQuad(kit, "No Money Icon", anchor, Vector3f(0.0f, 2.0f, -4.15f),
                                  ColorRGBAf(1.0f, 0.8f, 0.1f, 1), Vector2f(0.7f, 0.7f));
    Renderer* ok = PlaceQuad(kit, "OK Icon", anchor, Vector3f(0.0f, 2.0f, -4.15f), ColorRGBAf(0.3f, 0.9f, 0.3f, 1), Vector2f(0.7f, 0.7f));
    // The shadow is the same text in black, moved 0.03 right and down and set 0.01 farther from
    // the camera, so that the white text lies over it. Both labels are given to the script, which
    // has to keep their wording alike.
    TextMesh* shadow = PlaceText(kit, "Message Shadow", anchor, Vector3f(0.03f, 0.67f, -4.14f), 0.32f,
                                        ColorRGBA32(0, 0, 0, 255), "");
    TextMesh* said = PlaceText(kit, "Message Text", anchor, Vector3f(0.0f, 0.7f, -4.15f), 0.32f, kWhiteText, "");
    // Unlike the energy pop-up's backdrop, this one is placed already dark, with an alpha of 0.6.
    if (message == nullptr || noDiamonds == nullptr || noMoney == nullptr || ok == nullptr || shadow == nullptr ||
        said == nullptr ||
        PlaceQuad(kit, "Back", messageObject, Vector3f(0.0f, 1.0f, -4.0f), ColorRGBAf(0, 0, 0, 0.6f), Vector2f(40.0f, 30.0f), &back, true) == nullptr ||
        PlaceQuad(kit, "Message Panel", anchor, Vector3f(0.0f, 1.2f, -4.1f), ColorRGBAf(0.45f, 0.15f, 0.5f, 1), Vector2f(6.4f, 3.0f)) == nullptr)
        return (error = builder.GetError(), false);
    // Set up by the demo's script, shown by the hub's event.
    messageObject->SetActive(false);

    // The banner, over the top of the view.
    Ormel::GameObject* bannerObject = builder.Make("Banner", Vector3f(0.0f, 4.6f, -5.0f));
    // Both scripts sit on the banner's root, so the panel, the text and the battery beneath it
    // move and hide as one.
    auto* banner = builder.Script<Game::HidePopUp>(bannerObject, "HidePopUp");
    auto* slide = builder.Script<Game::ShowAndHideAnim>(bannerObject, "ShowAndHideAnim");
    TextMesh* bannerText = PlaceText(kit, "Banner Text", bannerObject, Vector3f(0.4f, 4.6f, -5.05f), 0.28f,
                                            kWhiteText, "");
    SpriteRenderer* bannerBattery = PlaceSprite(kit, "Banner Battery", bannerObject, Vector3f(-2.6f, 4.6f, -5.05f),
                                                       *full, ColorRGBAf(1, 1, 1, 1), Vector2f(0.6f, 0.6f));
    if (banner == nullptr || slide == nullptr || bannerText == nullptr || bannerBattery == nullptr ||
        PlaceQuad(kit, "Banner Panel", bannerObject, Vector3f(0.0f, 4.6f, -5.0f), ColorRGBAf(0.15f, 0.45f, 0.2f, 1), Vector2f(6.4f, 1.2f)) == nullptr)
        return (error = builder.GetError(), false);

    // The main UI's message pop-up and reward banner on the kit's layer.
    Ormel::GameObject* rootObject = nullptr;
    Camera* kitCamera = nullptr;
    // The call is given error directly, so its failure returns without asking the builder for a
    // reason. The white texture below is handled in the same way.
    if (!PlaceKitUIRoot(builder, kUILayer, ColorRGBAf(0, 0, 0, 1), rootObject, error, &kitCamera))
        return false;
    // Clearing depth alone keeps the hub's picture and lets the widgets draw over it regardless of
    // their distance. The camera's depth of 1 places it after cameras of lower depth; drawn
    // earlier, its widgets would be painted over.
    kitCamera->SetClearFlags(Camera::kDepthOnly);
    kitCamera->SetDepth(1.0f);
    // A plain white texture takes on whatever colour a widget is tinted with, so one serves every
    // flat widget. It is handed out in economy for the caller's own widgets.
    Texture2D* flat = MakePixelTexture("Energy Kit White", 4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); },
                                       made, error);
    if (flat == nullptr)
        return false;
    assets.push_back(flat);
    // Makes an object whose position counts from its parent, unlike the other helpers. Make takes
    // a scene position, so the local position is set again afterwards and is then measured in the
    // UI root's own units. The layer is set on each object, as children do not take it from their
    // parent.
    auto layered = [&](const char* name, Vector3f at, Ormel::GameObject* parent) {
        Ormel::GameObject* go = builder.Make(name, at, parent);
        go->SetLayer(kUILayer);
        go->GetTransform()->SetLocalPosition(at);
        return go;
    };
    Ormel::GameObject* mainMessageObject = layered("Main Message", Vector3f(0, -60, 0), rootObject);
    auto* mainMessage = builder.Script<Game::UIMessagePopUp>(mainMessageObject, "UIMessagePopUp");
    auto* mainPanel = builder.Script<Game::UIPopUp>(mainMessageObject, "UIPopUp");
    Ormel::GameObject* mainCenter = layered("Main Message Center", Vector3f(0, 0, 0), mainMessageObject);
    Ormel::GameObject* mainIconObject = layered("Main Message Icon", Vector3f(-120, 0, 0), mainCenter);
    auto* mainIcon = builder.Script<Game::UI2DSprite>(mainIconObject, "UI2DSprite");
    Ormel::GameObject* mainTextObject = nullptr;
    Game::UILabel* mainText =
        PlaceUILabel(builder, mainCenter, {"Main Message Text", 0.0f, 260, 44, 6, "", 12, 1.0f, 1.0f, 1.0f}, &mainTextObject);
    if (mainMessage == nullptr || mainPanel == nullptr || mainIcon == nullptr || mainText == nullptr ||
        PlaceFlatUITexture(builder, mainCenter, flat, 300, 60, 5, OrmelEngine::Color{0.1f, 0.45f, 0.6f, 1.0f}, false) ==
            nullptr)
        return (error = builder.GetError(), false);
    // Moved after placing, because the label's description has no field used here for an offset
    // across. The icon stands at -120 from the same centre.
    mainTextObject->GetTransform()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // The label draws with the same font as the hub's texts, so no second font is needed in the
    // data.
    mainText->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
    // A message too long for the label is drawn smaller instead of running out over the panel.
    mainText->mOverflow = Game::UILabelOverflow::ShrinkContent;
    mainPanel->Center = Twin<OrmelEngine::Transform>(mainCenter->GetTransform());
    mainMessage->textMessage = mainText;
    mainMessage->iconMessage = mainIcon;
    mainMessageObject->SetActive(false);


    // From here on nothing can fail: every part used below has passed one of the tests above,
    // which is why the transforms are read without a further check.
    bar->btnRepair = repair;
    bar->energyS = popUp;
    // The cells are placed with the empty sprite, and the bar receives the full one to put in its
    // place. The pop-up's row is built from the same empty sprite.
    bar->FillBatery = Twin<OrmelEngine::Sprite>(full);
    bar->mnuRepair = Twin<OrmelEngine::GameObject>(marker);
    bar->bateriesContainer = Twin<OrmelEngine::Transform>(batteries->GetTransform());
    bar->txTime = Twin<OrmelEngine::TextMesh>(time);
    bar->PriceDiamonds = 20;
    bar->TimeMinutes = 40;
    popUp->btnRepair = pay;
    popUp->btnClose = close;
    popUp->center = Twin<OrmelEngine::GameObject>(center);
    popUp->bg = Twin<OrmelEngine::GameObject>(dim);
    popUp->remainingTime = Twin<OrmelEngine::TextMesh>(left);
    popUp->repairPrice = Twin<OrmelEngine::TextMesh>(price);
    popUp->bateriesContainer = Twin<OrmelEngine::Transform>(popUpBatteries->GetTransform());
    popUp->arrow = Twin<OrmelEngine::Transform>(arrow->GetTransform());
    message->iconNoDiamonds = Twin<OrmelEngine::Renderer>(noDiamonds);
    message->iconNoMoney = Twin<OrmelEngine::Renderer>(noMoney);
    message->iconOK = Twin<OrmelEngine::Renderer>(ok);
    message->popupMessage = Twin<OrmelEngine::TextMesh>(said);
    message->popupMessageShadow = Twin<OrmelEngine::TextMesh>(shadow);
    message->back = Twin<OrmelEngine::GameObject>(back);
    message->popUpAnchor = Twin<OrmelEngine::GameObject>(anchor);
    banner->tx = Twin<OrmelEngine::TextMesh>(bannerText);
    banner->batery = Twin<OrmelEngine::SpriteRenderer>(bannerBattery);
    slide->time = 0.4f;
    slide->hideTime = 0.4f;
    slide->dest = OrmelEngine::Vector3{0.0f, 3.0f, 0.0f};
    // The manager gets the diamonds label alone. The coins label is handed back through economy,
    // and the caller has to pass it on to whatever shows the coins.
    manager.diamonds = Twin<OrmelEngine::TextMesh>(diamonds);
    economy.coins = coins;
    economy.diamonds = diamonds;
    economy.message = message;
    economy.banner = banner;
    economy.mainMessage = mainMessage;
    economy.kitRoot = rootObject;
    economy.kitWhite = flat;
    return true;
}

// Builds a chain of Center, Char Area and Area Center under the pop-up's object, all at the same
// point, with the backdrop beside Center. Every position is at plus an offset, so the whole pop-up
// moves with at. The parts are written on success alone, and the pop-up's object is left as active
// as it came.
bool PlaceDriverPopUpParts(Kit& kit, Ormel::GameObject* popUpObject, Vector3f at, const DriverPopUpLayout& layout,
                           DriverPopUpParts& parts, std::string& error)
{
    SceneBuilder& builder = kit.builder;
    const ColorRGBA32 diamondText(120, 230, 255, 255);
    const ColorRGBAf diamond(0.3f, 0.85f, 1.0f, 1.0f);
    Ormel::GameObject* bg = nullptr;
    Ormel::GameObject* panel = nullptr;
    Ormel::GameObject* center = builder.Make("Center", at, popUpObject);
    Ormel::GameObject* charArea = builder.Make("Char Area", at, center);
    Ormel::GameObject* areaCenter = builder.Make("Area Center", at, charArea);
    Ormel::GameObject* myMoney = builder.Make("MyMoney", at + Vector3f(layout.moneyX, 1.7f, -0.05f), areaCenter);
    // A grey picture of 2 by 2 units, 20 by 20 pixels, stands in the portrait's place. Its name
    // comes from the layout, so two levels can keep their assets apart.
    Sprite* blank = SolidSprite(layout.portraitName, ColorRGBA32(60, 60, 70, 255), 2.0f, 2.0f, kit.made,
                                          kit.assets, error);
    if (blank == nullptr)
        return false;
    TextMesh* money = PlaceText(kit, "Money", myMoney, at + Vector3f(layout.moneyTextX, 1.7f, -0.05f), 0.3f, diamondText, "",
                                kTextAnchorMiddleLeft);
    TextMesh* price = PlaceText(kit, "Price", areaCenter, at + Vector3f(layout.priceText.x, layout.priceText.y, -0.05f), 0.4f, diamondText, "",
                                kTextAnchorMiddleLeft);
    SpriteRenderer* picture = PlaceSprite(kit, "CharIMG", areaCenter, at + Vector3f(0.0f, 0.35f, -0.05f),
                                                    *blank, ColorRGBAf(1, 1, 1, 1));
    Game::BasicButton* buy = PlaceButton(kit, "Buy Button", center, at + Vector3f(1.6f, -1.5f, -0.1f),
                                         Vector2f(2.0f, 0.7f), ColorRGBAf(0.2f, 0.7f, 0.3f, 1.0f), "BUY");
    Game::BasicButton* close = PlaceButton(kit, "Close Button", center, at + Vector3f(3.0f, 2.0f, -0.1f),
                                           Vector2f(0.6f, 0.6f), ColorRGBAf(0.85f, 0.2f, 0.2f, 1.0f), "X");
    // A null label makes a button without any text object, and PlaceButton does not count that as
    // a failure.
    Game::BasicButton* tab = PlaceButton(kit, "Char Tab", center, at + Vector3f(-2.6f, 2.0f, -0.1f),
                                         Vector2f(1.4f, 0.5f), ColorRGBAf(0.35f, 0.4f, 0.6f, 1.0f), nullptr);
    // The price and its diamond share the layout's height and differ in x, so moving the price
    // text up or down takes the diamond along. The backdrop lies 0.4 behind the panel and starts
    // clear.
    if (money == nullptr || price == nullptr || picture == nullptr || buy == nullptr || close == nullptr ||
        tab == nullptr ||
        PlaceQuad(kit, "Dim", popUpObject, at + Vector3f(0.0f, 0.0f, 0.4f), ColorRGBAf(0, 0, 0, 0), layout.backdrop,
                  &bg, true) == nullptr ||
        PlaceQuad(kit, "Panel", center, at, ColorRGBAf(0.16f, 0.2f, 0.38f, 1.0f), Vector2f(7.0f, 4.8f), &panel) ==
            nullptr ||
        PlaceQuad(kit, "Money Diamond", myMoney, at + Vector3f(layout.moneyDiamondX, 1.7f, -0.05f), diamond, Vector2f(0.3f, 0.3f)) ==
            nullptr ||
        PlaceQuad(kit, "Price Diamond", areaCenter, at + Vector3f(layout.priceDiamondX, layout.priceText.y, -0.05f), diamond,
                  Vector2f(0.4f, 0.4f)) == nullptr)
        return (error = !error.empty() ? error : builder.GetError(), false);
    // The panel takes the taps that miss its buttons: they reach nothing behind it.
    panel->SetLayer(kTouchLayer);
    // The panel's box reaches 0.1 in front of it. The buttons stand 0.1 nearer with boxes just as
    // deep, so their fronts are at 0.2 and a tap from the camera meets a button before the panel.
    // Moving the buttons back to the panel's depth would lose that.
    auto* panelBox = builder.Add<BoxCollider>(panel, kClassBoxCollider);
    if (panelBox == nullptr)
        return (error = builder.GetError(), false);
    // The box sits on the scaled panel itself, so one unit across and up grows with the scale to
    // the full 7.0 by 4.8. Giving the panel's size here, as PlaceButton does on its unscaled
    // object, would apply it twice.
    panelBox->SetSize(Vector3f(1.0f, 1.0f, 0.2f));
    // The values follow the order of the fields in DriverPopUpParts. The three buttons share a
    // type, and so do the four objects, so a swapped pair would still compile.
    parts = {close, buy, tab, center, bg, charArea, areaCenter};
    return true;
}

// Expects parts filled by a successful PlaceDriverPopUpParts: the area's centre is read for its
// transform, so it must not be null. The other fields are taken as they are.
void GiveDriverPopUpParts(Game::BuyCharracter& popUp, const DriverPopUpParts& parts)
{
    popUp.CloseButton = parts.close;
    popUp.BuyItemButton = parts.buy;
    popUp.btnChar = parts.tab;
    popUp.center = Twin<OrmelEngine::GameObject>(parts.center);
    popUp.bg = Twin<OrmelEngine::GameObject>(parts.bg);
    popUp.charArea = Twin<OrmelEngine::GameObject>(parts.charArea);
    popUp.areaCenter = Twin<OrmelEngine::Transform>(parts.areaCenter->GetTransform());
}
// The tables are built on the first call and live until the program ends, so callers may keep the
// reference. The order within a kind is the order of the number at the front of each name.
const std::vector<GamePart>& GameParts(int kind)
{
    static const std::vector<GamePart> kinds[3] = {
        {{"1_CHS-001_Azul", ColorRGBA32(50, 110, 220, 255), 0},
         {"2_CHS-002_Naranja", ColorRGBA32(240, 120, 30, 255), 0},
         {"3_CHS-004_Verde", ColorRGBA32(60, 200, 90, 255), 300}},
        {{"1_WHL-001_Basic", ColorRGBA32(200, 200, 205, 255), 0}, {"2_WHL-004_Racer", ColorRGBA32(40, 200, 240, 255), 150}},
        {{"1_ESC-001_Plata", ColorRGBA32(180, 180, 190, 255), 0}, {"2_ESC-002_Oro", ColorRGBA32(220, 170, 50, 255), 200}}};
    static const std::vector<GamePart> none;
    // A kind outside 0 to 2, such as -1 or 3, gives the shared empty list, so a caller can loop
    // over the result without testing the kind.
    return kind >= 0 && kind < 3 ? kinds[kind] : none;
}

// Returns what lies between the first two underscores. In "3_CHS-004_Verde" they are at 1 and 9,
// so 7 characters are taken from position 2. A name with fewer than two underscores comes back
// whole, and item must not be null.
std::string GamePartIdentifier(const char* item)
{
    const std::string name = item;
    const size_t first = name.find('_'), second = name.find('_', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return name;
    return name.substr(first + 1, second - first - 1);
}

// Works out each texel from its coordinates alone, so it can be called in any order. The first
// letter of the identifier chooses the drawing, and an empty identifier is drawn as a kart.
ColorRGBA32 GamePartTexel(const std::string& identifier, ColorRGBA32 colour, int x, int y)
{
    const ColorRGBA32 clear(0, 0, 0, 0), dark(35, 35, 40, 255);
    const char kind = identifier.empty() ? 'C' : identifier[0];
    if (kind == 'W')
    {
        // Squared distances from the centre (16, 12) spare a square root. Texel (20, 12) gives 16
        // and takes the part's colour, (16, 22) gives 100 and is tyre, and (16, 23) gives 121 and
        // is clear.
        const int dx = x - 16, dy = y - 12, r = dx * dx + dy * dy;
        return r <= 20 ? colour : r <= 110 ? dark : clear;
    }
    // Two rectangles joined: a pipe 6 texels high from x 3 to 24 and a mouth 12 high from x 24 to
    // 29. Both are centred on the same height, so the pipe opens evenly up and down.
    if (kind == 'E')
        return (y >= 9 && y <= 14 && x >= 3 && x <= 24) || (y >= 6 && y <= 17 && x >= 24 && x <= 29) ? colour : clear;
    // The body fills rows 5 to 12 across nearly the whole width. The dark seat stands directly on
    // it in rows 13 to 18, from x 11 to 18, and keeps its colour whatever the part's own colour
    // is.
    if (y >= 5 && y <= 12 && x >= 2 && x <= 29)
        return colour;
    return y > 12 && y <= 18 && x >= 11 && x <= 18 ? dark : clear;
}
} // namespace databuilder::hubparts
