#pragma once
// The parts the hub's levels share. A kit of what they are drawn with (an unlit quad, a blended
// one, sprites and an in-scene text font), placing helpers for quads, sprites, texts and touch
// buttons, and the hub's economy: the coin and diamond labels along the top, the energy bar with
// its repair button, its energy pop-up, the hub's message pop-up and banner, and on the UI kit's
// layer the main UI's message pop-up. The hub's own level and the energy demo are made of them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "tools/databuilder/SceneBuilder.h"

class Camera;
class DataFileWriter;
class Font;
class Mesh;
class Renderer;
class Shader;
class Sprite;
class SpriteRenderer;
class TextMesh;
class Texture2D;
namespace Ormel
{
class Material;
}
namespace Game
{
struct BasicButton;
struct BuyCharracter;
struct HidePopUp;
struct IM;
struct PopUpBasic;
struct UIMessagePopUp;
} // namespace Game

namespace databuilder::hubparts
{
// The touch table's layer, which the 3D buttons stand on.
constexpr int kTouchLayer = 10;
// The main UI's pop-ups, drawn by the kit's camera over the hub.
constexpr int kUILayer = 5;

// The unlit colour shader blended over what lies behind, without depth writes: backdrops fade in
// through their material's alpha.
std::string BlendedShaderText();

// What the level's parts are made of.
struct Kit
{
    SceneBuilder& builder;
    MadeObjects& made;
    std::vector<Object*>& assets;
    Mesh* quad;
    Shader* shader;
    Shader* blended;
    Ormel::Material* sprites;
    Font* font;
    Ormel::Material* textMaterial;
    // The energy bar's cells.
    Sprite* emptyBattery;
    Sprite* fullBattery;
    // The unit quad with texture coordinates, made by the first textured quad placed.
    Mesh* texturedQuad = nullptr;
};

// The kit's assets, appended to assets: the font with its text shader sorted in the scene, the
// battery sprites, the unlit and blended shaders, the quad and the sprites' material. False
// (the reason in error) when one cannot be made.
bool MakeKit(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets, std::optional<Kit>& kit,
             std::string& error);

// The start of a hub level in the level's file: the main demo camera of the name (not drawing the
// main UI's layer, which the kit's camera draws), the builder set to the level's file and the kit.
// False (the reason in error) when a part cannot be made.
bool StartHubLevel(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made, const std::string& levelFile,
                   const char* cameraName, std::vector<Object*>& assets, Camera*& camera, std::optional<Kit>& kit,
                   std::string& error);

// A built-in shader's text under another name, with the edits applied (each text found once).
std::string BuiltinVariant(const char* resource, const char* declared, const char* name,
                           const std::vector<std::pair<std::string, std::string>>& edits);
// A sprite of the whole texture at the pixels per unit; the texture and the sprite appended to
// assets.
Sprite* WholeSprite(const char* name, Texture2D& texture, float pixelsPerUnit, MadeObjects& made,
                    std::vector<Object*>& assets);
// A one-colour sprite of the size in units over a texture of its own, both appended to assets.
Sprite* SolidSprite(const char* name, ColorRGBA32 colour, float width, float height, MadeObjects& made,
                    std::vector<Object*>& assets, std::string& error);
// A unit quad of a material of its own in the colour (opaque, or blended by its alpha), scaled to
// the size.
Renderer* PlaceQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, ColorRGBAf colour,
                    Vector2f size, Ormel::GameObject** placed = nullptr, bool blended = false);
// A unit quad showing the texture (none: white) through a material of its own with the sprites'
// shader, blended by the texture's alpha, scaled to the size; scripts may swap its main texture.
Renderer* PlaceTexturedQuad(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                            Texture2D* texture, Vector2f size, Ormel::GameObject** placed = nullptr);
// A game object drawing the sprite tinted, scaled to the size.
SpriteRenderer* PlaceSprite(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, Sprite& sprite,
                            ColorRGBAf tint, Vector2f size = Vector2f(1.0f, 1.0f), Ormel::GameObject** placed = nullptr);
TextMesh* PlaceText(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position, float size,
                    ColorRGBA32 colour, const char* text, int anchor = -1);
// A touch button of the size on the touch table's layer, a tinted quad with a label (none when
// null); its face in face when asked, blended when it is to fade.
Game::BasicButton* PlaceButton(Kit& kit, const char* name, Ormel::GameObject* parent, Vector3f position,
                               Vector2f size, ColorRGBAf tint, const char* label, Ormel::GameObject** face = nullptr,
                               bool blended = false);

// The hub's economy, placed around the origin for a camera 10 before it; the manager takes the
// labels.
struct Economy
{
    TextMesh* coins = nullptr;
    TextMesh* diamonds = nullptr;
    Game::PopUpBasic* message = nullptr;
    Game::HidePopUp* banner = nullptr;
    Game::UIMessagePopUp* mainMessage = nullptr;
    // The kit's root on its layer, and the white texture its flat widgets are drawn with.
    Ormel::GameObject* kitRoot = nullptr;
    Texture2D* kitWhite = nullptr;
};
bool PlaceEconomy(Kit& kit, Ormel::GameObject* hub, Game::IM& manager, Economy& economy, std::string& error);

// A driver's purchase pop-up, placed around at: the backdrop that darkens what is behind it, the
// panel with the diamonds the player has ("MyMoney"/"Money"), the driver's portrait ("CharIMG",
// blank until the pop-up shows a driver), the price in diamonds ("Price"), BUY, the close button
// at the upper right and the character tab, which the pop-up hides; the panel takes the taps that
// miss its buttons. Where the balance and the price stand, and the backdrop's size, are the
// level's (offsets from at).
struct DriverPopUpLayout
{
    const char* portraitName;
    float moneyX;
    float moneyTextX;
    float moneyDiamondX;
    Vector2f priceText;
    float priceDiamondX;
    Vector2f backdrop;
};
struct DriverPopUpParts
{
    Game::BasicButton* close = nullptr;
    Game::BasicButton* buy = nullptr;
    Game::BasicButton* tab = nullptr;
    Ormel::GameObject* center = nullptr;
    Ormel::GameObject* bg = nullptr;
    Ormel::GameObject* charArea = nullptr;
    Ormel::GameObject* areaCenter = nullptr;
};
bool PlaceDriverPopUpParts(Kit& kit, Ormel::GameObject* popUpObject, Vector3f at, const DriverPopUpLayout& layout,
                           DriverPopUpParts& parts, std::string& error);
// The pop-up script's fields take the parts.
void GiveDriverPopUpParts(Game::BuyCharracter& popUp, const DriverPopUpParts& parts);

// The game's kart parts, which the hub's part columns and the main UI's part lists both sell: the
// carousel item's name ("<order>_<identifier>_<name>"), the part's colour and its price in coins
// (0: the player's from the start).
struct GamePart
{
    const char* item;
    ColorRGBA32 colour;
    int price;
};
// The parts of a kind: 0 chassis, 1 wheels, 2 exhausts (empty for another kind).
const std::vector<GamePart>& GameParts(int kind);
// The identifier within the item's name ("CHS-004" of "3_CHS-004_Verde").
std::string GamePartIdentifier(const char* item);
// A texel of the part's picture, 32 by 24 from the bottom left: a tyre round its coloured hub for
// wheels ("WHL-"), a pipe widening to its mouth for an exhaust ("ESC-"), else a kart's body with
// its seat; clear outside the drawing.
ColorRGBA32 GamePartTexel(const std::string& identifier, ColorRGBA32 colour, int x, int y);
} // namespace databuilder::hubparts
