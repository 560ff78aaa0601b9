// The level "Garage kart demo": the hub's character module. At the left the player's kart root
// (its pivots, handlebar and the neighbours the fitting animations shake) that "Demo.GarageDemo"
// assembles at start from the level's part prefabs — two of each kind, loaded by the names the
// garage asks for ("Moto/Parts/Chasis/<id>", "Moto/Parts/Escape/<id>",
// "Moto/Parts/Wheels/<id>_FR" and "_BK") — and seats the driver prefab
// "Charracters/Pimbrook_Gameplay" on. At the right the character carousel "SelectCharracter"
// over three entries on a pedestal, with its name and price texts, lock, buy button and arrows;
// the hub camera's module stands on the character module and the main camera on the module's
// position, so a swipe anywhere on the screen moves the carousel. Every mesh is a box shaded per
// face, drawn with the unlit colour shader.

#include <cctype>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/GarageDemo.h"
#include "game/frontend/CameraNavigation.h"
#include "game/garage/SelectCharracter.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GarageDemoParts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace garagedemolevel
{
Mesh* Boxes::MakeBox(const char* name, Vector3f size, ColorRGBA32 colour)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    const Vector3f h = size * 0.5f;
    // Each face: its normal axis and sign, two edge axes, and its shade.
    struct Face
    {
        int axis;
        float sign;
        float shade;
    };
    const Face faces[6] = {{1, 1, 1.0f}, {1, -1, 0.45f}, {2, -1, 0.8f}, {2, 1, 0.55f}, {0, 1, 0.68f}, {0, -1, 0.62f}};
    Vector3f positions[24];
    ColorRGBA32 colours[24];
    uint32_t triangles[36];
    for (int f = 0; f < 6; ++f)
    {
        const int u = (faces[f].axis + 1) % 3, v = (faces[f].axis + 2) % 3;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c)
        {
            Vector3f p;
            p[faces[f].axis] = faces[f].sign * h[faces[f].axis];
            p[u] = corners[c][0] * h[u];
            p[v] = corners[c][1] * h[v];
            positions[f * 4 + c] = p;
            auto shade = [&](uint8_t channel) { return (uint8_t)(channel * faces[f].shade + 0.5f); };
            colours[f * 4 + c] = ColorRGBA32(shade(colour.r), shade(colour.g), shade(colour.b), 255);
        }
        const uint32_t base = (uint32_t)f * 4;
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (int i = 0; i < 6; ++i)
            triangles[f * 6 + i] = quad[i];
    }
    mesh->SetVertices(positions, 24);
    mesh->SetColors32(colours, 24);
    if (!mesh->SetTriangles(triangles, 36, 0, kPrimitiveTriangles, 0))
    {
        builder.Fail(std::string("the triangles of ") + name + " cannot be set");
        return nullptr;
    }
    mesh->RecalculateBounds();
    assets.push_back(mesh);
    return mesh;
}

Ormel::GameObject* Boxes::Place(const char* name, Vector3f at, Vector3f size, ColorRGBA32 colour,
                                Ormel::GameObject* parent)
{
    Mesh* mesh = MakeBox(name, size, colour);
    if (mesh == nullptr)
        return nullptr;
    Ormel::GameObject* box = MeshObject(builder, name, Vector3f(0, 0, 0), *mesh, *material);
    if (box == nullptr)
        return nullptr;
    if (parent != nullptr)
        box->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
    box->GetTransform()->SetLocalPosition(at);
    return box;
}

void AddResource(ResourceManager& resources, std::string path, Object* asset)
{
    // Resource paths are kept in lower case, as the look-up asks for them.
    for (char& c : path)
        c = (char)std::tolower((unsigned char)c);
    resources.m_Container.insert({path, PPtr<Object>(asset)});
}

// A part prefab: an empty root tagged with the identifier, holding its boxes.
Ormel::GameObject* PartRoot(SceneBuilder& builder, ResourceManager& resources, const std::string& path,
                            const char* tag)
{
    std::string name = path.substr(path.rfind('/') + 1);
    Ormel::GameObject* part = builder.Make(name.c_str(), Vector3f(0, 0, 0));
    SceneBuilder::Tag(part, tag);
    AddResource(resources, path, part);
    return part;
}

