// The levels of the two online pop-ups, each with the game server's client "Web" and the script
// "Demo.OnlinePopUpsDemo", which starts its pop-up on start as the scene's manager does.
//
// "Name picker demo": the main UI's display-name picker on the UI kit's layer at its full size
// (stored closed; its layout in NamePickerParts.h). The level also writes the folder's
// "DisplayNames", the game's own words for when the service fails.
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
#include "game/online/ToonUserName.h"
#include "game/online/VersionUpdate.h"
#include "game/online/Web.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/HubParts.h"
#include "tools/databuilder/NamePickerParts.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace onlinepopupslevels
{
// Shared by the buttons, which are put on this layer, and the touch driver, whose mask selects it;
// the two must agree for touches to reach the buttons.
constexpr int kTouchLayer = 10;

// A unit quad of a material of its own in the colour, scaled to the size under the parent.
Ormel::GameObject* Quad(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets, Mesh& quad,
                        Shader& shader, const char* name, Ormel::GameObject* parent, Vector3f at, ColorRGBAf colour,
                        Vector2f size)
{
    // The material gets the object's name and joins the assets list here, so callers only have to
    // check the returned object. Null means that either the material or the object could not be
    // made.
    Ormel::Material* material = MakeMaterial(name, shader, made);
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName("_Color"), colour);
    assets.push_back(material);
    Ormel::GameObject* object = MeshObject(builder, name, at, quad, *material);
    if (object == nullptr)
        return nullptr;
    // The object is made at its world position and keeps it when parented, so the position passed
    // in is in world space and not relative to the parent.
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), true);
    // The scale comes after the parenting and is local. It turns the shared 1 x 1 quad into the
    // wanted size, which lets one mesh serve for the floor, panel, backdrop and button faces.
    object->GetTransform()->SetLocalScale(Vector3f(size.x, size.y, 1.0f));
    return object;
}
} // namespace onlinepopupslevels

