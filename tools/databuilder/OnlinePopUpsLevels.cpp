// The levels of the two online pop-ups, each with the game server's client "Web" and the script
// "Demo.OnlinePopUpsDemo", which starts its pop-up on start as the scene's manager does.
//
// "Name picker demo": the main UI's display-name picker on the UI kit's layer (stored closed):
// a dark blue panel with the title "Choose your name", three word columns, each an orange "UP"
// button over its word and a "DOWN" button under it, and a green "OK" button that confirms. The
// level also writes the folder's "DisplayNames", the game's own words for when the service fails.
//
// "Version demo": the hub's version pop-up before the demo camera clearing to dark grey, over a
// hub header text: a backdrop that darkens the view, a blue panel with the title "A new version
// is ready", a green "UPDATE" button to the store page and a red "X" that closes it, both touch
// buttons of the touch table's layer 10. Its build version is 1.5.

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/OnlinePopUpsDemo.h"
#include "game/framework/BasicButton.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/PopUps.h"
#include "game/online/ToonUserName.h"
#include "game/online/VersionUpdate.h"
#include "game/online/Web.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace onlinepopupslevels
{
constexpr int kUILayer = 5;
constexpr int kTouchLayer = 10;

// The game's own words, in the service's format.
std::string DisplayNamesText()
{
    std::string rows;
    for (const char* word : {"Brave", "Happy", "Speedy", "Sunny", "Lucky", "Jolly", "Turbo", "Rocket", "Comet",
                             "Panda", "Tiger", "Koala", "Otter", "Falcon", "Dragon", "Pixel", "Bolt", "Star"})
        rows += std::string("<ROW>") + word + "</ROW>";
    return "<DATAPACKET><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// A kit button of the size and colour at the local position under the parent, labelled, whose
// click runs the method of the target.
Game::UIButton* KitButton(SceneBuilder& builder, Ormel::GameObject* parent, Texture2D* flat, Font* font,
                          const char* name, Vector3f at, int width, int height, OrmelEngine::Color colour,
                          const char* label, OrmelEngine::BrevixBehaviour* target, const char* method)
{
    Ormel::GameObject* object = builder.Make(name, at, parent);
    object->SetLayer(kUILayer);
    object->GetTransform()->SetLocalPosition(at);
    if (PlaceFlatUITexture(builder, object, flat, width, height, 7, colour, true) == nullptr)
        return nullptr;
    auto* button = builder.Script<Game::UIButton>(object, "UIButton");
    Ormel::GameObject* labelObject = nullptr;
    const std::string labelName = std::string(name) + " Label";
    Game::UILabel* text = PlaceUILabel(
        builder, object, {labelName.c_str(), 0.0f, width - 8, height - 6, 8, label, 16, 1.0f, 1.0f, 1.0f}, &labelObject);
    if (button == nullptr || button->onClick == nullptr || text == nullptr)
        return nullptr;
    text->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
    labelObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    auto* click = Game::NewObject<Game::EventDelegate>();
    click->Set(target, brevix::NewStringUtf8(method));
    button->onClick->Add(click);
    return button;
}

// A unit quad of a material of its own in the colour, scaled to the size under the parent.
Ormel::GameObject* Quad(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets, Mesh& quad,
                        Shader& shader, const char* name, Ormel::GameObject* parent, Vector3f at, ColorRGBAf colour,
                        Vector2f size)
{
    Ormel::Material* material = MakeMaterial(name, shader, made);
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName("_Color"), colour);
    assets.push_back(material);
    Ormel::GameObject* object = MeshObject(builder, name, at, quad, *material);
    if (object == nullptr)
        return nullptr;
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), true);
    object->GetTransform()->SetLocalScale(Vector3f(size.x, size.y, 1.0f));
    return object;
}
} // namespace onlinepopupslevels

