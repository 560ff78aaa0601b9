// The level "Hub garage demo": the hub's 3D garage. Three karts of coloured boxes stand in a line
// along z before the garage camera, which looks along -x; beside them the three 3D part buttons
// ("customWheels", "customChasis", "customEscape") and the line-up's arrows. Each part kind has a
// column of items (owned ones and one for sale with its price tag), the wheels at the kart's right
// where the orbit camera shows them; the part buy panel and the confirmation pop-up wait hidden in
// front of the orbit's view. The part prefabs are the garage kart demo's, with a third set of
// wheels for sale; "Demo.HubGarageDemo" saves what is owned and fits the other karts.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/demo/HubGarageDemo.h"
#include "game/framework/MouseUpdate.h"
#include "game/frontend/InterfaceController.h"
#include "game/garage/BuyElement.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/GarageKartView.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GarageDemoParts.h"

namespace databuilder
{
namespace hubgaragelevel
{
using garagedemolevel::Boxes;

// Tappable puts objects on this layer and MouseUpdate's layer mask is built from it, so both sides
// change together with this one number.
constexpr int kTapLayer = 10;
// The wheels for sale, besides the garage demos' parts.
constexpr const char* kSaleWheels = "WHL-003";
const Vector3f kEye(193.5f, -17.6f, 4.0f);
// The first kart's place and the height of the ground: the floor's upper face lies at this y, and
// the other karts follow along +z.
const Vector3f kLine(186.0f, -19.5f, 4.0f);

// Gives the object a box collider and moves it to the tap layer, then hands the same object back,
// so a Place call can be nested directly inside. A null object comes back as null, so callers may
// build several in a row and test the results together afterwards.
Ormel::GameObject* Tappable(SceneBuilder& builder, Ormel::GameObject* object)
{
    if (object == nullptr || builder.Add<BoxCollider>(object, kClassBoxCollider) == nullptr)
        return nullptr;
    object->SetLayer(kTapLayer);
    return object;
}

// A column of items "<n>_<id>_<analytics>"; those with a price carry "PriceBoxItems" with its
// "PriceTextChar".
struct ItemSpec
{
    // The part between the underscores is a part identifier: "3_WHL-003_Racer" stands for
    // "WHL-003". It has to match the identifier the part's prefab and tag were made with.
    const char* name;
    ColorRGBA32 colour;
    // Null for an item that is not for sale.
    const char* price;
};

// Builds one carousel column and returns its root, or null as soon as one piece cannot be made.
// The array is taken by reference to exactly three items, so a list of another length does not
// compile. The text material is the one made together with the font.
Ormel::GameObject* Column(Boxes& boxes, const char* name, Vector3f at, const ItemSpec (&items)[3], Font& font,
                          Ormel::Material& textMaterial)
{
    SceneBuilder& builder = boxes.builder;
    Ormel::GameObject* column = builder.Make(name, at);
    for (const ItemSpec& spec : items)
    {
        // All three items are made on the same spot, the column's origin; their spacing is given
        // later to the column's CustomPart as DivisorLine.
        Ormel::GameObject* item = Tappable(builder, boxes.Place(spec.name, Vector3f(0, 0, 0), Vector3f(0.12f, 0.42f, 0.5f),
                                                                spec.colour, column));
        if (item == nullptr)
            return nullptr;
        // Every item gets the price box, also one without a price. The item reaches 0.06 out along
        // x and the tag spans 0.07 to 0.13, so the tag stands 0.01 clear of the face turned to the
        // camera.
        Ormel::GameObject* tag = Tappable(builder, boxes.Place("PriceBoxItems", Vector3f(0.1f, -0.12f, 0.0f),
                                                               Vector3f(0.06f, 0.22f, 0.46f),
                                                               ColorRGBA32(250, 210, 60, 255), item));
        if (tag == nullptr)
            return nullptr;
        // Make takes a world position, unlike Place under a parent, so the local position is set
        // separately on the next line. Its x of 0.04 lies 0.01 in front of the tag, which is 0.03
        // deep on each side of its middle.
        Ormel::GameObject* text = builder.Make("PriceTextChar", Vector3f(0, 0, 0), tag);
        text->GetTransform()->SetLocalPosition(Vector3f(0.04f, 0.0f, 0.0f));
        // A quarter turn about y, in radians: the text's forward axis swings from +z to -x, the
        // way the camera looks, so the label reads the right way round.
        text->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -1.5707964f, 0.0f)));
        // An item without a price still gets a label, reading "0".
        if (PlaceDemoTextMesh(builder, text, font, textMaterial, 0.12f, ColorRGBA32(30, 30, 30, 255),
                              spec.price != nullptr ? spec.price : "0") == nullptr)
            return nullptr;
        // Switched off last, once its tag and label hang below it. The column itself stays on, so
        // its script can be added to an active object.
        item->SetActive(false);
    }
    return column;
}
} // namespace hubgaragelevel

