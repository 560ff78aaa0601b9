#pragma once
// The demo's rendered levels, one function each. A level function places the level's game
// objects into the level file and its assets, with their preload list at local identifier 1,
// into the shared-assets file; the caller has placed the level's managers. The demo folder
// holds every level after its scripted scenes; a folder of one level starts on it
// (BuildDemoLevelFolder), which is how the player shows a level in a window and how the
// rendered-scene tests run it.
//
// "Level1": a camera before a quad whose corners are red, green, blue and white, drawn by a
// mesh renderer with the unlit "_Color" shader "Demo/UnlitColor".
// "Lit": a camera with a sky-gradient skybox and a flare layer looking at the lit cube
// ("Demo/Lit") turned 45 degrees on a lit floor; the sun shines on the cube's right face, a
// point lamp with a halo stands by its left face; a lens flare hangs in the sky to the upper
// right, and a projector casts an orange ring onto the floor in front of the cube, to the right.
// "GUI": a camera looking down at a lit cube on a floor under a sun with hard shadows; its GUI
// layer draws the text "Ormel GUI" in the built-in font at the upper left and an orange disc
// (a GUI texture) at the upper right.
// "Overlay": the camera before the coloured quad, on a blue-grey background, its picture
// inverted by an image effect that the camera's script "Demo.ScreenOverlay" blits, with
// immediate-mode lines drawn over it: a yellow frame inset by a tenth of the screen and a cyan
// diagonal from its lower left corner to its upper right.
// "Effects": a camera looking at a game object whose script builds a star mesh at Start,
// brightens its renderer's own copy of the dim shared material and plays the spark effect of
// its child.
// "Text layout demo": a camera before a dark blue background; its GUI layer draws a GUI text in
// the built-in font with bold, italic, colour and size markup at the upper left, and a text
// mesh in a font of the level's own shows three centred lines in the middle.
// "Deferred lights": a camera on the pre-pass path looking down at a cube on a floor, lit by a
// spot light and a point lamp that both throw the cube's hard shadow, a sun through a stripe
// cookie and a point lamp whose cube cookie opens only towards +x.
// "Canvas demo" (CanvasDemoLevel.cpp): a camera before a dark background; a green world-space
// canvas turned away to the upper right, a teal strip on a canvas in front of the camera at its
// upper right, two overlapping overlay squares (red behind, blue in front) with a pale badge on
// a nested canvas of the red one that sorts above both, and a third overlay with a yellow bar
// in a canvas group at alpha 0.5 at the upper left and a grey mask window at the right clipping
// a purple and an orange bar. The elements' "Demo.CanvasQuad" scripts set their quads when the
// canvases are about to draw; the camera's "Demo.CanvasDemoKeys" swaps the two squares'
// canvases' orders on space and raises the group's alpha by 0.25 on the up arrow.
// "Canvas graphics demo" (CanvasGraphicsDemoLevel.cpp): the canvas UI's own raw images and
// masks on one overlay before a dark background: at the left a checker clipped by a mask turned
// by 20 degrees whose yellow graphic only writes the stencil; at the right a grey window holding
// a darker window, both masks, clipping a gradient wider than both; at the bottom right a
// checker in a canvas group at alpha 0.5. The camera's "Demo.CanvasGraphicsKeys" shows the
// turned mask's graphic on "m" and switches the inner window's mask off on "n".
// "Canvas images demo" (CanvasImagesDemoLevel.cpp): the canvas UI's images of a checker and a
// bordered frame sprite on one overlay: above, simple, with its aspect kept, sliced with a
// shadow and tiled; below, filled horizontally (0.7) and radially over 90, 180 and 360 degrees
// (0.3; the last with a red outline). The camera's "Demo.CanvasImagesKeys" raises the radial fills
// by 0.1 on the right arrow and flips their direction on space.
// "Legacy animation demo": a camera before a dark background looking at a cube of coloured
// corners that plays a looping legacy clip (it sways left and right and turns), whose events
// its script "Demo.StepLogger" logs.
// "Display demo": the coloured quad on a dark blue background, its camera's script
// "Demo.RenderingResolution" asking the main display to render at half the screen's size, which
// the shell then stretches over the screen at every present.
// "UI demo" (UIDemoLevel.cpp): a UI kit screen on the UI layer: a pixel-perfect root with its
// orthographic camera and panel, texture widgets over a checker and a bordered frame the level
// makes (simple, sliced, tiled, advanced and horizontally flipped across the top; a half bar and
// radial sweeps of 90, 180 and 360 degrees and an inverted 360 at 0.3 in the middle) and a
// nested panel softly clipping a tiled strip at the bottom. Its "Demo.UIDemoKeys" adds 0.1 to
// the sweeps on the right arrow and turns the flipped picture to the next flip on space.
// "Particles demo" (ParticleDemoLevel.cpp): a camera before a dark background looking at a
// seeded cone of sparks rising from below the middle; their colour goes from pale yellow to a
// transparent red and their size grows over their life, while each runs once through the four
// tiles of a 2 x 2 sheet.
// "GUI layout demo" (GUILayoutDemoLevel.cpp): a camera clearing to a dark slate; the script
// "Demo.GUILayoutDemo" lays out, with the automatic layout in the built-in skin, an area in a box
// at the left holding a title, the buttons "Less" and "More" in a row, a toggle naming its state,
// a slider, a text field and a scroll view over five boxes wider and taller than it (both bars
// show), and at the right a layout window ("Drag the title", a "Middle" button) that its title
// band drags.
// "Canvas input demo" (CanvasInputDemoLevel.cpp): an overlay canvas with its graphic raycaster
// and an event system with the touch input module, before a dark background: two buttons (blue
// at the upper left, purple at the upper right) whose event triggers call "Demo.CanvasInputTint"
// to darken them on press and recolour them on click (green, yellow), and an orange handle at the
// left end of a grey track at the bottom that its "Demo.CanvasInputDrag" moves as it is dragged.
// Every call logs its event as "CanvasInput: <object> <event> <pointer>".
// "Canvas layout demo" (CanvasLayoutDemoLevel.cpp): an overlay laid out for 800 x 600 and scaled
// with the screen's height: a column of four bars at the upper left, a row of five flexible bars
// along the top, a grid of seven tiles in three fixed columns in the middle, a row fitted around
// its children at the lower left and, at the lower right, a half-transparent orange square
// enveloping a window that stretches with the screen's width. The camera's
// "Demo.CanvasLayoutKeys" adds a white eighth tile to the grid on space.
// "UI atlas demo" (UIAtlasDemoLevel.cpp): a UI kit screen drawn from an atlas the level packs
// (UIAtlasPacking.h) from images it draws, their transparent margins trimmed into paddings: a
// dark background sliced and stretched over the screen less 20 pixels each way, a sliced button,
// three icons by name and a bar walking through four frames across the top, a character drawn
// as a trimmed engine sprite of the same texture at the lower left, and an icon anchored 40
// pixels inside the screen's top right corner, which follows the screen when it changes size.
// Its "Demo.UIAtlasDemoKeys" names the next icon on the right arrow and swaps the character on
// space.
// "Legacy particles demo" (ParticleDemoLevel.cpp): the legacy particle components over a floor
// before a dark background: an ellipsoid emitter above the floor's middle whose embers fall
// under the animator's force, turn from pale yellow to a fading red and bounce off the floor's
// box collider through the world collider, drawn by the legacy renderer through the four tiles
// of the same 2 x 2 sheet over their life.
// "Canvas controls demo" (CanvasControlsDemoLevel.cpp): an overlay canvas with its graphic
// raycaster and an event system with the touch module and a standalone module allowed on the
// device, before a dark background: at the top a blue button tinted by colour, a framed button
// that swaps to a dark sprite while pressed and an orange button under a canvas group that
// switches interaction off (half transparent), at the bottom three radio toggles in a toggle
// group (the first on). "Demo.CanvasControlsLog" logs "CanvasControls: <object> click|on|off"
// and "Demo.CanvasControlsSelection" "CanvasControls: selected <object>".
// "Canvas scrolling demo" (CanvasScrollingDemoLevel.cpp): an overlay canvas with its graphic
// raycaster and an event system with the touch module: at the left a masked scroll view over
// twenty coloured rows with a vertical scroll bar, at the right a green-filled slider with a pale
// handle and an orange stepped scroll bar (five steps) below it; "Demo.CanvasScrollingLog" logs
// "CanvasScrolling: <content y> <slider value>" each frame.
// "Intro movie demo": the coloured quad on a dark blue background; the camera's script
// "Demo.IntroMovie" plays the folder's intro movie ("Data/Raw/QvLogoMov.mov") over the whole
// screen at its start, a tap ending it; the player's frames wait for the movie.
// "UI font demo" (UIKitFonts.cpp): a kit root on the UI layer beside the kit's three fonts on
// objects of their own as on prefabs: a bitmap font rendered from the built-in font's file with
// its own page, one whose page is a padded sprite of an atlas with the symbols ":)" and "<3",
// and one wrapping the level's copy of the built-in dynamic font; a label prints a line in each.
// "Canvas text demo" (CanvasTextDemoLevel.cpp): the game's parental gate on an overlay canvas
// with its graphic raycaster and an event system with the touch module, in a font over the
// built-in dynamic font: a title that best fit grows into its band, a long hint that best fit
// shrinks into a narrow box, a PIN field (four masked digits at most, a grey placeholder) and
// a grid of nine boxes whose texts sit at each of the nine alignments. The field's onEndEdit
// calls "Demo.CanvasTextGate", which logs "CanvasText: end <entry>".
// "Terrain demo" (TerrainDemoLevel.cpp): a hilly terrain of 257 x 257 samples seen from its south
// edge under a sun from the left: four splats (grass, earth on the slopes, sand in the valley
// before the camera, rock on the tops), waving grass billboards on the near flats, and trees of
// one prefab, the nearest as meshes and the farther ones as billboards. Its game object carries
// the script Terrain, whose stored settings build the terrain instance when it is enabled.
// "Navigation demo" (NavigationDemoLevel.cpp): the terrain demo's ground as a baked navigation
// mesh that the level's navigation settings name, and an agent whose script "Demo.NavigationDemo"
// sends it some 9 m across the hills, logs "NavigationDemo: arrived at frame <n>" when it is
// there and quits.
// "UI text demo" (UITextDemoLevel.cpp): kit labels on a pixel-perfect root before a dark
// background: markup colours in the bitmap font, an outlined line in the built-in dynamic font,
// the atlas font's symbols ":)" and "<3", a gradient line in the dynamic font, the score in the
// bitmap font and a long line shrunk into a narrow box. Its "Demo.UITextDemoKeys" counts the
// score up on space ("Score: 1", "Score: 2", ...) and switches the gradient line to the Greek
// alphabet, which the dynamic font's texture must be rebuilt for, on the right arrow.
// "UI input demo" (UIInputDemoLevel.cpp): a kit input field in the bitmap font over a dark box
// (its value kept in the preference "UIInputDemo.Name", "Tap to type" while empty) and below it a
// chat list; "Demo.UIInputDemoChat" adds every submitted value to the chat as a new line.
// "Localization demo" (LocalizationDemoLevel.cpp): the strings files of English and Arabic among
// the resources, two text meshes (a title and a line) and a kit label over them, each filled from
// its key by the game's localised components; its "Demo.LocalizationDemoKeys" switches between
// the two languages on space through the localisation manager.
// "UI events demo" (UIEventsDemoLevel.cpp): two overlapping kit buttons under the kit's event
// camera, the green upper one (greater depth) up and right of the blue lower one; each carries
// "Demo.UIEventsDemoButton", which logs every event message and tints its widget while pressed.
// "UI delegates demo" (UIDelegatesDemoLevel.cpp): a button whose event trigger holds stored
// delegates to "Demo.UIDelegatesDemo" (a tint, and an echo of the label's text into the label),
// whose forwarder sends its click to the root, and which the demo gives a listener callable.
// "Touch button demo" (TouchButtonDemoLevel.cpp): a wide orange touch button on the touch table's
// layer before a camera clearing to dark grey, with its punch and the table's driver, and above
// it a grey indicator whose "Demo.TouchButtonDemo" turns green and blue with the clicks.
// "UI values demo" (UIValuesDemoLevel.cpp): a slider whose stored delegate feeds a stepped
// right-to-left progress bar and a vertical scroll bar through "Demo.UIValuesDemo", a
// sound-volume slider, and a square a spring position pulls onto its marker.
// "UI buttons demo" (UIButtonsDemoLevel.cpp): three sliced sprite buttons with hover and pressed
// sprites (the first also growing while pressed) whose stored click lists write the clicked
// button's name into a label through "Demo.UIButtonsDemo" (which names the first button back), a
// check box and a radio group of three toggles with atlas marks.
// "TestScene chooser" (TestSceneLevels.cpp): the test scenes' chooser "TestLevelInst" over a dark
// slate, its GUI buttons choosing the floor, then the camera preset that loads "TestScene" (the
// folder of the chooser holds it too).
// "TestScene" (TestSceneLevels.cpp): under a sun, the grass "Floor" and the grey track "Pist"
// with white kerbs, both stored inactive for the chooser to wake one, an orange kart, crates and
// posts in two materials merged at start by "CombineChildren", a striped water strip scrolled by
// "water_offset", the main camera following the kart ("SmoothFollow") through "MobileBloom", and
// a camera looking down from above into the upper right corner through "BlurEffect".
// "UI scrolling demo" (UIScrollingDemoLevel.cpp): a vertical scroll view of 20 labelled rows, each
// dragging the view, with a vertical scroll bar shown while dragging, and a horizontal carousel of
// five cards centred on a child; "Demo.UIScrollingDemo" logs the list's stop and each centring.
// "UI tweens demo" (UITweensDemoLevel.cpp): a strip of kit sprites with stored tweeners (alpha,
// colour, rotation, scale, width; two crossings, the first one's end starting the second) and a
// badge whose event trigger scales it up on press and back on release; "Demo.UITweensDemo" sets
// the time scale to 0.
// "UI pop-up demo" (UIPopupDemoLevel.cpp): a pop-up list of "Easy", "Normal" and "Hard" under a
// sliced field showing the selection, kept by a UISavedOption and carrying an OnClick UIPlaySound.
// "UI inventory demo" (UIInventoryDemoLevel.cpp): two shelves of six item sprites in grids of
// three a row, each shelf a drag-and-drop container under the level's drag root, and a
// horizontal wrap-content strip of five cards in a scroll view that "Demo.UIInventoryDemo"
// refills as they wrap.
// "Swipe row demo" (SwipeRowDemoLevel.cpp): a row of three coloured quads (red, green, blue) laid
// out by "Swipe" from its "SwipeControl", which a wide press area on the touch table's layer
// drives through the table's driver, before a camera clearing to dark grey.
// "UI extras demo" (UIExtrasDemoLevel.cpp): a typewriter label ("Ready? [ffcc00]Go![-] Race now."
// at 20 characters a second), an info badge whose "Demo.UIExtrasDemo" shows a tooltip on a tap,
// and a wide board of coloured tiles that drags the UI camera (a draggable camera) over it.
// "Garage kart demo" (GarageDemoLevel.cpp): the hub's character module: the player's kart of
// coloured boxes at the left, assembled at start by "Demo.GarageDemo" from the level's own part
// prefabs ("CHS-002" saved and owned; wheels and exhaust the defaults) with the driver
// "Pimbrook" seated on it, and at the right the character carousel "SelectCharracter" (Pimbrook,
// Grusk locked at 250, Tobrin locked at 400) with its name, price, lock and buy button, swiped on
// the whole screen.
// "Hub garage demo" (HubGarageLevel.cpp): the hub's 3D garage: three karts in a line before the
// garage camera, the three part buttons and arrows, a column of items per part kind (owned ones
// and one for sale with its price tag), the part buy panel and the confirmation pop-up, hidden;
// "Demo.HubGarageDemo" saves the owned parts and fits the other karts.
// "Hub tournaments demo" (HubTournamentsLevel.cpp): the hub's tournament screen alone: the row
// "TournamentContainer" of Sun (3 circuits), Moon (4, open at 7 stars) and Star (6, 100 stars,
// one circuit without picture) with its tap area, name plate, unlock button and stars, the open
// tournament's title and the frame sets for 3 to 6 circuits, the unlock pop-up on the kit's
// layer, the level carousel of five circuits with its start button, and the economy.
// "Hub characters demo" (HubCharactersLevel.cpp): the hub's character grid: sixteen characters in
// two pages of two shows each, every entry with its picture, name and price box, the page arrows,
// the character purchase pop-up (balance, price, picture, buy and close buttons), the options
// menu's three steps, the economy's balances and message pop-up; the selected and large pictures
// are resources under "Textures/CharactersInterface/". "Demo.HubCharactersDemo" opens the hub as
// from the main menu and sets the message pop-up up.
// "Customisation demo" (CustomisationDemoLevel.cpp): the main menu's customisation screen around
// the garage kart of the same boxes: the Vehicle, Stats and Character areas of "UICustomize", the
// wheels, chassis and exhaust lists with free, owned and priced parts, the stat screen's rows and
// its diamond purchase pop-up, the header's balances and the mask over the kart;
// "Demo.CustomisationDemo" starts it in the Vehicle area from its own saved values.
// "Character panel demo" (CharacterPanelDemoLevel.cpp): the main menu's character panel, three
// pages of four character buttons (two free, the others priced in coins) with their pictures as
// the folder's resources, the page arrows, the coin purchase pop-ups for a character and a part,
// the message pop-up and the header's balances; "Demo.CharacterPanelDemo" starts it with 1000
// coins and "Tobrin" the driver.
// "Energy demo" (EnergyDemoLevel.cpp): the hub's energy bar of five battery sprites with its
// repair marker, time label and repair button, its energy pop-up, the hub's message pop-up and
// banner, the coin and diamond labels and the main UI's message pop-up on the kit's layer;
// "Demo.EnergyDemo" starts it from energy 4 and 19 diamonds.
// "Connection demo" (ConnectionDemoLevel.cpp): the game server's client and, on the kit's layer,
// the ranking screens' connection pop-up (title, status label, "RETRY" button) that
// "Demo.ConnectionDemo" opens once five tries at the ranking have failed; the level writes the
// folder's "WebSettings" with the build's server bases.
// "Name picker demo" and "Version demo" (OnlinePopUpsLevels.cpp): the main UI's display-name
// picker on the kit's layer and the hub's version pop-up with its touch buttons, each with the
// game server's client; "Demo.OnlinePopUpsDemo" starts them on start as their scenes do.
// "LogosScene" and "MainUI" (FrontEndStartLevels.cpp): the front end's logos scene with its turning
// logo and terms pop-up, and the main UI scene with its manager, header, main panel, pop-ups, the
// display-name picker and the settings screen, on the UI kit's layer; the folder of "LogosScene"
// holds "MainUI" too.
// "Cups demo" (CupsDemoLevel.cpp): the hub's cups screen with its five frames as text lines and
// its countdown label; "Demo.CupsDemo" gives it its cups and this week's reply on start.
// "Cups screen" (CupsScreenLevel.cpp): the hub's cups screen "ModuleCups" drawn with the hub's
// kit (five frames on their carousel with lists, price badges and race buttons, the arrows and
// the countdown) over the game server's client; a served "Demo.CupsDemo" sets it up.
// "InteractiveInterface" (HubLevel.h): the 3D hub with its manager, camera areas, opening cup,
// icons' carousel, main menu, tutorial card, multiplayer panels, economy and "ListLevels".
// "Trophies demo" (TrophiesDemoLevel.cpp): the main menu's trophies pop-up, closed, with the
// button that asks for the player's trophies, over the game server's client.
// "Tournaments demo" (TournamentsDemoLevel.cpp): the main UI with the weekly tournaments screen
// laid out in its tournaments panel (the seven frames on the kit's centring carousel, the
// countdown, the arrows, the ranking grids and the tournament-end pop-up).
// "Hub interface demo" (HubInterfaceLevel.cpp): the hub of "InteractiveInterface" (HubLevel.h)
// with the garage's panel and kart, the character carousel and panel and the circuit card at their
// areas, the return button, header and 2D options menu riding before the camera, and the
// configuration pop-up; "Demo.HubInterfaceDemo" sets the pop-up up, chooses the demo circuit and
// wires the menu's run and main-menu buttons.

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

