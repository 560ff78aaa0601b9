// The level "Canvas images demo": images of two sprites made here (a checker and a bordered
// frame) on one overlay canvas, drawn simple, with their aspect kept, sliced, tiled and filled
// horizontally and radially over 90, 180 and 360 degrees, some with a shadow or an outline. The
// camera's Demo.CanvasImagesKeys moves the radial fills on the right arrow and flips them on
// space.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/CanvasImagesDemo.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/VertexEffects.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvasimageslevel
{
using OrmelEngine::UI::FillMethod;
using OrmelEngine::UI::ImageType;

// A sprite over the whole texture, a canvas unit a pixel, with the border.
Sprite* MakeSprite(const char* name, Texture2D* texture, Vector4f border, MadeObjects& made)
{
    // The rectangle is 32 by 32 because both textures made below have that size; a texture of
    // another size needs this line changed with it. MakeObject takes `made`, so the sprite is
    // recorded with the level's other objects.
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName(name);
    sprite->Initialize(Rectf(0.0f, 0.0f, 32.0f, 32.0f), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->SetBorder(border);
    return sprite;
}

// How one image is drawn. The defaults give a plain, whole image, so each caller changes just the
// fields it needs. The fill fields are copied to the image whatever the type, but below they are
// changed only for looks of type Filled, and the origin stays 0 throughout.
struct Look
{
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod method = FillMethod::Radial360;
    float amount = 1.0f;
    int32_t origin = 0;
};

// An image under the parent: its rectangle of the size with its middle at the position from the
// parent's lower-left corner.
OrmelEngine::UI::Image* PlaceImage(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f position, Vector2f size, Sprite* sprite, const Look& look,
                                   Ormel::GameObject** made = nullptr)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, Vector2f(0.0f, 0.0f), position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(element, "Image", "OrmelEngine.UI");
    // On this path `made` is left untouched, so a caller that set its pointer to null beforehand
    // can tell that there is no image to add an effect to. The element itself has already been
    // placed.
    if (image == nullptr)
        return nullptr;
    // The image is a script object and its field takes the script-side sprite, so the engine's
    // sprite goes through Twin first.
    image->m_Sprite = Twin<OrmelEngine::Sprite>(sprite);
    image->m_Type = look.type;
    image->m_PreserveAspect = look.preserveAspect;
    image->m_FillMethod = look.method;
    image->m_FillAmount = look.amount;
    image->m_FillOrigin = look.origin;
    // Only callers that add another component to the same element ask for it; the rest pass
    // nothing.
    if (made != nullptr)
        *made = element;
    return image;
}
} // namespace canvasimageslevel

