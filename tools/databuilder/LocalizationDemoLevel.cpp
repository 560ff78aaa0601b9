// The level "Localization demo": the game's localised texts in a language written left to right
// and one written right to left. The level's resources hold the strings files
// "Languages/English/strings" and "Languages/Arabic/strings"; a camera clearing to a dark blue
// looks at two text meshes in a copy of the built-in font (a title and a line below it), each
// filled by its LocalizedText, and a kit root on the UI layer draws over them a label in the same
// dynamic font at the bottom, filled by its UITextLocalized. The root's
// "Demo.LocalizationDemoKeys" switches the language between English and Arabic on space through
// the localisation manager.

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "game/demo/LocalizationDemo.h"
#include "game/framework/LocalizedComponents.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace localizationlevel
{
constexpr int kUILayer = 5;

// The built-in font (DejaVu Sans) holds the Arabic presentation forms the scanner shapes the
// Arabic texts into. Keys: the title, the line below it, the kit label.
const std::vector<StringEntry> kEnglishStrings = {
    {"demoTitle", "Good morning"}, {"demoLine", "Ready to race"}, {"demoPlay", "Play"}};
// "Good morning", "Let's race" and "Play" in Arabic, in logical order as translators write them.
const std::vector<StringEntry> kArabicStrings = {
    {"demoTitle", "\xd8\xb5\xd8\xa8\xd8\xa7\xd8\xad \xd8\xa7\xd9\x84\xd8\xae\xd9\x8a\xd8\xb1"},
    {"demoLine", "\xd9\x87\xd9\x8a\xd8\xa7 \xd9\x86\xd8\xaa\xd8\xb3\xd8\xa7\xd8\xa8\xd9\x82"},
    {"demoPlay", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa8"}};

// A text mesh at the position filled from the key by its LocalizedText; false with the
// builder's error.
bool PlaceLocalizedTextMesh(SceneBuilder& builder, const char* name, Vector3f position, float size,
                            ColorRGBA32 colour, Font& font, Ormel::Material& material, const char* key)
{
    Ormel::GameObject* object = builder.Make(name, position);
    // The key is shown only if it had no entry.
    TextMesh* mesh = PlaceDemoTextMesh(builder, object, font, material, size, colour, key);
    auto* localized = mesh != nullptr ? builder.Script<Game::LocalizedText>(object, "LocalizedText") : nullptr;
    if (localized == nullptr)
        return false;
    localized->id = brevix::NewStringUtf8(key);
    return true;
}
} // namespace localizationlevel

bool PlaceLocalizationDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error)
{
    namespace level = localizationlevel;
    if (files.resources == nullptr)
        return (error = "the localisation demo needs the resource manager for its strings files", false);
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    builder.SetFile(files.assets);
    const std::pair<const char*, const std::vector<StringEntry>*> languages[] = {{"English", &level::kEnglishStrings},
                                                                                {"Arabic", &level::kArabicStrings}};
    for (const auto& [language, entries] : languages)
        if (AddLanguageStrings(builder, *files.resources, language, *entries, error) == nullptr)
            return false;

    builder.SetFile(files.level);
    Font* meshFont = MakeDemoTextFont("Localization Text Font", made, assets);
    if (meshFont == nullptr)
        return (error = "the text meshes' font cannot be made", false);
    auto* meshMaterial = static_cast<Ormel::Material*>(assets.back());
    Ormel::GameObject* cameraObject = builder.Make("Text Camera", Vector3f(0.0f, 1.0f, -10.0f));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    if (camera == nullptr)
        return (error = builder.GetError(), false);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.22f, 1.0f));
    camera->SetCullingMask(~(1u << level::kUILayer));
    if (!level::PlaceLocalizedTextMesh(builder, "Title", Vector3f(0.0f, 3.3f, 0.0f), 1.4f,
                                       ColorRGBA32(255, 225, 120, 255), *meshFont, *meshMaterial, "demoTitle") ||
        !level::PlaceLocalizedTextMesh(builder, "Line", Vector3f(0.0f, 1.3f, 0.0f), 1.0f,
                                       ColorRGBA32(235, 240, 255, 255), *meshFont, *meshMaterial, "demoLine"))
        return (error = builder.GetError(), false);

    Ormel::GameObject* rootObject = nullptr;
    Camera* kitCamera = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0, 0, 0, 1), rootObject, error, &kitCamera))
        return false;
    // Over the text meshes' picture.
    kitCamera->SetClearFlags(Camera::kDepthOnly);
    kitCamera->SetDepth(1.0f);
    auto* keys = builder.Script<Demo::LocalizationDemoKeys>(rootObject, "LocalizationDemoKeys", "Demo");
    Ormel::GameObject* playObject = nullptr;
    Game::UILabel* play = PlaceUILabel(builder, rootObject,
                                       {"Play", -100, 300, 44, 0, "demoPlay", 24, 0.55f, 0.95f, 0.6f}, &playObject);
    auto* localized =
        play != nullptr ? builder.Script<Game::UITextLocalized>(playObject, "UITextLocalized") : nullptr;
    if (keys == nullptr || localized == nullptr)
        return (error = builder.GetError(), false);
    play->mTrueTypeFont = Twin<OrmelEngine::Font>(meshFont);
    play->mOverflow = Game::UILabelOverflow::ClampContent;
    localized->id = brevix::NewStringUtf8("demoPlay");
    // Arabic letters drawn a little larger, as the game's kit labels do.
    localized->ArabicLength = 30;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