class Camera;
class Font;
class ResourceManager;
class Shader;
class TextAsset;
class TextMesh;
namespace Ormel
{
class Material;
}

namespace databuilder
{
// The "WebSettings" text the client reads: the game server's and the display-name service's
// bases (the build's ORMEL_GAME_SERVER_BASE and ORMEL_DISPLAY_NAME_SERVICE_BASE unless the
// command line gave one) and the store page.
std::string WebSettingsText();
// Sets both bases for this run: false, and nothing set, unless the text is a scheme ("http" or
// "https"), a host and a port alone.
bool SetServerBases(const std::string& base);

struct DemoLevelFiles
{
    std::string level;
    std::string assets;
    // The folder's resources, for a level that puts assets among them.
    ResourceManager* resources = nullptr;
};

struct DemoLevel
{
    const char* name;
    bool (*place)(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
    // A level that this one loads by name, or null: a folder of this level holds it as its
    // second scene.
    const char* next = nullptr;
};

// Every rendered level, in the order the demo folder lists them.
const std::vector<DemoLevel>& GetDemoLevels();
// The level of that scene name, or null.
const DemoLevel* FindDemoLevel(const std::string& name);

// The preload list of the level's assets at local identifier 1 of the shared assets, then the
// assets themselves.
void PlaceDemoLevelAssets(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                          const std::vector<Object*>& assets);
bool PlaceCanvasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceCanvasGraphicsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error);
bool PlaceCanvasImagesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error);
bool PlaceCanvasInputDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceCanvasLayoutDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error);
bool PlaceCanvasControlsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error);
bool PlaceCanvasScrollingDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                   std::string& error);
bool PlaceCanvasTextDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
// A dynamic font over the built-in font's file under the name, with its texture and a material
// drawing that texture with a copy of the text shader; the four are appended to assets (the
// material last). Null (reported) when the font file cannot be read.
Font* MakeDemoTextFont(const char* name, MadeObjects& made, std::vector<Object*>& assets);
// The same over another font file (reported naming the file and its package when it is missing
// or damaged).
Font* MakeDemoTextFontOfFile(const char* name, const char* path, const char* package, MadeObjects& made,
                             std::vector<Object*>& assets);
