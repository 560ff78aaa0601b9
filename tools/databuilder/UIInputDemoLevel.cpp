// The level "UI input demo": a kit input field and a chat list on a pixel-perfect root. The field
// (a label in the bitmap font over a dark box, with a box collider the input camera's rays hit)
// keeps its value in the plain preference "UIInputDemo.Name" and shows "Tap to type" while empty;
// the chat list below it is a text list in the chat style. The root's "Demo.UIInputDemoChat"
// adds every submitted value to the chat as a new line.

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/UIInputDemo.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UITextList.h"
#include "game/uikit/UITexture.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace uiinputlevel
{
constexpr int kUILayer = 5;
constexpr int kFieldWidth = 360;
constexpr int kFieldHeight = 32;
constexpr float kFieldY = 90.0f;

// A flat box of one colour behind a widget, at the depth below it.
Game::UITexture* PlaceBox(SceneBuilder& builder, Ormel::GameObject* parent, const char* name, float y, int width,
                          int height, int depth, Texture2D* texture)
{
    Ormel::GameObject* go = builder.Make(name, Vector3f(0.0f, y, 0.0f), parent);
    go->SetLayer(kUILayer);
    auto* widget = builder.Script<Game::UITexture>(go, "UITexture");
    if (widget == nullptr)
        return nullptr;
    widget->mWidth = width;
    widget->mHeight = height;
    widget->mDepth = depth;
    widget->mTexture = Twin<OrmelEngine::Texture>(texture);
    return widget;
}
} // namespace uiinputlevel

bool PlaceUIInputDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = uiinputlevel;
    Texture2D* fieldTexture = MakeDemoTexture("Field Box", 4, 4, made, error);
    Texture2D* chatTexture = MakeDemoTexture("Chat Box", 4, 4, made, error);
    if (fieldTexture == nullptr || chatTexture == nullptr)
        return false;
    FillTexels(*fieldTexture, [](int, int) { return ColorRGBA32(40, 48, 80, 255); });
    FillTexels(*chatTexture, [](int, int) { return ColorRGBA32(24, 30, 44, 255); });

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets{fieldTexture, chatTexture};
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, level::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    auto* demo = builder.Script<Demo::UIInputDemoChat>(rootObject, "UIInputDemoChat", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);

    Game::UITexture* fieldBox = level::PlaceBox(builder, rootObject, "Field Box", level::kFieldY, level::kFieldWidth + 16,
                                                level::kFieldHeight + 8, 0, fieldTexture);
    Game::UITexture* chatBox = level::PlaceBox(builder, rootObject, "Chat Box", -40.0f, 376, 168, 0, chatTexture);
    Ormel::GameObject* fieldObject = builder.Make("Name Field", Vector3f(0.0f, level::kFieldY, 0.0f), rootObject);
    Ormel::GameObject* chatObject = builder.Make("Chat", Vector3f(0.0f, -40.0f, 0.0f), rootObject);
    fieldObject->SetLayer(level::kUILayer);
    chatObject->SetLayer(level::kUILayer);
    auto* field = builder.Script<Game::UILabel>(fieldObject, "UILabel");
    auto* chatLabel = builder.Script<Game::UILabel>(chatObject, "UILabel");
    if (fieldBox == nullptr || chatBox == nullptr || field == nullptr || chatLabel == nullptr)
        return (error = builder.GetError(), false);
    for (Game::UILabel* label : {field, chatLabel})
    {
        label->mFont = fonts.bitmap;
        label->mFontSize = 20;
        label->mDepth = 1;
        label->mOverflow = Game::UILabelOverflow::ClampContent;
        label->mAlignment = Game::VEXAText::Alignment::Left;
    }
    field->mWidth = level::kFieldWidth;
    field->mHeight = level::kFieldHeight;
    field->mText = brevix::NewStringUtf8("Tap to type");
    field->mColor = OrmelEngine::Color{0.55f, 0.58f, 0.66f, 1.0f};
    field->mMaxLineCount = 1;
    chatLabel->mWidth = 360;
    chatLabel->mHeight = 156;
    chatLabel->mText = brevix::EmptyString();
    chatLabel->mColor = OrmelEngine::Color{0.85f, 0.9f, 1.0f, 1.0f};
    chatLabel->mMaxLineCount = 0;

    auto* input = builder.Script<Game::UIInput>(fieldObject, "UIInput");
    auto* box = builder.Add<BoxCollider>(fieldObject, kClassBoxCollider);
    auto* list = builder.Script<Game::UITextList>(chatObject, "UITextList");
    if (input == nullptr || box == nullptr || list == nullptr)
        return (error = builder.GetError(), false);
    input->label = field;
    input->savedAs = brevix::NewStringUtf8("UIInputDemo.Name");
    input->mValue = brevix::EmptyString();
    input->activeTextColor = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    input->caretColor = OrmelEngine::Color{1.0f, 0.85f, 0.3f, 1.0f};
    // Deep enough that, at the root's scale, the physics kit's shape margin leaves it a body.
    box->SetSize(Vector3f((float)level::kFieldWidth, (float)level::kFieldHeight, 40.0f));
    list->textLabel = chatLabel;
    list->style = Game::UITextListStyle::Chat;
    list->paragraphHistory = 50;
    demo->input = input;
    demo->chat = list;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