// A chassis: the body, a seat back, a bumper, its own handlebar and a headlight
// ("light_vehicle"), in its colours; local to the mounting point 0.3 above the kart's root.
bool PlaceChassis(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 body, ColorRGBA32 trim)
{
    Ormel::GameObject* part = PartRoot(boxes.builder, resources, std::string("Moto/Parts/Chasis/") + id, id);
    return boxes.Place("Body", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.3f, 0.22f, 0.62f), body, part) != nullptr &&
           boxes.Place("Nose", Vector3f(0.55f, 0.12f, 0.0f), Vector3f(0.3f, 0.18f, 0.5f), trim, part) != nullptr &&
           boxes.Place("SeatBack", Vector3f(-0.4f, 0.2f, 0.0f), Vector3f(0.1f, 0.26f, 0.4f), body, part) != nullptr &&
           boxes.Place("manubrio", Vector3f(0.04f, 0.14f, -0.05f), Vector3f(0.08f, 0.08f, 0.5f),
                       ColorRGBA32(40, 40, 45, 255), part) != nullptr &&
           boxes.Place("light_vehicle", Vector3f(0.71f, 0.14f, 0.0f), Vector3f(0.04f, 0.1f, 0.3f),
                       ColorRGBA32(255, 240, 150, 255), part) != nullptr;
}

bool PlaceWheels(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 tyre, ColorRGBA32 hub)
{
    for (const char* end : {"_FR", "_BK"})
    {
        const bool front = end[1] == 'F';
        std::string path = std::string("Moto/Parts/Wheels/") + id + end;
        Ormel::GameObject* wheel = PartRoot(boxes.builder, resources, path, id);
        const float size = front ? 0.36f : 0.44f;
        if (boxes.Place("Tyre", Vector3f(0, 0, 0), Vector3f(size, size, 0.2f), tyre, wheel) == nullptr ||
            boxes.Place("Hub", Vector3f(0, 0, -0.06f), Vector3f(size * 0.45f, size * 0.45f, 0.12f), hub, wheel) == nullptr)
            return false;
    }
    return true;
}

bool PlaceExhaust(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 pipe)
{
    Ormel::GameObject* part = PartRoot(boxes.builder, resources, std::string("Moto/Parts/Escape/") + id, id);
    return boxes.Place("Pipe", Vector3f(-0.72f, 0.02f, -0.2f), Vector3f(0.34f, 0.1f, 0.1f), pipe, part) != nullptr &&
           boxes.Place("Tip", Vector3f(-0.9f, 0.02f, -0.2f), Vector3f(0.05f, 0.14f, 0.14f),
                       ColorRGBA32(60, 60, 60, 255), part) != nullptr;
}

// The race driver prefab: modelled standing up along its z with its face towards its -y, as
// the seat's turn (270, 90, 0) expects; "MasterPivot" at its feet.
bool PlaceDriver(Boxes& boxes, ResourceManager& resources, const char* name, ColorRGBA32 suit, ColorRGBA32 skin)
{
    std::string prefab = std::string(name) + "_Gameplay";
    Ormel::GameObject* driver = boxes.builder.Make(prefab.c_str(), Vector3f(0, 0, 0));
    if (boxes.builder.Add<Ormel::Component>(driver, kClassAnimation) == nullptr)
        return false;
    boxes.builder.Make("MasterPivot", Vector3f(0, 0, 0), driver);
    // Modelled small; the seat halves the kart's size once more.
    driver->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    AddResource(resources, "Charracters/" + prefab, driver);
    return boxes.Place("Torso", Vector3f(0, 0, 0.7f), Vector3f(0.8f, 0.9f, 1.2f), suit, driver) != nullptr &&
           boxes.Place("Head", Vector3f(0, -0.05f, 1.65f), Vector3f(0.65f, 0.65f, 0.65f), skin, driver) != nullptr &&
           boxes.Place("Helmet", Vector3f(0, 0.04f, 1.98f), Vector3f(0.72f, 0.72f, 0.22f), suit, driver) != nullptr;
}