// Builds the level in a fixed order: tags, camera, prefabs, scene objects, then the scripts and
// the references between them. Each stage uses pointers from the ones before it, so a stage cannot
// simply be moved up. The first failure ends the build, so false can come back with part of the
// level already made.
bool PlaceHubGarageDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = hubgaragelevel;
    namespace parts = garagedemolevel;
    // Tested before anything is made, as the pointer is dereferenced further down for the prefabs.
    if (files.resources == nullptr)
        return (error = "the hub garage demo needs the resource manager for its parts", false);
    parts::RegisterPartTags();
    // Tags outlast one level build, so the identifier is registered only when it is not known yet.
    // It must exist before PlaceWheels tags its prefabs with it.
    if (StringToTag(level::kSaleWheels) < 0)
    {
        // Walks up from the first user tag to the first one without a name. RegisterPartTags has
        // run by now, so the demo parts' tags count as taken and are not overwritten.
        uint32_t next = kFirstUserTag;
        while (TagToString(next)[0] != '\0')
            ++next;
        RegisterTag(next, level::kSaleWheels);
    }
    Camera* camera = PlaceMainDemoCamera(writer, "Garage Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    Ormel::GameObject* cameraObject = camera->GetGameObject();
    cameraObject->GetTransform()->SetWorldPositionAndRotation(level::kEye, Facing(Vector3f(-1.0f, -0.3f, 0.0f)));

    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    Ormel::Material* material = parts::MakeBoxMaterial(made, assets);
    if (material == nullptr)
        return (error = "the garage's shader and material cannot be made", false);
    // Boxes holds references to the builder, the made objects and the asset list, so these have to
    // live as long as it is used. The list it refers to is the same one handed over at the end.
    parts::Boxes boxes{builder, made, material, assets};

    // The prefabs go into the assets file. The builder keeps this file as its current one until
    // SetFile is called again, so the part prefabs have to be placed between the two calls.
    builder.SetFile(files.assets);
    ResourceManager& resources = *files.resources;
    bool placed = parts::PlaceDemoParts(boxes, resources) &&
                  parts::PlaceWheels(boxes, resources, level::kSaleWheels, ColorRGBA32(35, 35, 38, 255),
                                     ColorRGBA32(40, 200, 240, 255));
    // PlaceDemoParts and PlaceWheels can also fail without the builder having recorded an error;
    // the general message covers that case.
    if (!placed)
        return (error = builder.Failed() ? builder.GetError() : std::string("the garage's prefabs cannot be made"), false);

    // From here on objects belong to the level's own file.
    builder.SetFile(files.level);
    Font* font = MakeDemoTextFont("Garage Text Font", made, assets);
    if (font == nullptr)
        return (error = "the garage's font cannot be made", false);
    // Relies on MakeDemoTextFont appending the text's material last. Nothing may be added to
    // assets between that call and this line, or the cast would take hold of another object.
    auto* textMaterial = static_cast<Ormel::Material*>(assets.back());

    // The line-up: three holders, each with a kart root turned to show its side and front.
    Ormel::GameObject* line = builder.Make("Line", level::kLine);
    // The holders stand at z 4, 7 and 10. Their order and nesting matter: later code reaches the
    // first holder as the line's child 0 and its kart as that holder's child 0.
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject* holder = builder.Make("Kart", level::kLine + Vector3f(0, 0, 3.0f * i), line);
        Ormel::GameObject* kart = parts::PlaceKart(boxes, holder);
        if (kart == nullptr)
            return (error = builder.GetError(), false);
        // Position, turn and scale are set after PlaceKart so that they replace whatever placement
        // the kart root came with. The turn of -2.2 radians is about -126 degrees.
        kart->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
        kart->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -2.2f, 0.0f)));
        kart->GetTransform()->SetLocalScale(Vector3f(1.6f, 1.6f, 1.6f));
    }
    // Placed without a parent, which keeps it out of the line's children, where only kart holders
    // belong. Centred on the middle kart at z 7, it reaches from z 0 to 14, and its upper face is
    // level with the line.
    Ormel::GameObject* floor = boxes.Place("Floor", level::kLine + Vector3f(0, -0.05f, 3.0f), Vector3f(8.0f, 0.1f, 14.0f),
                                           ColorRGBA32(70, 72, 85, 255));
    // The three buttons are 0.45 high and 0.6 apart in y, which leaves 0.15 between them. They
    // stand 3 in front of the karts, towards the camera.
    Ormel::GameObject* wheelsButton = level::Tappable(builder, boxes.Place("customWheels", Vector3f(189.0f, -17.2f, 1.9f),
                                                                       Vector3f(0.1f, 0.45f, 0.9f), ColorRGBA32(45, 45, 50, 255)));
    Ormel::GameObject* chassisButton = level::Tappable(builder, boxes.Place("customChasis", Vector3f(189.0f, -17.8f, 1.9f),
                                                                        Vector3f(0.1f, 0.45f, 0.9f), ColorRGBA32(50, 110, 220, 255)));
    Ormel::GameObject* exhaustButton = level::Tappable(builder, boxes.Place("customEscape", Vector3f(189.0f, -18.4f, 1.9f),
                                                                        Vector3f(0.1f, 0.45f, 0.9f), ColorRGBA32(180, 180, 190, 255)));
    // Seen along -x, z grows to the right, so the left arrow has the smaller z. Both lie 1.3 to
    // the side of the first kart's z of 4.
    Ormel::GameObject* left = boxes.Place("ArrowLeft", Vector3f(188.5f, -18.9f, 2.7f), Vector3f(0.1f, 0.3f, 0.15f),
                                          ColorRGBA32(250, 250, 250, 255));
    Ormel::GameObject* right = boxes.Place("ArrowRight", Vector3f(188.5f, -18.9f, 5.3f), Vector3f(0.1f, 0.3f, 0.15f),
                                           ColorRGBA32(250, 250, 250, 255));
    if (floor == nullptr || wheelsButton == nullptr || chassisButton == nullptr || exhaustButton == nullptr ||
        left == nullptr || right == nullptr)
        return (error = builder.GetError(), false);

    // The carousels at the kart's right as the orbit shows it.
    const level::ItemSpec wheels[3] = {{"1_WHL-001_Basic", ColorRGBA32(200, 200, 205, 255), nullptr},
                                       {"2_WHL-002_Sport", ColorRGBA32(220, 40, 40, 255), nullptr},
                                       {"3_WHL-003_Racer", ColorRGBA32(40, 200, 240, 255), "150"}};
    // There are two chassis but a column takes three items, so the first chassis appears again
    // with the leading number 3. The exhausts are filled up the same way.
    const level::ItemSpec chassis[3] = {{"1_CHS-001_Azul", ColorRGBA32(50, 110, 220, 255), nullptr},
                                        {"2_CHS-002_Naranja", ColorRGBA32(240, 120, 30, 255), "300"},
                                        {"3_CHS-001_Azul", ColorRGBA32(50, 110, 220, 255), nullptr}};
    const level::ItemSpec exhausts[3] = {{"1_ESC-001_Plata", ColorRGBA32(180, 180, 190, 255), nullptr},
                                         {"2_ESC-002_Oro", ColorRGBA32(200, 160, 60, 255), "200"},
                                         {"3_ESC-001_Plata", ColorRGBA32(180, 180, 190, 255), nullptr}};
    const Vector3f columnAt(187.4f, -18.2f, 5.3f);
    // All three columns stand on the same spot; their items start switched off, so they do not
    // cover each other at the start.
    Ormel::GameObject* columns[3] = {level::Column(boxes, "WheelsContainer", columnAt, wheels, *font, *textMaterial),
                                     level::Column(boxes, "ChasisContainer", columnAt, chassis, *font, *textMaterial),
                                     level::Column(boxes, "EscapesContainer", columnAt, exhausts, *font, *textMaterial)};
    Ormel::GameObject* columnFloor = builder.Make("ColumnFloor", columnAt);

    // The buy panel and the confirmation pop-up, hidden, in front of the orbit's view.
    const Vector3f panelAt(188.3f, -18.9f, 4.1f);
    Ormel::GameObject* panel = builder.Make("BuyPanel", panelAt);
    // Along x, towards the camera, the panel is layered: the background's front is at 0.01, the
    // buttons reach from there to 0.05, and the texts sit at 0.05. The confirmation pop-up's
    // buttons use the same depths.
    Ormel::GameObject* bg = boxes.Place("BG", Vector3f(0, 0, 0), Vector3f(0.02f, 0.8f, 1.3f), ColorRGBA32(40, 40, 60, 255), panel);
    Ormel::GameObject* myMoney = builder.Make("MyMoney", panelAt, panel);
    Ormel::GameObject* money = builder.Make("Money", panelAt + Vector3f(0.05f, 0.25f, -0.3f), myMoney);
    Ormel::GameObject* price = builder.Make("Price", panelAt + Vector3f(0.05f, 0.25f, 0.35f), panel);
    Ormel::GameObject* buyButton = level::Tappable(builder, boxes.Place("BuyItemButton", Vector3f(0.03f, -0.2f, 0.3f),
                                                                    Vector3f(0.04f, 0.25f, 0.45f), ColorRGBA32(40, 170, 70, 255), panel));
    Ormel::GameObject* closeButton = level::Tappable(builder, boxes.Place("CloseButton", Vector3f(0.03f, -0.2f, -0.35f),
                                                                      Vector3f(0.04f, 0.25f, 0.3f), ColorRGBA32(200, 40, 40, 255), panel));
    Ormel::GameObject* confirm = builder.Make("ConfirmPopUp", panelAt);
    Ormel::GameObject* confirmBg = boxes.Place("BG", Vector3f(0, 0, 0), Vector3f(0.02f, 0.6f, 1.1f), ColorRGBA32(60, 40, 60, 255), confirm);
    Ormel::GameObject* accept = level::Tappable(builder, boxes.Place("Acept", Vector3f(0.03f, -0.1f, 0.3f),
                                                                 Vector3f(0.04f, 0.25f, 0.4f), ColorRGBA32(40, 170, 70, 255), confirm));
    Ormel::GameObject* cancel = level::Tappable(builder, boxes.Place("Cancel", Vector3f(0.03f, -0.1f, -0.3f),
                                                                 Vector3f(0.04f, 0.25f, 0.4f), ColorRGBA32(200, 40, 40, 255), confirm));
    // One test for the whole group. It also guarantees that each button has its box collider,
    // since Tappable returns null otherwise, and the collider look-ups below depend on that.
    if (columns[0] == nullptr || columns[1] == nullptr || columns[2] == nullptr || bg == nullptr || buyButton == nullptr ||
        closeButton == nullptr || confirmBg == nullptr || accept == nullptr || cancel == nullptr)
        return (error = builder.GetError(), false);
    for (Ormel::GameObject* text : {money, price})
    {
        // The same quarter turn as the price labels, to face the camera.
        text->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -1.5707964f, 0.0f)));
        if (PlaceDemoTextMesh(builder, text, *font, *textMaterial, 0.16f, ColorRGBA32(255, 255, 255, 255), "") == nullptr)
            return (error = builder.GetError(), false);
    }

    // The behaviours.
    Ormel::GameObject* elementObject = builder.Make("OrbitElement", level::kLine + Vector3f(3.6f, 1.1f, 0.0f));
    // Marks the camera's starting place as an object of its own, so that the place stays known
    // when the camera moves; CameraBehaviour gets it as CurrentPos.
    Ormel::GameObject* home = builder.Make("CameraHome", level::kEye);
    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0, 0, 0));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    // The orbit, the panel and the pop-up tween at their enabling: they are added while their
    // objects are off, and the camera comes on again once the orbit is switched off.
    cameraObject->SetActive(false);
    panel->SetActive(false);
    confirm->SetActive(false);
    auto* orbit = builder.Script<Game::RotateCameraVehicle>(cameraObject, "RotateCameraVehicle");
    auto* garage = builder.Script<Game::CameraBehaviour>(cameraObject, "CameraBehaviour");
    auto* buy = builder.Script<Game::BuyElement>(panel, "BuyElement");
    auto* confirmItem = builder.Script<Game::ConfirmItem>(confirm, "ConfirmItem");
    Ormel::GameObject* buttonsObject = builder.Make("Hub Buttons", Vector3f(0, 0, 0));
    auto* buttons = builder.Script<Game::InterfaceButtons>(buttonsObject, "InterfaceButtons");
    auto* demo = builder.Script<Demo::HubGarageDemo>(line, "HubGarageDemo", "Demo");
    Game::CustomPart* carousels[3] = {};
    for (int i = 0; i < 3; ++i)
        carousels[i] = builder.Script<Game::CustomPart>(columns[i], "CustomPart");
    if (driver == nullptr || orbit == nullptr || garage == nullptr || buy == nullptr || confirmItem == nullptr ||
        buttons == nullptr || demo == nullptr || carousels[0] == nullptr || carousels[1] == nullptr ||
        carousels[2] == nullptr)
        return (error = builder.GetError(), false);
    // The mask has one bit per layer: 1 << 10 is 1024, which selects the tap layer alone.
    driver->useLayers.m_Mask = 1 << level::kTapLayer;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;
    auto* cameraTwin = Twin<OrmelEngine::Camera>(camera);
    // The orbit is aimed at the first holder, whereas CameraBehaviour below gets the whole line as
    // its target.
    orbit->target = Twin<OrmelEngine::Transform>(line->GetTransform()->GetChild(0));
    orbit->Element = Twin<OrmelEngine::Transform>(elementObject->GetTransform());
    orbit->RayCamera = cameraTwin;
    // Has to come before the camera object is switched on again, or the orbit would start with it.
    orbit->set_enabled(false);
    garage->Target = Twin<OrmelEngine::Transform>(line->GetTransform());
    // Equal to the distance between the kart holders; change both together.
    garage->MoveSpace = 3.0f;
    garage->ArrowLeft = Twin<OrmelEngine::GameObject>(left);
    garage->ArrowRight = Twin<OrmelEngine::GameObject>(right);
    garage->Wheels = Twin<OrmelEngine::GameObject>(columns[0]);
    garage->Chasiss = Twin<OrmelEngine::GameObject>(columns[1]);
    garage->Escapes = Twin<OrmelEngine::GameObject>(columns[2]);
    garage->BuyPopUp = Twin<OrmelEngine::GameObject>(panel);
    garage->InterfaceCamera = cameraTwin;
    garage->CurrentPos = Twin<OrmelEngine::Transform>(home->GetTransform());
    garage->ButtonsBehaviour = buttons;
    buttons->ConfirmPopUp = Twin<OrmelEngine::GameObject>(confirm);
    buttons->set_enabled(false);
    // The script wants the collider, not the object, so the one Tappable added is looked up again.
    buy->CloseButton = Twin<OrmelEngine::Collider>(closeButton->QueryComponent<BoxCollider>());
    buy->BuyItemButton = Twin<OrmelEngine::Collider>(buyButton->QueryComponent<BoxCollider>());
    buy->MyCam = cameraTwin;
    confirmItem->ButtonsBehaviour = buttons;
    confirmItem->ModulesChanger = garage;
    confirmItem->BuyPopUp = Twin<OrmelEngine::GameObject>(panel);
    confirmItem->Acept = Twin<OrmelEngine::Collider>(accept->QueryComponent<BoxCollider>());
    confirmItem->Cancel = Twin<OrmelEngine::Collider>(cancel->QueryComponent<BoxCollider>());
    confirmItem->MyCam = cameraTwin;
    demo->Line = Twin<OrmelEngine::Transform>(line->GetTransform());
    for (Game::CustomPart* carousel : carousels)
    {
        carousel->BuyPopUp = Twin<OrmelEngine::GameObject>(panel);
        // Line, first holder, kart root: the carousels are given the kart itself, not the holder
        // around it.
        carousel->MyMoto = Twin<OrmelEngine::Transform>(line->GetTransform()->GetChild(0)->GetChild(0));
        carousel->BuyPropieties = buy;
        carousel->parent = Twin<OrmelEngine::Transform>(columnFloor->GetTransform());
        // With the column at y -18.2 the limit is -15.2.
        carousel->YLimit = columnAt.y + 3.0f;
        // The items are boxes of scale 1 and 0.42 high: half a unit apart.
        carousel->DivisorLine = -0.5f;
    }
    // Comes after the references are set, so CameraBehaviour, which was left enabled, wakes with
    // its target, arrows and columns in place. The panel and the pop-up stay off.
    cameraObject->SetActive(true);

    // The builder's list is copied here, so this has to follow the last Script call; a script
    // added later would be missing from the assets placed next.
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
