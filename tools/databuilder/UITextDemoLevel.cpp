// The level "UI text demo": kit labels on a pixel-perfect root, drawn with the kit's three kinds
// of font. From the top: markup colours in the bitmap font, an outlined line in the built-in
// dynamic font, a line with the atlas font's symbols, a gradient line in the dynamic font that
// the keys switch to many letters the font has not drawn yet, the score in the bitmap font and a
// long line shrunk into a narrow box in the dynamic font. Their depths alternate between the
// fonts, so each label but the three dynamic ones sits in a draw call of its own and a dynamic
// label never shares a call with a bitmap one. The root's "Demo.UITextDemoKeys" counts the score
// up on space and switches the gradient line on the right arrow.

#include <initializer_list>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/UITextDemo.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uitextlevel
{
constexpr int kUILayer = 5;

struct LabelPlace
{
    const char* name;
    float y;
    int width, height, depth;
    const char* text;
    int fontSize;
    OrmelEngine::Color colour;
};

Game::UILabel* PlaceLabel(SceneBuilder& builder, Ormel::GameObject* parent, const LabelPlace& p)
{
    Ormel::GameObject* go = builder.Make(p.name, Vector3f(0.0f, p.y, 0.0f), parent);
    go->SetLayer(kUILayer);
    auto* label = builder.Script<Game::UILabel>(go, "UILabel");
    if (label == nullptr)
        return nullptr;
    label->mWidth = p.width;
    label->mHeight = p.height;
    label->mDepth = p.depth;
    label->mText = brevix::NewStringUtf8(p.text);
    label->mFontSize = p.fontSize;
    label->mColor = p.colour;
    label->mOverflow = Game::UILabelOverflow::ClampContent;
    return label;
}
} // namespace uitextlevel