bool PlaceNamePickerDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    namespace level = onlinepopupslevels;
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    OnlineKitLevel kit;
    if (PlaceTextResource(builder, files, "DisplayNames", level::DisplayNamesText(), error) == nullptr ||
        !PlaceOnlineKitLevel(writer, made, files, builder, assets, "Picker", kit, error))
        return false;
    Font* font = kit.font;
    Ormel::GameObject* rootObject = kit.root;
    Texture2D* flat = kit.flat;

    Ormel::GameObject* demoObject = builder.Make("Picker Demo", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::OnlinePopUpsDemo>(demoObject, "OnlinePopUpsDemo", "Demo");
    Ormel::GameObject* popUpObject = builder.Make("Name PopUp", Vector3f(0, 0, 0), rootObject);
    popUpObject->SetLayer(level::kUILayer);
    auto* picker = builder.Script<Game::ToonUserName>(popUpObject, "ToonUserName");
    auto* popUp = builder.Script<Game::UIPopUp>(popUpObject, "UIPopUp");
    Ormel::GameObject* center = builder.Make("Name Center", Vector3f(0, 0, 0), popUpObject);
    center->SetLayer(level::kUILayer);
    center->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
    Ormel::GameObject* titleObject = nullptr;
    Game::UILabel* title =
        PlaceUILabel(builder, center, {"Title", 95.0f, 380, 30, 6, "Choose your name", 22, 1.0f, 1.0f, 1.0f}, &titleObject);
    if (demo == nullptr || picker == nullptr || popUp == nullptr || title == nullptr ||
        PlaceFlatUITexture(builder, center, flat, 420, 250, 5, OrmelEngine::Color{0.12f, 0.2f, 0.45f, 1.0f}, false) ==
            nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the name picker cannot be made", false);
    title->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
    titleObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 95.0f, 0.0f));

    Game::UILabel** words[] = {&picker->name1, &picker->name2, &picker->name3};
    const OrmelEngine::Color arrow{0.9f, 0.5f, 0.12f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        const float x = 135.0f * (float)(i - 1);
        const std::string n = std::to_string(i + 1);
        const std::string wordName = "Word " + n, upName = "Up " + n, downName = "Down " + n;
        Ormel::GameObject* wordObject = nullptr;
        Game::UILabel* word =
            PlaceUILabel(builder, center, {wordName.c_str(), 5.0f, 128, 30, 6, "", 18, 1.0f, 0.9f, 0.5f}, &wordObject);
        if (word == nullptr ||
            level::KitButton(builder, center, flat, font, upName.c_str(), Vector3f(x, 50.0f, 0.0f), 90, 30, arrow, "UP",
                             picker, ("UpNames" + n).c_str()) == nullptr ||
            level::KitButton(builder, center, flat, font, downName.c_str(), Vector3f(x, -40.0f, 0.0f), 90, 30, arrow,
                             "DOWN", picker, ("DownNames" + n).c_str()) == nullptr)
            return (error = builder.Failed() ? builder.GetError() : "a word column cannot be made", false);
        word->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
        wordObject->GetTransform()->SetLocalPosition(Vector3f(x, 5.0f, 0.0f));
        *words[i] = word;
    }
    if (level::KitButton(builder, center, flat, font, "Confirm", Vector3f(0.0f, -92.0f, 0.0f), 120, 36,
                         OrmelEngine::Color{0.2f, 0.65f, 0.3f, 1.0f}, "OK", picker, "OnNameSelected") == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the confirm button cannot be made", false);
    popUp->Center = Twin<OrmelEngine::Transform>(center->GetTransform());
    picker->popUp = popUp;
    demo->picker = picker;
    popUpObject->SetActive(false);

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

bool PlaceVersionDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = onlinepopupslevels;
    if (PlaceMainDemoCamera(writer, "Version Camera", files.level, made, error) == nullptr)
        return false;
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets;
    Font* font = MakeDemoTextFont("Version Text Font", made, assets);
    if (font == nullptr)
        return (error = "the texts' font cannot be made", false);
    auto* textMaterial = static_cast<Ormel::Material*>(assets.back());
    Shader* shader = MakeShader("Demo/UnlitColor", kUnlitColorShader, made);
    Shader* blended = MakeShader("Demo/UnlitBlended", hubparts::BlendedShaderText(), made);
    Mesh* quad = WhiteQuad(builder, made, "VersionQuad", 1.0f, 1.0f);
    if (shader == nullptr || blended == nullptr || quad == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the pop-up's assets cannot be made", false);
    assets.push_back(shader);
    assets.push_back(blended);
    assets.push_back(quad);
    const ColorRGBA32 white(255, 255, 255, 255);
    auto text = [&](const char* name, Ormel::GameObject* parent, Vector3f at, float size, const char* shown) {
        Ormel::GameObject* object = builder.Make(name, at, parent);
        return PlaceDemoTextMesh(builder, object, *font, *textMaterial, size, white, shown);
    };
    auto button = [&](const char* name, Ormel::GameObject* parent, Vector3f at, Vector2f size, ColorRGBAf colour,
                      const char* label) -> Game::BasicButton* {
        Ormel::GameObject* object = builder.Make(name, at, parent);
        object->SetLayer(level::kTouchLayer);
        auto* box = builder.Add<BoxCollider>(object, kClassBoxCollider);
        auto* basic = builder.Script<Game::BasicButton>(object, "BasicButton");
        if (box == nullptr || basic == nullptr ||
            level::Quad(builder, made, assets, *quad, *shader, "Face", object, at, colour, size) == nullptr ||
            text("Label", object, at + Vector3f(0.0f, 0.0f, -0.1f), 0.3f, label) == nullptr)
            return nullptr;
        box->SetSize(Vector3f(size.x, size.y, 0.2f));
        basic->addOwnCollider = true;
        basic->colliders = brevix::List<OrmelEngine::Collider*>::Create();
        return basic;
    };

    Ormel::GameObject* client = builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* hub = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::OnlinePopUpsDemo>(hub, "OnlinePopUpsDemo", "Demo");
    if (builder.Script<Game::Web>(client, "Web") == nullptr || demo == nullptr ||
        text("Hub Title", hub, Vector3f(0.0f, 5.2f, 0.0f), 0.5f, "THE HUB") == nullptr ||
        level::Quad(builder, made, assets, *quad, *shader, "Hub Floor", hub, Vector3f(0.0f, -3.5f, 1.0f),
                    ColorRGBAf(0.25f, 0.5f, 0.3f, 1), Vector2f(18.0f, 4.0f)) == nullptr)
        return (error = builder.GetError(), false);

    Ormel::GameObject* popUpObject = builder.Make("Version PopUp", Vector3f(0.0f, 0.0f, -2.0f));
    auto* version = builder.Script<Game::VersionUpdate>(popUpObject, "VersionUpdate");
    Ormel::GameObject* bg = level::Quad(builder, made, assets, *quad, *blended, "Backdrop", popUpObject,
                                        Vector3f(0.0f, 0.0f, -1.0f), ColorRGBAf(0, 0, 0, 0), Vector2f(40.0f, 30.0f));
    Ormel::GameObject* center = builder.Make("Center", Vector3f(0.0f, 0.5f, -2.1f), popUpObject);
    Game::BasicButton* store = button("Store Button", center, Vector3f(-1.2f, -0.8f, -2.2f), Vector2f(3.0f, 1.0f),
                                      ColorRGBAf(0.2f, 0.7f, 0.3f, 1), "UPDATE");
    Game::BasicButton* close = button("Close Button", center, Vector3f(3.2f, 2.4f, -2.2f), Vector2f(0.8f, 0.8f),
                                      ColorRGBAf(0.85f, 0.2f, 0.2f, 1), "X");
    if (version == nullptr || bg == nullptr || store == nullptr || close == nullptr ||
        level::Quad(builder, made, assets, *quad, *shader, "Panel", center, Vector3f(0.0f, 0.5f, -2.1f),
                    ColorRGBAf(0.2f, 0.3f, 0.55f, 1), Vector2f(7.6f, 5.0f)) == nullptr ||
        text("Version Title", center, Vector3f(0.0f, 1.4f, -2.2f), 0.36f, "A new version is ready") == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the version pop-up cannot be made", false);
    popUpObject->SetActive(false);

    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    if (driver == nullptr)
        return (error = builder.GetError(), false);
    driver->useLayers.m_Mask = 1 << level::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    version->center = Twin<OrmelEngine::GameObject>(center);
    version->bg = Twin<OrmelEngine::GameObject>(bg);
    version->btnGetNewVersion = store;
    version->btnClose = close;
    version->currentVersion = 1.5f;
    demo->version = version;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
