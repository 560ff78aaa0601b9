// The level "Touch button demo": a camera clearing to dark grey looking at a wide orange touch
// button, a quad of 6 x 1.2 with a box collider on layer 10 (the touch table's), its
// "BasicButton" and "ButtonAnimation", the table's driver "MouseUpdate" on an object of its
// own, and above the button a grey indicator quad whose "Demo.TouchButtonDemo" counts the
// clicks in its colour.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/TouchButtonDemo.h"
#include "game/framework/ButtonAnimation.h"
#include "game/framework/MouseUpdate.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
// Builds a flat quad centred on its own origin at z = 0, with every vertex white. It returns null
// on two paths: only the triangle failure records a reason in the builder, so the caller has to
// supply a message of its own for the other.
Mesh* WhiteQuad(SceneBuilder& builder, MadeObjects& made, const char* name, float width, float height)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    // Half extents, because the corners lie on both sides of the origin: 6 x 1.2 gives corners
    // from (-3, -0.6) to (3, 0.6).
    const float x = width * 0.5f, y = height * 0.5f;
    const Vector3f corners[4] = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}};
    const ColorRGBA32 white[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                  ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    // Two triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // both face the same side.
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetColors32(white, 4);
    // The indices 0 to 3 refer to the vertices set above, so the vertices have to be in place
    // first.
    if (!mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0))
    {
        builder.Fail(std::string("the triangles of ") + name + " cannot be set");
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

Camera* PlaceMainDemoCamera(DataFileWriter& writer, const char* name, const std::string& file, MadeObjects& made,
                            std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, name, file, made, error);
    if (camera == nullptr)
        return nullptr;
    // The background colour shows only because the camera clears to a solid colour.
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.15f, 0.15f, 0.17f, 1.0f));
    // Camera.main finds it by this tag.
    SceneBuilder::Tag(camera->GetGameObject(), "MainCamera");
    return camera;
}

// Makes the assets first, then the objects that use them, then the scripts and their fields, and
// the asset list last. Each failure tested here returns false at once with the reason in error;
// nothing made before it is undone here.
bool PlaceTouchButtonDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    if (PlaceMainDemoCamera(writer, "Touch Camera", files.level, made, error) == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    // The same file the camera was placed in, so the objects made below join it in one level.
    builder.SetFile(files.level);
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    auto* buttonMaterial = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    auto* indicatorMaterial = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    Mesh* buttonQuad = WhiteQuad(builder, made, "TouchButtonQuad", 6.0f, 1.2f);
    Mesh* indicatorQuad = WhiteQuad(builder, made, "IndicatorQuad", 1.5f, 1.5f);
    // One test covers all five assets. A reason recorded by the builder, such as "the triangles of
    // IndicatorQuad cannot be set", wins over the general text.
    if (shader == nullptr || buttonMaterial == nullptr || indicatorMaterial == nullptr || buttonQuad == nullptr ||
        indicatorQuad == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the assets cannot be made"), false);
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    buttonMaterial->SetName("Touch Button");
    indicatorMaterial->SetName("Click Indicator");
    // Both materials share this one shader and differ only in their name and _Color.
    buttonMaterial->SetShader(shader);
    buttonMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.95f, 0.55f, 0.1f, 1.0f));
    indicatorMaterial->SetShader(shader);
    indicatorMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));

    Ormel::GameObject* buttonObject =
        MeshObject(builder, "Touch Button", Vector3f(0.0f, 0.0f, 0.0f), *buttonQuad, *buttonMaterial);
    // At y = 2.5 and 1.5 high it spans 1.75 to 3.25, clear of the button's top edge at 0.6.
    Ormel::GameObject* indicator =
        MeshObject(builder, "Click Indicator", Vector3f(0.0f, 2.5f, 0.0f), *indicatorQuad, *indicatorMaterial);
    if (buttonObject == nullptr || indicator == nullptr)
        return (error = builder.GetError(), false);
    // Must agree with the driver's useLayers mask below; change both together.
    buttonObject->SetLayer(10);
    auto* box = builder.Add<BoxCollider>(buttonObject, kClassBoxCollider);
    if (box == nullptr)
        return (error = builder.GetError(), false);
    // Covers the quad's 6 x 1.2 face exactly; the 0.2 gives the flat shape some depth. Resize it
    // along with the quad.
    box->SetSize(Vector3f(6.0f, 1.2f, 0.2f));

    auto* button = builder.Script<Game::BasicButton>(buttonObject, "BasicButton");
    auto* animation = builder.Script<Game::ButtonAnimation>(buttonObject, "ButtonAnimation");
    Ormel::GameObject* driverObject = builder.Make("Touch Table", Vector3f(0.0f, 0.0f, 0.0f));
    auto* driver = builder.Script<Game::MouseUpdate>(driverObject, "MouseUpdate");
    auto* demo = builder.Script<Demo::TouchButtonDemo>(indicator, "TouchButtonDemo", "Demo");
    // The fields below are written only once all four scripts exist.
    if (button == nullptr || animation == nullptr || driver == nullptr || demo == nullptr)
        return (error = builder.GetError(), false);
    button->addOwnCollider = true;
    // Stored as an empty list, not null; the box is not entered in it here, and addOwnCollider is
    // set instead.
    button->colliders = brevix::List<OrmelEngine::Collider*>::Create();
    animation->colorToChildren = true;
    animation->punchToParent = false;
    // A mask with one bit per layer: 1 << 10 is 1024, which selects layer 10 alone.
    driver->useLayers.m_Mask = 1 << 10;
    driver->UnlockTime = Game::MouseUpdate::kUnlockTime;
    demo->clicks = 0;

    std::vector<Object*> assets{shader, buttonMaterial, indicatorMaterial, buttonQuad, indicatorQuad};
    // Read after the last Script call above, so that the list takes in what the builder gathered
    // for all of them.
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