// The kart root with the mounting point, the four wheel pivots, a first handlebar and the
// frame, shock absorbers and motor the fitting animations shake.
Ormel::GameObject* PlaceKart(Boxes& boxes, Ormel::GameObject* garage)
{
    SceneBuilder& builder = boxes.builder;
    Ormel::GameObject* kart = builder.Make("Kart", Vector3f(0, 0, 0), garage);
    builder.Make("pivot_master", Vector3f(0.0f, 0.3f, 0.0f), kart);
    builder.Make("pivot_rueda_DI", Vector3f(0.48f, 0.2f, 0.4f), kart);
    builder.Make("pivot_rueda_DR", Vector3f(0.48f, 0.2f, -0.4f), kart);
    builder.Make("pivot_rueda_TI", Vector3f(-0.48f, 0.22f, 0.4f), kart);
    builder.Make("pivot_rueda_TD", Vector3f(-0.48f, 0.22f, -0.4f), kart);
    builder.Make("manubrio", Vector3f(0.34f, 0.44f, -0.05f), kart);
    const ColorRGBA32 steel(110, 115, 125, 255);
    if (boxes.Place("Armason", Vector3f(0.0f, 0.16f, 0.0f), Vector3f(1.1f, 0.06f, 0.78f), steel, kart) == nullptr ||
        boxes.Place("amortiguadores", Vector3f(0.0f, 0.2f, 0.0f), Vector3f(0.06f, 0.06f, 0.8f), steel, kart) == nullptr ||
        boxes.Place("motor", Vector3f(-0.62f, 0.3f, 0.12f), Vector3f(0.2f, 0.2f, 0.2f), ColorRGBA32(70, 70, 75, 255),
                    kart) == nullptr)
        return nullptr;
    return kart;
}

void RegisterPartTags()
{
    const char* const tags[] = {"CHS-001", "CHS-002", "ESC-001", "ESC-002", "WHL-001", "WHL-002"};
    uint32_t next = kFirstUserTag;
    for (const char* tag : tags)
    {
        if (StringToTag(tag) >= 0)
            continue;
        while (TagToString(next)[0] != '\0')
            ++next;
        RegisterTag(next, tag);
    }
}

Ormel::Material* MakeBoxMaterial(MadeObjects& made, std::vector<Object*>& assets)
{
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    if (shader == nullptr || material == nullptr)
        return nullptr;
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    material->SetName("Garage Boxes");
    material->SetShader(shader);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    assets.push_back(shader);
    assets.push_back(material);
    return material;
}

bool PlaceDemoParts(Boxes& boxes, ResourceManager& resources)
{
    return PlaceChassis(boxes, resources, "CHS-001", ColorRGBA32(50, 110, 220, 255), ColorRGBA32(235, 235, 240, 255)) &&
           PlaceChassis(boxes, resources, "CHS-002", ColorRGBA32(240, 120, 30, 255), ColorRGBA32(250, 210, 60, 255)) &&
           PlaceWheels(boxes, resources, "WHL-001", ColorRGBA32(35, 35, 38, 255), ColorRGBA32(200, 200, 205, 255)) &&
           PlaceWheels(boxes, resources, "WHL-002", ColorRGBA32(35, 35, 38, 255), ColorRGBA32(220, 40, 40, 255)) &&
           PlaceExhaust(boxes, resources, "ESC-001", ColorRGBA32(180, 180, 190, 255)) &&
           PlaceExhaust(boxes, resources, "ESC-002", ColorRGBA32(200, 160, 60, 255)) &&
           PlaceDriver(boxes, resources, "Pimbrook", ColorRGBA32(60, 190, 90, 255), ColorRGBA32(240, 200, 160, 255));
}

Ormel::GameObject* PlaceText(SceneBuilder& builder, Ormel::GameObject* garage, const char* name, Vector3f at,
                             float size, Font& font, Ormel::Material& material)
{
    Ormel::GameObject* object = builder.Make(name, at, garage);
    if (PlaceDemoTextMesh(builder, object, font, material, size, ColorRGBA32(255, 255, 255, 255), "") == nullptr)
        return nullptr;
    return object;
}
} // namespace garagedemolevel