bool PlaceUITextDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uitextlevel;
    Shader* textShader = FindPlacedShader("Unlit/Text");
    Shader* atlasShader = FindPlacedShader("Unlit/Transparent Colored");
    if (textShader == nullptr || atlasShader == nullptr)
        return (error = "the kit's shaders Unlit/Text and Unlit/Transparent Colored are not placed", false);
    RenderedFont large, small;
    if (!RenderBitmapFont(kBuiltinFontSourceFile, 20, PrintableAscii(), 256, 2, large, error) ||
        !RenderBitmapFont(kBuiltinFontSourceFile, 14, PrintableAscii(), 128, 3, small, error))
        return false;
    // The level's own copy of the built-in font (the default resources are placed after the
    // levels), drawn through the kit's text shader.
    Texture2D* dynamicTexture = nullptr;
    Font* dynamic = MakeBuiltinFont(dynamicTexture);
    if (dynamic == nullptr)
        return (error = "the built-in font cannot be made", false);
    made.Add(dynamic);
    made.Add(dynamicTexture);
    Ormel::Material* dynamicMaterial = MakeMaterial("UI Text Dynamic", *textShader, made);
    dynamicMaterial->SetTexture(FastPropertyName("_MainTex"), dynamicTexture);
    dynamic->SetDefaultMaterial(dynamicMaterial);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets = {dynamic, dynamicTexture, dynamicMaterial};
    Game::UIAtlas* atlas = nullptr;
    Game::UIFont* bitmapFont = PlaceBitmapUIFont(builder, made, large, textShader, assets, error);
    Game::UIFont* atlasFont =
        bitmapFont != nullptr ? PlaceAtlasUIFont(builder, made, small, atlasShader, atlas, assets, error) : nullptr;
    if (atlasFont == nullptr)
        return false;
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* keys = builder.Script<Demo::UITextDemoKeys>(rootObject, "UITextDemoKeys", "Demo");
    if (keys == nullptr)
        return (error = builder.GetError(), false);

    const OrmelEngine::Color white{1, 1, 1, 1};
    auto* engineFont = Twin<OrmelEngine::Font>(dynamic);
    Game::UILabel* markup = level::PlaceLabel(
        builder, rootObject,
        {"Markup", 130, 460, 28, 0, "[ff5050]Red[-], [60e060]green[-] and [6090ff]blue[-] text", 20, white});
    Game::UILabel* outlined =
        level::PlaceLabel(builder, rootObject, {"Outlined", 92, 460, 32, 1, "Outlined letters", 24, white});
    Game::UILabel* symbols =
        level::PlaceLabel(builder, rootObject, {"Symbols", 52, 460, 36, 2, "Well done :) <3", 28, white});
    Game::UILabel* gradient = level::PlaceLabel(builder, rootObject,
                                                {"Gradient", -8, 460, 76, 3, "Gradient colours", 48, white});
    Game::UILabel* score = level::PlaceLabel(builder, rootObject,
                                             {"Score", -70, 460, 28, 4, "Score: 0", 20, {1.0f, 0.85f, 0.3f, 1.0f}});
    Game::UILabel* shrunk = level::PlaceLabel(
        builder, rootObject,
        {"Shrunk", -118, 220, 30, 5, "This long line shrinks to fit its box", 24, {0.75f, 0.85f, 1.0f, 1.0f}});
    if (markup == nullptr || outlined == nullptr || symbols == nullptr || gradient == nullptr || score == nullptr ||
        shrunk == nullptr)
        return (error = builder.GetError(), false);
    markup->mFont = bitmapFont;
    score->mFont = bitmapFont;
    symbols->mFont = atlasFont;
    for (Game::UILabel* label : {outlined, gradient, shrunk})
        label->mTrueTypeFont = engineFont;
    outlined->mEffectStyle = Game::UILabelEffect::Outline;
    outlined->mEffectColor = OrmelEngine::Color{0.1f, 0.2f, 0.6f, 1.0f};
    gradient->mApplyGradient = true;
    gradient->mGradientTop = OrmelEngine::Color{1.0f, 0.95f, 0.4f, 1.0f};
    gradient->mGradientBottom = OrmelEngine::Color{0.95f, 0.35f, 0.2f, 1.0f};
    shrunk->mOverflow = Game::UILabelOverflow::ShrinkContent;
    shrunk->mMaxLineCount = 1;
    // Drawn at its full size and scaled down to fit, so that its letters take room in the
    // font's texture at that size.
    gradient->mOverflow = Game::UILabelOverflow::ShrinkContent;
    gradient->keepCrispWhenShrunk = Game::UILabelCrispness::Never;

    keys->score = score;
    keys->switching = gradient;
    keys->firstText = gradient->mText;
    keys->otherText = brevix::NewStringUtf8(
        "\xce\x91\xce\x92\xce\x93\xce\x94\xce\x95\xce\x96\xce\x97\xce\x98\xce\x99\xce\x9a\xce\x9b\xce\x9c"
        "\xce\x9d\xce\x9e\xce\x9f\xce\xa0\xce\xa1\xce\xa3\xce\xa4\xce\xa5\xce\xa6\xce\xa7\xce\xa8\xce\xa9\n"
        "\xce\xb1\xce\xb2\xce\xb3\xce\xb4\xce\xb5\xce\xb6\xce\xb7\xce\xb8\xce\xb9\xce\xba\xce\xbb\xce\xbc"
        "\xce\xbd\xce\xbe\xce\xbf\xcf\x80\xcf\x81\xcf\x83\xcf\x84\xcf\x85\xcf\x86\xcf\x87\xcf\x88\xcf\x89\n"
        "\xd0\x90\xd0\x91\xd0\x92\xd0\x93\xd0\x94\xd0\x95\xd0\x96\xd0\x97\xd0\x98\xd0\x99\xd0\x9a"
        "\xd0\x9b\xd0\x9c\xd0\x9d\xd0\x9e\xd0\x9f\xd0\xa0\xd0\xa1\xd0\xa2\xd0\xa3\xd0\xa4\xd0\xa5"
        "\xd0\xa6\xd0\xa7\xd0\xa8\xd0\xa9\xd0\xaa\xd0\xab\xd0\xac\xd0\xad\xd0\xae\xd0\xaf");

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
