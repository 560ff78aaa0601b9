// The level "Connection demo": the game server's client and the ranking screens' connection
// pop-up on the UI kit's layer before the demo camera clearing to dark grey. "Web" carries the
// client; "Connection PopUp" (stored inactive) carries the pop-up with its retry action: a
// dark red panel with the title "No connection", the status label of "Demo.ConnectionDemo"
// and a green "RETRY" button whose click is the pop-up's retry. The level also writes the
// folder's "WebSettings" resource with the build's server bases and store page (none by default, so the
// demo's requests fail and the pop-up opens); the game's bundle writes the same resource.

#include <regex>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "game/demo/ConnectionDemo.h"
#include "game/frontend/PopUps.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"

#ifndef ORMEL_GAME_SERVER_BASE
// The three fallbacks apply only when the build defines no value of its own; each must be a
// string, since it initialises or is joined to a std::string below.
#define ORMEL_GAME_SERVER_BASE ""
#endif
#ifndef ORMEL_DISPLAY_NAME_SERVICE_BASE
#define ORMEL_DISPLAY_NAME_SERVICE_BASE ""
#endif
#ifndef ORMEL_STORE_PAGE_ADDRESS
#define ORMEL_STORE_PAGE_ADDRESS ""
#endif

namespace databuilder
{
namespace connectiondemolevel
{
// Must stay equal to the constant of the same name inside PlaceOnlineKitLevel: that one sets up
// the kit's root and the main camera's mask, this one places the pop-up's objects.
constexpr int kUILayer = 5;

// Starts as the build's base and is returned by reference, so SetServerBases can replace it for
// the rest of the run.
std::string& GameServerBase()
{
    static std::string base = ORMEL_GAME_SERVER_BASE;
    return base;
}

std::string& DisplayNameServiceBase()
{
    static std::string base = ORMEL_DISPLAY_NAME_SERVICE_BASE;
    return base;
}
} // namespace connectiondemolevel

// The whole string has to match, so an empty base, a trailing slash, a path or a line break is
// refused. The second alternative takes a numeric host in square brackets, where colons belong to
// the host.
bool IsServerBase(const std::string& base)
{
    // Scheme, host and port alone: a settings line cannot be broken or extended through it.
    static const std::regex form("https?://[A-Za-z0-9._~-]+(:[0-9]{1,5})?|https?://\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?");
    return std::regex_match(base, form);
}

// Points both services at one base. A refused base returns false and leaves both as they were.
// Call it before the level is placed, because the settings text is built from the bases at that
// moment.
bool SetServerBases(const std::string& base)
{
    if (!IsServerBase(base))
        return false;
    connectiondemolevel::GameServerBase() = connectiondemolevel::DisplayNameServiceBase() = base;
    return true;
}

// Writes one "key = value" line for each setting after a leading "#" line, reading the bases
// afresh on each call.
std::string WebSettingsText()
{
    return std::string("# The game server, the display-name service and the store page, written by the data builder.\n") +
           "gameServerBase = " + connectiondemolevel::GameServerBase() + "\n" +
           "displayNameServiceBase = " + connectiondemolevel::DisplayNameServiceBase() + "\n" +
           "storePageAddress = " + ORMEL_STORE_PAGE_ADDRESS + "\n";
}

// Makes a text asset in the assets file and registers it with the resource manager under its
// lower-cased name. Returns null with the error filled in on failure.
TextAsset* PlaceTextResource(SceneBuilder& builder, const DemoLevelFiles& files, const char* name,
                             const std::string& text, std::string& error)
{
    if (files.resources == nullptr)
        return (error = std::string("the resource \"") + name + "\" needs the resource manager", nullptr);
    builder.SetFile(files.assets);
    auto* asset = builder.Asset<TextAsset>(kClassTextAsset, name);
    // Switched back before the null check, so the builder points at the level file on both
    // outcomes and later objects don't land in the assets file.
    builder.SetFile(files.level);
    if (asset == nullptr)
        return (error = builder.GetError(), nullptr);
    asset->SetScriptText(text);
    // Resource paths are kept in lower case, as the look-up asks for them.
    std::string path = name;
    // Only A to Z are changed: "WebSettings" is registered as "websettings".
    for (char& c : path)
        c = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    files.resources->m_Container.insert({path, PPtr<Object>(asset)});
    return asset;
}

// Builds what an online level stands on: the main camera, the font, the "Web" client, the kit's
// root with its camera, and a white texture. Font, root and texture are handed back in the level
// argument. The caller must pass the assets list on to PlaceDemoLevelAssets, and must drop the
// level when this returns false, as some objects may already be made.
bool PlaceOnlineKitLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                         SceneBuilder& builder, std::vector<Object*>& assets, const std::string& prefix,
                         OnlineKitLevel& level, std::string& error)
{
    constexpr int kUILayer = 5;
    builder.SetFile(files.level);
    Camera* camera = PlaceMainDemoCamera(writer, (prefix + " Camera").c_str(), files.level, made, error);
    if (camera == nullptr)
        return false;
    // Clears bit 5 alone (mask 0xFFFFFFDF), so the main camera skips the kit's layer and doesn't
    // draw the widgets a second time.
    camera->SetCullingMask(~(1u << kUILayer));
    level.font = MakeDemoTextFont((prefix + " Text Font").c_str(), made, assets);
    if (level.font == nullptr)
        return (error = "the labels' font cannot be made", false);

    Ormel::GameObject* client = builder.Make("Web", Vector3f(0.0f, 0.0f, 0.0f));
    if (builder.Script<Game::Web>(client, "Web") == nullptr)
        return (error = builder.GetError(), false);

    Camera* kitCamera = nullptr;
    if (!PlaceKitUIRoot(builder, kUILayer, ColorRGBAf(0, 0, 0, 1), level.root, error, &kitCamera))
        return false;
    // Clearing depth alone keeps the colour already on screen; a full clear here would wipe the
    // main camera's picture.
    kitCamera->SetClearFlags(Camera::kDepthOnly);
    kitCamera->SetDepth(1.0f);
    // Plain white, so one texture serves both the panel and the button, each with its own colour.
    level.flat = MakePixelTexture(
        (prefix + " White").c_str(), 4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); }, made, error);
    if (level.flat == nullptr)
        return false;
    assets.push_back(level.flat);
    return true;
}

