// The level "UI demo": a UI screen built as the game builds one. A root scaling its hierarchy
// pixel for pixel, its camera drawing the UI layer alone and its panel batching texture widgets
// over two textures the level makes (a checker with a red corner cell, a frame with a border):
// simple, sliced, tiled, advanced and flipped pictures, a bar, four radial sweeps, and a nested
// panel clipping a tiled strip softly. The root's "Demo.UIDemoKeys" grows the sweeps on the right
// arrow and turns the flipped picture's flip on space.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "game/demo/UIDemo.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace
{
constexpr int kUILayer = 5;
constexpr int kTextureSize = 16;
constexpr int kFrameBorder = 3;

struct Rgba
{
    uint8_t r, g, b, a;
};

// A texture of the size drawn texel by texel, y up, sampled as it is (no filtering, clamped).
template <class Texel>
Texture2D* MakeDrawnTexture(const char* name, MadeObjects& made, std::string& error, Texel texel)
{
    auto* texture = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    texture->SetName(name);
    if (!texture->InitTexture(kTextureSize, kTextureSize, kTexFormatRGBA32, 0, 1))
    {
        error = std::string("the texture ") + name + " cannot be made";
        return nullptr;
    }
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
        {
            const Rgba c = texel(x, y);
            uint8_t* p = pixels + (y * kTextureSize + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

struct Picture
{
    const char* name;
    float x, y;
    int width, height;
    int depth;
    Texture2D* texture;
    Game::UIBasicSpriteType type;
};

// A texture widget on the UI layer below the parent, centred at (x, y) in the root's pixels (the
// root stands at the origin unscaled while the level is made).
Game::UITexture* PlacePicture(SceneBuilder& builder, Ormel::GameObject* parent, const Picture& p)
{
    Ormel::GameObject* go = builder.Make(p.name, Vector3f(p.x, p.y, 0.0f), parent);
    go->SetLayer(kUILayer);
    auto* widget = builder.Script<Game::UITexture>(go, "UITexture");
    if (widget == nullptr)
        return nullptr;
    widget->mWidth = p.width;
    widget->mHeight = p.height;
    widget->mDepth = p.depth;
    widget->mTexture = Twin<OrmelEngine::Texture>(p.texture);
    widget->mType = p.type;
    return widget;
}
} // namespace

bool PlaceKitUIRoot(SceneBuilder& builder, int layer, ColorRGBAf background, Ormel::GameObject*& rootObject,
                    std::string& error, Camera** madeCamera)
{
    rootObject = builder.Make("UI Root", Vector3f(0.0f, 0.0f, 0.0f));
    rootObject->SetLayer(layer);
    auto* root = builder.Script<Game::UIRoot>(rootObject, "UIRoot");
    auto* panel = builder.Script<Game::UIPanel>(rootObject, "UIPanel");
    // Its camera, as the kit makes one: orthographic over -10 to 10, the layer only.
    Ormel::GameObject* cameraObject = builder.Make("Camera", Vector3f(0.0f, 0.0f, 0.0f), rootObject);
    cameraObject->SetLayer(layer);
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    auto* input = builder.Script<Game::UICamera>(cameraObject, "UICamera");
    if (builder.Failed() || root == nullptr || panel == nullptr || camera == nullptr || input == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the UI root cannot be made", false);
    root->scalingStyle = Game::UIRootScaling::PixelPerfect;
    root->minimumHeight = 100;
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetNear(-10.0f);
    camera->SetFar(10.0f);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(background);
    camera->SetCullingMask(1u << layer);
    if (madeCamera != nullptr)
        *madeCamera = camera;
    return true;
}

bool PlaceUIDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    // Light and teal cells of four texels, the bottom-left one red, so that flips show.
    Texture2D* checker = MakeDrawnTexture("Checker", made, error, [](int x, int y) {
        if (x < 4 && y < 4)
            return Rgba{220, 40, 40, 255};
        return ((x / 4) + (y / 4)) % 2 == 0 ? Rgba{240, 230, 190, 255} : Rgba{40, 150, 160, 255};
    });
    // An orange border of three texels round a pale blue middle.
    Texture2D* frame = MakeDrawnTexture("Frame", made, error, [](int x, int y) {
        const bool border = x < kFrameBorder || y < kFrameBorder || x >= kTextureSize - kFrameBorder ||
                            y >= kTextureSize - kFrameBorder;
        return border ? Rgba{235, 130, 30, 255} : Rgba{170, 200, 240, 255};
    });
    if (checker == nullptr || frame == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);

    // The root, one UI pixel a screen pixel from 100 pixels of height up, with its camera.
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, kUILayer, ColorRGBAf(0.12f, 0.13f, 0.18f, 1.0f), rootObject, error))
        return false;
    auto* keys = builder.Script<Demo::UIDemoKeys>(rootObject, "UIDemoKeys", "Demo");
    if (keys == nullptr)
        return (error = builder.GetError(), false);

    using Type = Game::UIBasicSpriteType;
    using Fill = Game::UIBasicSpriteFillDirection;
    // The top row, each picture in a batch of its own: the textures alternate.
    const Picture top[] = {
        {"Simple", -128, 55, 52, 52, 1, checker, Type::Simple},   {"Sliced", -64, 55, 56, 52, 2, frame, Type::Sliced},
        {"Tiled", 0, 55, 52, 52, 3, checker, Type::Tiled},        {"Advanced", 64, 55, 56, 52, 4, frame, Type::Advanced},
        {"Flipped", 128, 55, 52, 52, 5, checker, Type::Simple},
    };
    Game::UITexture* flipped = nullptr;
    for (const Picture& p : top)
    {
        Game::UITexture* widget = PlacePicture(builder, rootObject, p);
        if (widget == nullptr)
            return (error = builder.GetError(), false);
        if (p.type == Type::Sliced || p.type == Type::Advanced)
            widget->mBorder = OrmelEngine::Vector4{kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder};
        if (p.type == Type::Advanced)
            widget->centerType = Game::UIBasicSpriteAdvancedType::Tiled;
        if (std::string(p.name) == "Flipped")
        {
            widget->mFlip = Game::UIBasicSpriteFlip::Horizontally;
            flipped = widget;
        }
    }

    // The middle row: a bar of the frame, then the radial sweeps of the checker in one batch.
    Game::UITexture* bar = PlacePicture(builder, rootObject, {"Bar", -128, -5, 52, 52, 6, frame, Type::Filled});
    if (bar == nullptr)
        return (error = builder.GetError(), false);
    bar->mFillDirection = Fill::Horizontal;
    bar->mFillAmount = 0.5f;
    struct Sweep
    {
        const char* name;
        float x;
        Fill direction;
        bool invert;
    };
    const Sweep sweeps[] = {{"Radial90", -64, Fill::Radial90, false},
                            {"Radial180", 0, Fill::Radial180, false},
                            {"Radial360", 64, Fill::Radial360, false},
                            {"Radial360 Inverted", 128, Fill::Radial360, true}};
    keys->radials = brevix::NewArray<Game::UITexture*>(4);
    int depth = 7;
    for (size_t i = 0; i < 4; ++i)
    {
        const Sweep& s = sweeps[i];
        Game::UITexture* widget = PlacePicture(builder, rootObject, {s.name, s.x, -5, 52, 52, depth++, checker, Type::Filled});
        if (widget == nullptr)
            return (error = builder.GetError(), false);
        widget->mFillDirection = s.direction;
        widget->mFillAmount = 0.3f;
        widget->mInvert = s.invert;
        (*keys->radials)[i] = widget;
    }
    keys->flipped = flipped;

    // The bottom: a nested panel whose soft clip cuts a tiled strip wider and taller than it.
    Ormel::GameObject* clipObject = builder.Make("Clip Panel", Vector3f(0.0f, -68.0f, 0.0f), rootObject);
    clipObject->SetLayer(kUILayer);
    auto* clip = builder.Script<Game::UIPanel>(clipObject, "UIPanel");
    if (clip == nullptr)
        return (error = builder.GetError(), false);
    clip->mClipping = Game::UIDrawCallClipping::SoftClip;
    clip->mClipRange = OrmelEngine::Vector4{0.0f, 0.0f, 200.0f, 40.0f};
    clip->mClipSoftness = OrmelEngine::Vector2{8.0f, 8.0f};
    clip->mDepth = 1;
    if (PlacePicture(builder, clipObject, {"Clipped Strip", 0, -68, 260, 56, 0, checker, Type::Tiled}) == nullptr)
        return (error = builder.GetError(), false);

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    assets.push_back(checker);
    assets.push_back(frame);
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