// "Animator demo" (AnimatorDemoLevel.cpp): a cube of coloured corners below an animator playing
// the demo controller: "Idle" holds it on the left until the trigger "Go" moves it to "Move",
// which sweeps it from left to right once a second.
bool PlaceAnimatorLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceLegacyAnimationLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceUIDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIAtlasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                           std::string& error);
bool PlaceIntroMovieDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
// A UI kit root as the kit makes one, on the layer: "UI Root" scaling pixel for pixel from 100
// pixels of height up, with its panel, and its child "Camera" with the input camera,
// orthographic over -10 to 10, drawing the layer alone over the background colour; the camera
// in madeCamera when asked. False (the reason in error) when a part cannot be made.
bool PlaceKitUIRoot(SceneBuilder& builder, int layer, ColorRGBAf background, Ormel::GameObject*& rootObject,
                    std::string& error, Camera** madeCamera = nullptr);

// An RGBA texture of the size, named and kept among the made objects; null (the reason in
// error) when it cannot be made.
Texture2D* MakeDemoTexture(const char* name, int width, int height, MadeObjects& made, std::string& error);

// Every texel of an RGBA texture set from the function of its column and row (rows from the
// bottom).
template <class Texel>
void FillTexels(Texture2D& texture, Texel texel)
{
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ColorRGBA32 colour = texel(x, y);
            uint8_t* pixel = pixels + ((size_t)y * width + x) * 4;
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = colour.a;
        }
}