// Returns false with the error set as soon as a step fails. The text resource comes first, so the
// kit is not placed if that fails.
bool PlaceNamePickerDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    OnlineKitLevel kit;
    if (PlaceTextResource(builder, files, "DisplayNames", namepickerparts::DisplayNamesText(), error) == nullptr ||
        !PlaceOnlineKitLevel(writer, made, files, builder, assets, "Picker", kit, error))
        return false;

    Ormel::GameObject* demoObject = builder.Make("Picker Demo", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::OnlinePopUpsDemo>(demoObject, "OnlinePopUpsDemo", "Demo");
    // The flat material and font come from the kit level placed above, so the widgets cannot be
    // set up before that call has succeeded.
    frontendkit::Kit widgets{builder, kit.flat, kit.font};
    Game::ToonUserName* picker = namepickerparts::PlaceNamePicker(widgets, kit.root, 1.0f, 5);
    // The comma expression stores the message and then yields false. The builder's own error is
    // preferred; the fixed text covers a failure the builder did not record.
    if (demo == nullptr || picker == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the name picker cannot be made", false);
    demo->picker = picker;

    // The scripts are copied into the list at this point, so a script component added to the level
    // later than this would not be among the assets placed.
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

// Builds the level in stages: camera, shared assets, hub, pop-up, touch driver, and last the links
// between the scripts. Each stage is checked before the next uses its results.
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
    // Relies on the font maker having put the text material last in the list, so it must be read
    // before anything else is pushed.
    auto* textMaterial = static_cast<Ormel::Material*>(assets.back());
    Shader* shader = MakeShader("Demo/UnlitColor", kUnlitColorShader, made);
    Shader* blended = MakeShader("Demo/UnlitBlended", hubparts::BlendedShaderText(), made);
    // One white unit quad is shared by all the coloured shapes; the colour comes from each shape's
    // material and the size from its scale.
    Mesh* quad = WhiteQuad(builder, made, "VersionQuad", 1.0f, 1.0f);
    if (shader == nullptr || blended == nullptr || quad == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the pop-up's assets cannot be made", false);
    assets.push_back(shader);
    assets.push_back(blended);
    assets.push_back(quad);
    const ColorRGBA32 white(255, 255, 255, 255);
    // The position is in world space even when a parent is given, as it is for the quads and
    // buttons, so a label's position is its button's plus a small offset.
    auto text = [&](const char* name, Ormel::GameObject* parent, Vector3f at, float size, const char* shown) {
        Ormel::GameObject* object = builder.Make(name, at, parent);
        return PlaceDemoTextMesh(builder, object, *font, *textMaterial, size, white, shown);
    };
    // Makes a button as an unscaled object with the collider and script, and a face and label as
    // its children. The label lies 0.1 nearer to the viewer in z than the face, so that the face
    // does not hide it.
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
        // The collider sits on the unscaled parent and so needs the size spelled out to match the
        // face: 3 x 1 for the store button, with a depth of 0.2.
        box->SetSize(Vector3f(size.x, size.y, 0.2f));
        basic->addOwnCollider = true;
        // The list is created but left empty, so the script has a list to work with; the box
        // collider is not entered here, and only the flag above refers to it.
        basic->colliders = brevix::List<OrmelEngine::Collider*>::Create();
        return basic;
    };

    Ormel::GameObject* client = builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* hub = builder.Make("Hub", Vector3f(0.0f, 0.0f, 0.0f));
    // The demo script sits on the hub and not on the pop-up, because the pop-up is stored inactive
    // and the demo has to run to start it.
    auto* demo = builder.Script<Demo::OnlinePopUpsDemo>(hub, "OnlinePopUpsDemo", "Demo");
    if (builder.Script<Game::Web>(client, "Web") == nullptr || demo == nullptr ||
        text("Hub Title", hub, Vector3f(0.0f, 5.2f, 0.0f), 0.5f, "THE HUB") == nullptr ||
        level::Quad(builder, made, assets, *quad, *shader, "Hub Floor", hub, Vector3f(0.0f, -3.5f, 1.0f),
                    ColorRGBAf(0.25f, 0.5f, 0.3f, 1), Vector2f(18.0f, 4.0f)) == nullptr)
        return (error = builder.GetError(), false);

    Ormel::GameObject* popUpObject = builder.Make("Version PopUp", Vector3f(0.0f, 0.0f, -2.0f));
    auto* version = builder.Script<Game::VersionUpdate>(popUpObject, "VersionUpdate");
    // The only quad with the blended shader, as its alpha is not 1. It is stored as black with
    // alpha 0, so it is fully clear until its colour is changed. At z -1 it lies in front of the
    // hub and behind the panel at -2.1.
    Ormel::GameObject* bg = level::Quad(builder, made, assets, *quad, *blended, "Backdrop", popUpObject,
                                        Vector3f(0.0f, 0.0f, -1.0f), ColorRGBAf(0, 0, 0, 0), Vector2f(40.0f, 30.0f));
    // Holds the panel, title and both buttons, while the backdrop stays directly under the pop-up;
    // the version script gets the two as separate objects.
    Ormel::GameObject* center = builder.Make("Center", Vector3f(0.0f, 0.5f, -2.1f), popUpObject);
    Game::BasicButton* store = button("Store Button", center, Vector3f(-1.2f, -0.8f, -2.2f), Vector2f(3.0f, 1.0f),
                                      ColorRGBAf(0.2f, 0.7f, 0.3f, 1), "UPDATE");
    // The panel is 7.6 x 5 around (0, 0.5), so it reaches x 3.8 and y 3. This button spans x 2.8
    // to 3.6 and y 2 to 2.8, just inside the top right corner.
    Game::BasicButton* close = button("Close Button", center, Vector3f(3.2f, 2.4f, -2.2f), Vector2f(0.8f, 0.8f),
                                      ColorRGBAf(0.85f, 0.2f, 0.2f, 1), "X");
    if (version == nullptr || bg == nullptr || store == nullptr || close == nullptr ||
        level::Quad(builder, made, assets, *quad, *shader, "Panel", center, Vector3f(0.0f, 0.5f, -2.1f),
                    ColorRGBAf(0.2f, 0.3f, 0.55f, 1), Vector2f(7.6f, 5.0f)) == nullptr ||
        text("Version Title", center, Vector3f(0.0f, 1.4f, -2.2f), 0.36f, "A new version is ready") == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the version pop-up cannot be made", false);
    // Switched off only on the top object, which hides everything below it; the children keep
    // their own active flags and show again with it.
    popUpObject->SetActive(false);

    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    if (driver == nullptr)
        return (error = builder.GetError(), false);
    // The mask has one bit per layer: 1 << 10 is 1024, which selects layer 10 alone.
    driver->useLayers.m_Mask = 1 << level::kTouchLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    // The script's fields hold the script-side objects, so the native game objects are passed
    // through Twin first. The buttons are script objects already and are assigned directly.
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