// Builds in order of dependence: camera, textures, sprites over them, the canvas with its images,
// then the key script that points at three of those images. Returns false when a step fails.
bool PlaceCanvasImagesDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error)
{
    namespace level = canvasimageslevel;
    using OrmelEngine::UI::FillMethod;
    using OrmelEngine::UI::ImageType;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.12f, 0.13f, 0.18f, 1.0f));

    Texture2D* checkerTexture = MakePixelTexture(
        "Checker", 32, 32,
        [](int x, int y) {
            // Cells are 8 pixels wide, four by four over the texture, and the parity of column
            // plus row picks the colour: (0, 0) gives 0 and is light, (8, 0) gives 1 and is teal,
            // (8, 8) gives 2 and is light again.
            return ((x / 8 + y / 8) & 1) == 0 ? ColorRGBA32(235, 235, 235, 255) : ColorRGBA32(40, 150, 160, 255);
        },
        made, error);
    Texture2D* frameTexture = MakePixelTexture(
        "Frame", 32, 32,
        [](int x, int y) {
            // The band is 8 pixels wide on each side (24 is 32 - 8), the same 8 that the frame
            // sprite gets as its border; change them together, or slicing will cut through the
            // band.
            const bool border = x < 8 || y < 8 || x >= 24 || y >= 24;
            const bool rim = x < 2 || y < 2 || x >= 30 || y >= 30;
            // The rim is tested first because its pixels also lie in the border: (1, 16) is dark
            // rim, (5, 16) orange border and (16, 16) the pale middle.
            return rim ? ColorRGBA32(120, 50, 20, 255)
                       : (border ? ColorRGBA32(230, 120, 40, 255) : ColorRGBA32(250, 220, 160, 255));
        },
        made, error);
    // Both sprites point at these textures, so neither is made unless both textures exist.
    if (checkerTexture == nullptr || frameTexture == nullptr)
        return false;
    Sprite* checker = level::MakeSprite("Checker", checkerTexture, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), made);
    Sprite* frame = level::MakeSprite("Frame", frameTexture, Vector4f(8.0f, 8.0f, 8.0f, 8.0f), made);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Images Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    // A missing canvas is only skipped here; the check after the last component reports it.
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);

    // The upper row: simple, kept aspect, sliced with a shadow, tiled.
    level::Look simple;
    level::PlaceImage(builder, "Simple", root, Vector2f(32.0f, 118.0f), Vector2f(40.0f, 40.0f), checker, simple);
    level::Look preserved;
    preserved.preserveAspect = true;
    // The rectangle is twice as wide as high while the sprite is square, so keeping the aspect
    // leaves a square of at most 28 units.
    level::PlaceImage(builder, "Preserved", root, Vector2f(88.0f, 118.0f), Vector2f(56.0f, 28.0f), checker, preserved);
    level::Look sliced;
    sliced.type = ImageType::Sliced;
    Ormel::GameObject* slicedObject = nullptr;
    // With 8-unit borders the stretched middle is 68 - 16 = 52 by 44 - 16 = 28 units.
    level::PlaceImage(builder, "Sliced", root, Vector2f(156.0f, 118.0f), Vector2f(68.0f, 44.0f), frame, sliced,
                      &slicedObject);
    auto* shadow = slicedObject != nullptr
                       ? builder.EngineScript<OrmelEngine::UI::Shadow>(slicedObject, "Shadow", "OrmelEngine.UI")
                       : nullptr;
    // Positions count up from the lower-left corner, so the negative y puts the shadow 3 units
    // below and the positive x 3 units to the right.
    if (shadow != nullptr)
        shadow->m_EffectDistance = OrmelEngine::Vector2{3.0f, -3.0f};
    level::Look tiled;
    tiled.type = ImageType::Tiled;
    // The sides are no multiples of the 32-unit sprite, so the tiling also shows cut tiles: 52
    // holds one whole tile and 20 units of the next.
    level::PlaceImage(builder, "Tiled", root, Vector2f(224.0f, 118.0f), Vector2f(52.0f, 44.0f), checker, tiled);

    // The lower row: filled horizontally, then radially; the full turn with an outline.
    level::Look horizontal;
    horizontal.type = ImageType::Filled;
    horizontal.method = FillMethod::Horizontal;
    // Of the 48 units of width, 0.7 shows 33.6.
    horizontal.amount = 0.7f;
    level::PlaceImage(builder, "Filled Horizontal", root, Vector2f(34.0f, 42.0f), Vector2f(48.0f, 48.0f), frame,
                      horizontal);
    // One look serves the three radial images. PlaceImage copies its fields before returning, so
    // changing the method afterwards leaves the earlier images as they were. The amount is a share
    // of each method's own sweep: 0.3 is 27 degrees of 90, 54 of 180 and 108 of 360.
    level::Look radial;
    radial.type = ImageType::Filled;
    radial.amount = 0.3f;
    radial.method = FillMethod::Radial90;
    auto* radial90 = level::PlaceImage(builder, "Filled Radial90", root, Vector2f(94.0f, 42.0f),
                                       Vector2f(48.0f, 48.0f), checker, radial);
    radial.method = FillMethod::Radial180;
    auto* radial180 = level::PlaceImage(builder, "Filled Radial180", root, Vector2f(158.0f, 42.0f),
                                        Vector2f(48.0f, 48.0f), frame, radial);
    // The outline's copies are the sprite tinted red, a pixel out on every side.
    radial.method = FillMethod::Radial360;
    Ormel::GameObject* fullObject = nullptr;
    auto* radial360 = level::PlaceImage(builder, "Filled Radial360", root, Vector2f(222.0f, 42.0f),
                                        Vector2f(48.0f, 48.0f), checker, radial, &fullObject);
    auto* outline = fullObject != nullptr
                        ? builder.EngineScript<OrmelEngine::UI::Outline>(fullObject, "Outline", "OrmelEngine.UI")
                        : nullptr;
    if (outline != nullptr)
        outline->m_EffectColor = OrmelEngine::Color{1.0f, 0.2f, 0.2f, 1.0f};

    auto* keys = builder.Script<Demo::CanvasImagesKeys>(camera->GetGameObject(), "CanvasImagesKeys", "Demo");
    // Failures from the steps above are gathered here. The builder's own message is preferred, and
    // the general one serves when a component is null without it. The comma expression sets the
    // error and then yields false.
    if (builder.Failed() || canvas == nullptr || shadow == nullptr || outline == nullptr || radial90 == nullptr ||
        radial180 == nullptr || radial360 == nullptr || keys == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas images demo's components cannot be made",
                false);
    // The script holds the images themselves, so these are filled in only after the check has
    // shown that none is null.
    keys->radial90 = radial90;
    keys->radial180 = radial180;
    keys->radial360 = radial360;

    // The script list is copied once the last component has been added, so it covers them all. The
    // textures and sprites were made outside the builder and are appended by hand; the list spells
    // out Object* because their pointer types differ.
    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    for (Object* asset : std::initializer_list<Object*>{checkerTexture, frameTexture, checker, frame})
        assets.push_back(asset);
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
