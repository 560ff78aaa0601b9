// The level "UI pop-up demo": a pop-up list on a pixel-perfect root under the kit's event camera,
// drawn from an atlas the level packs (a field, the list's background and its highlight). The
// control is a sliced field near the top holding a label of the selection; its list offers
// "Easy", "Normal" and "Hard", opens below it, keeps its choice through a UISavedOption (under
// "VEXA State: Difficulty") and carries an OnClick UIPlaySound of a short chime, which plays at the opening click and at each choice.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPlayTriggers.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UISavedOption.h"
#include "game/uikit/UISprite.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/UIAtlasPacking.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uipopuplevel
{
constexpr int kUILayer = 5;
// The scale the root takes on a screen 320 pixels high (one UI pixel a pixel).
constexpr float kRootScale = 2.0f / 320.0f;

std::vector<AtlasImage> Images()
{
    std::vector<AtlasImage> images;
    images.push_back(DrawFramedAtlasImage("field", 24, 24, {{2, ColorRGBA32(30, 40, 70, 255)}, {2, ColorRGBA32(80, 130, 220, 255)}},
                                          ColorRGBA32(215, 225, 245, 255), 6));
    images.push_back(DrawFramedAtlasImage("list_back", 16, 16, {{2, ColorRGBA32(235, 235, 240, 255)}},
                                          ColorRGBA32(40, 44, 60, 255), 4));
    images.push_back(DrawFramedAtlasImage("list_light", 12, 12, {{2, ColorRGBA32(250, 190, 60, 255)}},
                                          ColorRGBA32(120, 90, 40, 255), 3));
    return images;
}
} // namespace uipopuplevel

bool PlaceUIPopupDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uipopuplevel;
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("Pop-up Atlas", level::Images(), made, packed, error);
    if (texture == nullptr)
        return false;
    Ormel::Material* material = MakeAtlasMaterial("Pop-up Atlas", texture, made, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{texture, material};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;

    Game::UIAtlas* atlas = PlaceKitAtlas(builder, "Pop-up Atlas", material, packed, error);
    if (atlas == nullptr)
        return false;

    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;

    // The control: a sliced field with a collider; the selection label lies over it beside it in
    // the hierarchy, so that the list opens below the field alone.
    Ormel::GameObject* control = builder.Make("Difficulty", Vector3f(0.0f, 90.0f, 0.0f), rootObject);
    control->SetLayer(level::kUILayer);
    auto* field = builder.Script<Game::UISprite>(control, "UISprite");
    auto* box = field != nullptr ? builder.Add<BoxCollider>(control, kClassBoxCollider) : nullptr;
    Ormel::GameObject* labelObject = nullptr;
    Game::UILabel* label =
        box != nullptr ? PlaceUILabel(builder, rootObject, {"Selection", 90.0f, 150, 30, 2, "", 24, 0.1f, 0.12f, 0.2f},
                                      &labelObject)
                       : nullptr;
    auto* list = label != nullptr ? builder.Script<Game::UIPopupList>(control, "UIPopupList") : nullptr;
    auto* saved = list != nullptr ? builder.Script<Game::UISavedOption>(control, "UISavedOption") : nullptr;
    auto* sound = saved != nullptr ? builder.Script<Game::UIPlaySound>(control, "UIPlaySound") : nullptr;
    if (sound == nullptr || list->items == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the pop-up demo cannot be made", false);
    field->mWidth = 170;
    field->mHeight = 40;
    field->mDepth = 1;
    field->mAtlas = atlas;
    field->mSpriteName = brevix::NewStringUtf8("field");
    field->mType = Game::UIBasicSpriteType::Sliced;
    // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
    box->SetSize(Vector3f(170.0f, 40.0f, 40.0f));
    label->mFont = fonts.bitmap;

    list->atlas = atlas;
    list->bitmapFont = fonts.bitmap;
    list->fontSize = 24;
    list->backgroundSprite = brevix::NewStringUtf8("list_back");
    list->highlightSprite = brevix::NewStringUtf8("list_light");
    list->position = Game::UIPopupList::Position::Below;
    for (const char* item : {"Easy", "Normal", "Hard"})
        list->items->Add(brevix::NewStringUtf8(item));
    // The legacy label joins the list's change delegates at Start and shows each selection.
    list->textLabel = label;
    saved->keyName = nullptr;
    sound->trigger = Game::UIPlaySound::Trigger::OnClick;
    // A short high chime for each choice.
    auto* click = static_cast<AudioClip*>(MakeObject(kClassAudioClip, made));
    click->SetName("Choice Chime");
    GiveDemoTone(*click, 0.3f, 22050, 880.0f);
    sound->audioClip = Twin<OrmelEngine::AudioClip>(click);
    assets.push_back(click);

    rootObject->GetTransform()->SetLocalScale(Vector3f(level::kRootScale, level::kRootScale, level::kRootScale));
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