// An RGBA texture of the size whose texels the function colours, point-sampled and clamped at
// its edges; null (the reason in error) when it cannot be made.
template <class Texel>
Texture2D* MakePixelTexture(const char* name, int width, int height, Texel texel, MadeObjects& made,
                            std::string& error)
{
    Texture2D* texture = MakeDemoTexture(name, width, height, made, error);
    if (texture == nullptr)
        return nullptr;
    FillTexels(*texture, texel);
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// A canvas element's game object under the parent: its rect transform anchored at one point
// of the parent's rectangle, its middle at the position from there, of the size.
Ormel::GameObject* PlaceAnchoredUI(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f anchor, Vector2f position, Vector2f size);
bool PlaceParticleLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceGUILayoutDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                             std::string& error);
bool PlaceLegacyParticleLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
bool PlaceTerrainDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceNavigationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
bool PlaceUITextDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIInputDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
// A game object of the scene drawing the mesh with the material; null (the reason kept by the
// builder) when its components cannot be made.
Ormel::GameObject* MeshObject(SceneBuilder& builder, const char* name, Vector3f position, Mesh& mesh,
                              Ormel::Material& material);
bool PlaceTouchButtonDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceLocalizationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error);
bool PlaceUIEventsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIDelegatesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceUIValuesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIButtonsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceTestSceneChooserLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error);
bool PlaceTestSceneLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIScrollingDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceUITweensDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIPopupDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceUIInventoryDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
// A quad of the size in the x-y plane, white at every corner, kept among the made objects; null
// (the reason kept by the builder) when it cannot be made.
Mesh* WhiteQuad(SceneBuilder& builder, MadeObjects& made, const char* name, float width, float height);
// The demo camera (below) clearing to dark grey and tagged "MainCamera", as the touch-driven
// levels of the touch table want it; null (the reason in error) when it cannot be made.
Camera* PlaceMainDemoCamera(DataFileWriter& writer, const char* name, const std::string& file, MadeObjects& made,
                            std::string& error);
