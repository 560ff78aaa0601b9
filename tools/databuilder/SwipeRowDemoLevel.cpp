// The level "Swipe row demo": a camera clearing to dark grey looking at a row of three quads of
// 1.5 x 1.5 (red, green, blue) under the object "Swipe Row", whose "SwipeControl", "Swipe" and
// tournament list (a tournament named after each item, its shown name in the English strings)
// lay them out 3 units apart by the row's position; a wide box on layer 10 (the
// touch table's) in front of them is where a drag must begin, and "MouseUpdate" drives the
// table.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/frontend/Swipe.h"
#include "game/online/Tournaments.h"
#include "game/framework/MouseUpdate.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
const char* const kTournamentIds[3] = {"swipeRowRed", "swipeRowGreen", "swipeRowBlue"};
const std::vector<StringEntry> kTournamentNames = {
    {"swipeRowRed", "Red Cup"}, {"swipeRowGreen", "Green Cup"}, {"swipeRowBlue", "Blue Cup"}};
} // namespace

bool PlaceSwipeRowDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    if (PlaceMainDemoCamera(writer, "Swipe Camera", files.level, made, error) == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    Mesh* quad = WhiteQuad(builder, made, "SwipeItemQuad", 1.5f, 1.5f);
    if (shader == nullptr || quad == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the assets cannot be made"), false);
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    std::vector<Object*> assets{shader, quad};

    Ormel::GameObject* row = builder.Make("Swipe Row", Vector3f(0.0f, 1.0f, 0.0f));
    const ColorRGBAf colours[3] = {ColorRGBAf(0.9f, 0.2f, 0.2f, 1.0f), ColorRGBAf(0.2f, 0.8f, 0.3f, 1.0f),
                                   ColorRGBAf(0.25f, 0.4f, 0.95f, 1.0f)};
    const char* names[3] = {"Red Item", "Green Item", "Blue Item"};
    for (int i = 0; i < 3; ++i)
    {
        auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
        if (material == nullptr)
            return (error = "the materials cannot be made", false);
        material->SetName(names[i]);
        material->SetShader(shader);
        material->SetColor(FastPropertyName("_Color"), colours[i]);
        assets.push_back(material);
        Ormel::GameObject* item = MeshObject(builder, names[i], Vector3f(0.0f, 1.0f, 0.0f), *quad, *material);
        if (item == nullptr)
            return (error = builder.GetError(), false);
        item->GetTransform()->SetParent(row->GetTransform(), true);
    }

    Ormel::GameObject* area = builder.Make("Swipe Area", Vector3f(0.0f, 1.0f, -1.0f));
    area->SetLayer(10);
    auto* box = builder.Add<BoxCollider>(area, kClassBoxCollider);
    if (box == nullptr)
        return (error = builder.GetError(), false);
    box->SetSize(Vector3f(20.0f, 8.0f, 0.2f));

    auto* control = builder.Script<Game::SwipeControl>(row, "SwipeControl");
    auto* list = builder.Script<Game::TournamentMode>(row, "TournamentMode");
    auto* swipe = builder.Script<Game::Swipe>(row, "Swipe");
    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    if (control == nullptr || list == nullptr || swipe == nullptr || driver == nullptr)
        return (error = builder.GetError(), false);
    // The tournament list names every item of the row after one of its tournaments, open from
    // the start (no stars needed) and without circuits, their shown names in the English strings.
    list->tournaments = brevix::NewArray<Game::TournamentDesc*>(3);
    for (int i = 0; i < 3; ++i)
    {
        auto* tournament = brevix::New<Game::TournamentDesc>();
        tournament->ctor();
        tournament->name = brevix::NewStringUtf8(names[i]);
        tournament->id = brevix::NewStringUtf8(kTournamentIds[i]);
        tournament->circuits = brevix::NewArray<Game::CircuitDesc*>(0);
        (*list->tournaments)[i] = tournament;
    }
    builder.SetFile(files.assets);
    const bool named = files.resources == nullptr ||
                       AddLanguageStrings(builder, *files.resources, "English", kTournamentNames, error) != nullptr;
    builder.SetFile(files.level);
    if (!named)
        return false;
    control->mouseColl = Twin<OrmelEngine::Collider>(box);
    swipe->direction = OrmelEngine::Vector3{3.0f, 0.0f, 0.0f};
    driver->useLayers.m_Mask = 1 << 10;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;

    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
