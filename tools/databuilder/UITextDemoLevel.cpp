// The level "UI text demo": kit labels on a pixel-perfect root, drawn with the kit's three kinds
// of font. From the top: markup colours in the bitmap font, an outlined line in the built-in
// dynamic font, a line with the atlas font's symbols, a gradient line in the dynamic font that
// the keys switch to many letters the font has not drawn yet, the score in the bitmap font and a
// long line shrunk into a narrow box in the dynamic font. Their depths alternate between the
// fonts' materials, so each label sits in a draw call of its own and a change shows which calls
// were refilled. The root's "Demo.UITextDemoKeys" counts the score up on space and switches the
// gradient line on the right arrow.

#include <initializer_list>

#include "Runtime/Fonts/Font.h"
#include "game/demo/UITextDemo.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uitextlevel
{
constexpr int kUILayer = 5;
} // namespace uitextlevel

bool PlaceUITextDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uitextlevel;
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets;
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* keys = builder.Script<Demo::UITextDemoKeys>(rootObject, "UITextDemoKeys", "Demo");
    if (keys == nullptr)
        return (error = builder.GetError(), false);

    auto* engineFont = Twin<OrmelEngine::Font>(fonts.engineFont);
    Game::UILabel* markup = PlaceUILabel(
        builder, rootObject,
        {"Markup", 130, 460, 28, 0, "[ff5050]Red[-], [60e060]green[-] and [6090ff]blue[-] text", 20, 1, 1, 1});
    Game::UILabel* outlined =
        PlaceUILabel(builder, rootObject, {"Outlined", 92, 460, 32, 1, "Outlined letters", 24, 1, 1, 1});
    Game::UILabel* symbols =
        PlaceUILabel(builder, rootObject, {"Symbols", 52, 460, 36, 2, "Well done :) <3", 28, 1, 1, 1});
    Game::UILabel* gradient =
        PlaceUILabel(builder, rootObject, {"Gradient", -8, 460, 76, 3, "Gradient colours", 48, 1, 1, 1});
    Game::UILabel* score =
        PlaceUILabel(builder, rootObject, {"Score", -70, 460, 28, 4, "Score: 0", 20, 1.0f, 0.85f, 0.3f});
    Game::UILabel* shrunk = PlaceUILabel(
        builder, rootObject,
        {"Shrunk", -118, 220, 30, 5, "This long line shrinks to fit its box", 24, 0.75f, 0.85f, 1.0f});
    if (markup == nullptr || outlined == nullptr || symbols == nullptr || gradient == nullptr || score == nullptr ||
        shrunk == nullptr)
        return (error = builder.GetError(), false);
    markup->mFont = fonts.bitmap;
    score->mFont = fonts.bitmap;
    symbols->mFont = fonts.atlas;
    for (Game::UILabel* label : {markup, outlined, symbols, gradient, score, shrunk})
        label->mOverflow = Game::UILabelOverflow::ClampContent;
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