bool PlaceSwipeRowDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                            std::string& error);
bool PlaceGarageKartDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
bool PlaceHubGarageDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceHubTournamentsLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
bool PlaceHubCharactersLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                             std::string& error);
bool PlaceCustomisationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                 std::string& error);
bool PlaceCharacterPanelDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error);
bool PlaceUIExtrasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceEnergyDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceConnectionDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
// A text asset of the folder's resources under the name (its path in lower case, as the look-up
// asks for it), holding the text; null (the reason in error) when it cannot be made. The builder
// is left on the level's file.
TextAsset* PlaceTextResource(SceneBuilder& builder, const DemoLevelFiles& files, const char* name,
                             const std::string& text, std::string& error);
// What the online demo levels start from: the demo camera (not drawing the kit's layer 5), a
// text font, the game server's client "Web", a kit root on layer 5 over it and a white texture;
// false (the reason in error) when a part cannot be made.
struct OnlineKitLevel
{
    Font* font = nullptr;
    Ormel::GameObject* root = nullptr;
    Texture2D* flat = nullptr;
};
bool PlaceOnlineKitLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                         SceneBuilder& builder, std::vector<Object*>& assets, const std::string& prefix,
                         OnlineKitLevel& level, std::string& error);
bool PlaceNamePickerDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error);
bool PlaceVersionDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceLogosSceneLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
// The game's "LogosScene": the same, its kit root keeping its design height at every screen size.
bool PlaceGameLogosScene(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceMainUILevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceCupsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceCupsScreenLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceTrophiesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
bool PlaceTournamentsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error);
bool PlaceHubInterfaceLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                            std::string& error);
// The game's hub "InteractiveInterface": the hub with its interface, whose own script sets up the
// message pop-up, the banner, the main UI's message pop-up and the configuration pop-up and hands
// the options menu's buttons to the menu (game/frontend/HubScreens.h).
bool PlaceGameHubLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
// A text mesh with its renderer on the object: the font and its material, centred, in the colour
// and character size; null (the builder's error) when a component cannot be added.
TextMesh* PlaceDemoTextMesh(SceneBuilder& builder, Ormel::GameObject* object, Font& font, Ormel::Material& material,
                            float size, ColorRGBA32 colour, const char* text);

// The rotation looking along forward with up as near above as it can be.
Quaternionf Facing(const Vector3f& forward, const Vector3f& up = Vector3f(0, 1, 0));
// A material of the shader, and a shader of the text, each named and kept among the made objects.
Ormel::Material* MakeMaterial(const char* name, Shader& shader, MadeObjects& made);
Shader* MakeShader(const char* name, const std::string& text, MadeObjects& made);

// The start of a touch-driven canvas level in its level file: the demo camera "Canvas Camera"
// clearing to the dark slate of the canvas levels, and an overlay canvas root of the name with
// its graphic raycaster; null (the reason in error) when a part cannot be made.
Ormel::GameObject* PlaceRaycastOverlay(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made,
                                       const DemoLevelFiles& files, const char* name, std::string& error);
// "EventSystem" with the event system and the touch input module; false (the reason in error)
// when they cannot be made.
bool PlaceTouchEventSystem(SceneBuilder& builder, std::string& error);

// A camera on a game object of its own, 1 up and 10 back from the origin, looking along z.
Camera* PlaceDemoCamera(DataFileWriter& writer, const char* name, const std::string& file, MadeObjects& made,
                        std::string& error);
} // namespace databuilder