bool PlaceGarageKartDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace level = garagedemolevel;
    if (files.resources == nullptr)
        return (error = "the garage demo needs the resource manager for its parts and driver", false);
    level::RegisterPartTags();

    Camera* camera = PlaceMainDemoCamera(writer, "Garage Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    // The camera looks along -x, so that the carousel's row along the world's z runs to the right.
    const Vector3f eye(8.5f, 3.0f, 0.0f);
    camera->GetGameObject()->GetTransform()->SetWorldPositionAndRotation(eye, Facing(Vector3f(-1.0f, -0.3f, 0.0f)));

    SceneBuilder builder(writer, made);
    std::vector<Object*> assets;
    Ormel::Material* material = level::MakeBoxMaterial(made, assets);
    if (material == nullptr)
        return (error = "the garage's shader and material cannot be made", false);
    level::Boxes boxes{builder, made, material, assets};

    // The prefabs, with the shared assets.
    builder.SetFile(files.assets);
    ResourceManager& resources = *files.resources;
    bool placed = level::PlaceDemoParts(boxes, resources);
    if (!placed)
        return (error = builder.Failed() ? builder.GetError() : std::string("the garage's prefabs cannot be made"), false);

    builder.SetFile(files.level);
    Font* font = MakeDemoTextFont("Garage Text Font", made, assets);
    if (font == nullptr)
        return (error = "the garage's font cannot be made", false);
    auto* textMaterial = static_cast<Ormel::Material*>(assets.back());

    // The hub: its camera on the character module, the module's camera spot where the camera is.
    Ormel::GameObject* hub = builder.Make("Hub", Vector3f(0, 0, 0));
    auto* navigation = builder.Script<Game::CameraNavigation>(hub, "CameraNavigation");
    Ormel::GameObject* spot = builder.Make("ModulePosition", eye);

    // The rest is laid out as seen from the camera (x to the right, z away) under "Garage", turned
    // to the camera at the end; the carousel lays out in the world's axes and stands outside it.
    Ormel::GameObject* garage = builder.Make("Garage", Vector3f(0, 0, 0));
    Ormel::GameObject* kart = level::PlaceKart(boxes, garage);
    Ormel::GameObject* floor = boxes.Place("Floor", Vector3f(0.0f, -0.05f, 0.5f), Vector3f(14.0f, 0.1f, 6.0f),
                                           ColorRGBA32(70, 72, 85, 255), garage);
    if (kart == nullptr || floor == nullptr || navigation == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the kart cannot be made"), false);
    navigation->CameraPoint = Game::Module::Char;
    // The carousel reads only the camera's module; the hub's flights and opening need the hub's
    // points and icons, which this level does not hold.
    navigation->set_enabled(false);
    Transform* kartTransform = kart->GetTransform();
    kartTransform->SetLocalPosition(Vector3f(-2.6f, 0.0f, 0.0f));
    kartTransform->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -0.5f, 0.0f)));
    kartTransform->SetLocalScale(Vector3f(2.4f, 2.4f, 2.4f));
    auto* demo = builder.Script<Demo::GarageDemo>(kart, "GarageDemo", "Demo");

    // The carousel: its forward axis along the screen's x, each entry a figure of its colours.
    Ormel::GameObject* carousel = builder.Make("Charracters", Vector3f(0.0f, 0.1f, 2.9f));
    const struct
    {
        const char* name;
        ColorRGBA32 colour;
        const char* price;
    } entries[] = {{"Char_Pimbrook", ColorRGBA32(60, 190, 90, 255), nullptr},
                   {"Char_Tobrin", ColorRGBA32(230, 200, 50, 255), "Price-400"},
                   {"Char_Grusk", ColorRGBA32(150, 90, 200, 255), "Price-250"}};
    // Grusk is third: the hub's camera gives him to every player when the hub wakes.
    for (const auto& entry : entries)
    {
        Ormel::GameObject* figure = builder.Make(entry.name, Vector3f(0, 0, 0), carousel);
        figure->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
        // Turned as the rest of the garage, to show the camera the same faces.
        figure->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -1.5707964f, 0.0f)));
        if (boxes.Place("Body", Vector3f(0.0f, 0.6f, 0.0f), Vector3f(0.7f, 1.0f, 0.7f), entry.colour, figure) == nullptr ||
            boxes.Place("Head", Vector3f(0.0f, 1.4f, 0.0f), Vector3f(0.55f, 0.55f, 0.55f),
                        ColorRGBA32(240, 200, 160, 255), figure) == nullptr)
            return (error = builder.GetError(), false);
        if (entry.price != nullptr)
            builder.Make(entry.price, Vector3f(0, 0, 0), figure)->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
    }
    Ormel::GameObject* pedestal = boxes.Place("Pedestal", Vector3f(2.9f, 0.05f, 0.0f), Vector3f(1.4f, 0.1f, 1.4f),
                                              ColorRGBA32(200, 200, 210, 255), garage);
    Ormel::GameObject* lock = boxes.Place("Lock", Vector3f(2.9f, 0.8f, -0.6f), Vector3f(0.5f, 0.42f, 0.1f),
                                          ColorRGBA32(200, 40, 40, 255), garage);
    Ormel::GameObject* shackle = lock != nullptr ? boxes.Place("Shackle", Vector3f(0.0f, 0.3f, 0.0f),
                                                               Vector3f(0.3f, 0.2f, 0.06f), ColorRGBA32(170, 170, 180, 255), lock)
                                                 : nullptr;
    Ormel::GameObject* buy = boxes.Place("btnBuy", Vector3f(2.9f, 0.3f, -1.4f), Vector3f(1.3f, 0.4f, 0.1f),
                                         ColorRGBA32(40, 170, 70, 255), garage);
    Ormel::GameObject* popUp = builder.Make("BuyPopUp", Vector3f(0, 0, 0));
    Ormel::GameObject* left = boxes.Place("ArrowLeft", Vector3f(1.6f, 0.8f, -0.8f), Vector3f(0.2f, 0.4f, 0.1f),
                                          ColorRGBA32(250, 250, 250, 255), garage);
    Ormel::GameObject* right = boxes.Place("ArrowRight", Vector3f(4.2f, 0.8f, -0.8f), Vector3f(0.2f, 0.4f, 0.1f),
                                           ColorRGBA32(250, 250, 250, 255), garage);
    Ormel::GameObject* name = level::PlaceText(builder, garage, "CharracterName", Vector3f(2.9f, 2.7f, -0.5f), 0.3f,
                                               *font, *textMaterial);
    Ormel::GameObject* price = level::PlaceText(builder, garage, "CharracterPrice", Vector3f(2.9f, 0.3f, -1.5f), 0.22f,
                                                *font, *textMaterial);
    if (pedestal == nullptr || shackle == nullptr || buy == nullptr || left == nullptr || right == nullptr ||
        name == nullptr || price == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the carousel cannot be made"), false);
    auto* buyBox = builder.Add<BoxCollider>(buy, kClassBoxCollider);
    auto* select = builder.Script<Game::SelectCharracter>(carousel, "SelectCharracter");
    if (buyBox == nullptr || select == nullptr || demo == nullptr)
        return (error = builder.GetError(), false);
    buyBox->SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    popUp->SetActive(false);
    demo->Kart = Twin<OrmelEngine::Transform>(kartTransform);
    select->CameraNav = navigation;
    select->RayCamera = Twin<OrmelEngine::Camera>(camera);
    select->ModulePosition = Twin<OrmelEngine::Transform>(spot->GetTransform());
    select->ArrowLeft = Twin<OrmelEngine::GameObject>(left);
    select->ArrowRight = Twin<OrmelEngine::GameObject>(right);
    select->BuyButton = Twin<OrmelEngine::GameObject>(buy);
    select->LockSpell = Twin<OrmelEngine::GameObject>(lock);
    select->BuyPopUp = Twin<OrmelEngine::GameObject>(popUp);
    select->CharracterName = Twin<OrmelEngine::TextMesh>(name->QueryComponent<TextMesh>());
    select->CharracterPrice = Twin<OrmelEngine::TextMesh>(price->QueryComponent<TextMesh>());
    select->DivisorSpace = 2.2f;
    garage->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, -1.5707964f, 0.0f)));

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