bool PlaceConnectionDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    namespace level = connectiondemolevel;
    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    OnlineKitLevel kit;
    // The settings resource comes first; if it fails, the short circuit means no camera or client
    // is placed.
    if (PlaceTextResource(builder, files, "WebSettings", WebSettingsText(), error) == nullptr ||
        !PlaceOnlineKitLevel(writer, made, files, builder, assets, "Connection", kit, error))
        return false;
    Font* font = kit.font;
    Ormel::GameObject* rootObject = kit.root;
    Texture2D* flat = kit.flat;
    // Makes an object on the kit's layer, which the main camera leaves out. The position is set
    // again as a local one, so it counts from the parent: "Retry" ends 45 below the pop-up's
    // centre.
    auto layered = [&](const char* name, Vector3f at, Ormel::GameObject* parent)
    {
        Ormel::GameObject* go = builder.Make(name, at, parent);
        go->SetLayer(level::kUILayer);
        go->GetTransform()->SetLocalPosition(at);
        return go;
    };

    // The demo sits on an object of its own, outside the pop-up, so switching the pop-up off below
    // leaves it active.
    Ormel::GameObject* demoObject = builder.Make("Connection Demo", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::ConnectionDemo>(demoObject, "ConnectionDemo", "Demo");
    Ormel::GameObject* popUpObject = layered("Connection PopUp", Vector3f(0, 0, 0), rootObject);
    auto* connection = builder.Script<Game::WebConnection>(popUpObject, "WebConnection");
    auto* popUp = builder.Script<Game::UIPopUp>(popUpObject, "UIPopUp");
    Ormel::GameObject* center = layered("Connection Center", Vector3f(0, 0, 0), popUpObject);
    Ormel::GameObject* titleObject = nullptr;
    Ormel::GameObject* statusObject = nullptr;
    Game::UILabel* title = PlaceUILabel(
        builder, center, {"Title", 45.0f, 280, 40, 6, "No connection", 26, 1.0f, 1.0f, 1.0f}, &titleObject);
    Game::UILabel* status =
        PlaceUILabel(builder, center, {"Status", 5.0f, 280, 30, 6, "", 16, 1.0f, 0.85f, 0.6f}, &statusObject);
    Ormel::GameObject* retryObject = layered("Retry", Vector3f(0, -45, 0), center);
    Game::UITexture* retryFace =
        PlaceFlatUITexture(builder, retryObject, flat, 140, 40, 7, OrmelEngine::Color{0.2f, 0.65f, 0.3f, 1.0f}, true);
    // Without a face no button script is added; the null is caught by the joint check below.
    auto* retry = retryFace != nullptr ? builder.Script<Game::UIButton>(retryObject, "UIButton") : nullptr;
    Ormel::GameObject* retryLabelObject = nullptr;
    Game::UILabel* retryLabel = PlaceUILabel(
        builder, retryObject, {"Retry Label", 0.0f, 130, 30, 8, "RETRY", 20, 1.0f, 1.0f, 1.0f}, &retryLabelObject);
    // One check covers the widgets made above. The order matters: retry is tested before its
    // onClick is read, and the panel's texture is made only once everything before it has passed.
    if (demo == nullptr || connection == nullptr || popUp == nullptr || title == nullptr || status == nullptr ||
        retry == nullptr || retry->onClick == nullptr || retryLabel == nullptr ||
        PlaceFlatUITexture(builder, center, flat, 320, 160, 5, OrmelEngine::Color{0.5f, 0.12f, 0.15f, 1.0f}, false) ==
            nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the connection pop-up cannot be made", false);
    for (Game::UILabel* label : {title, status, retryLabel})
        label->mTrueTypeFont = Twin<OrmelEngine::Font>(font);
    // Each label is put at its place relative to its parent, the first two at the heights given
    // when they were made; zero centres the caption on the button.
    titleObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 45.0f, 0.0f));
    statusObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));
    retryLabelObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    auto* click = Game::NewObject<Game::EventDelegate>();
    // The method is bound by name, so renaming OnClickReload in WebConnection without changing
    // this string still compiles but breaks the button.
    click->Set(connection, brevix::NewStringUtf8("OnClickReload"));
    retry->onClick->Add(click);
    popUp->Center = Twin<OrmelEngine::Transform>(center->GetTransform());
    demo->connection = connection;
    demo->status = status;
    popUpObject->SetActive(false);

    // Gathered last, when every script has been added, including the client's from
    // PlaceOnlineKitLevel through the same builder. The list already holds the white texture.
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
