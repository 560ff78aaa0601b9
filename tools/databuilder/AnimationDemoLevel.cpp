// The level "Legacy animation demo": a cube of coloured corners playing a looping legacy clip.
#include <cmath>
#include <utility>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
Quaternionf TurnAbout(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// A cube of side 1.6 about its centre, each corner its own colour.
Mesh* MakeCornerColouredCube(MadeObjects& made)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    mesh->SetName("CornerCube");
    Vector3f corners[8];
    ColorRGBA32 colours[8];
    for (int i = 0; i < 8; ++i)
    {
        // The bits of the index pick the sides: bit 0 is x, bit 1 is y and bit 2 is z. Corner 5
        // (binary 101) lies at (0.8, -0.8, 0.8) and gets the colour (255, 40, 255). The triangle
        // list below relies on this numbering.
        corners[i] = Vector3f(i & 1 ? 0.8f : -0.8f, i & 2 ? 0.8f : -0.8f, i & 4 ? 0.8f : -0.8f);
        colours[i] = ColorRGBA32(i & 1 ? 255 : 40, i & 2 ? 255 : 40, i & 4 ? 255 : 40, 255);
    }
    // Two triangles per face: -x, +x, -y, +y, -z, +z.
    const uint32_t triangles[36] = {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    mesh->SetVertices(corners, 8);
    mesh->SetColors32(colours, 8);
    // The indices refer to the eight vertices set above, so they come after them. A refusal
    // becomes a null mesh, which the caller turns into its error text.
    if (!mesh->SetTriangles(triangles, 36, 0, kPrimitiveTriangles, 0))
        return nullptr;
    mesh->RecalculateBounds();
    return mesh;
}

// One second, looping: the cube goes from left to right and back while it turns an eighth of a
// turn about its vertical axis, then to an eighth about the depth axis; "OnStep" fires with "right" at
// 0.25 s and "left" at 0.75 s.
AnimationClip* MakeSwayClip(MadeObjects& made)
{
    auto* clip = static_cast<AnimationClip*>(MakeObject(kClassAnimationClip, made));
    clip->SetName("Sway");
    clip->SetWrapMode(kLegacyWrapLoop);
    Vector3Curve position;
    KeyframeTpl<Vector3f> places[3];
    // The first and last places are equal, so the position does not jump when the clip wraps from
    // 1 s to 0 s.
    KeyframeInit(places[0], Vector3f(-1.5f, 1.0f, 0.0f), 0.0f);
    KeyframeInit(places[1], Vector3f(1.5f, 1.0f, 0.0f), 0.5f);
    KeyframeInit(places[2], Vector3f(-1.5f, 1.0f, 0.0f), 1.0f);
    position.curve.SetKeys(places, 3);
    clip->GetPositionCurves().push_back(position);
    QuaternionCurve rotation;
    KeyframeTpl<Quaternionf> turns[3];
    KeyframeInit(turns[0], Quaternionf::identity(), 0.0f);
    KeyframeInit(turns[1], TurnAbout(Vector3f(0, 1, 0), kPI * 0.25f), 0.5f);
    KeyframeInit(turns[2], TurnAbout(Vector3f(0, 0, 1), kPI * 0.25f), 1.0f);
    rotation.curve.SetKeys(turns, 3);
    clip->GetRotationCurves().push_back(rotation);
    // Both events call the same function and differ only in their time and the word they carry.
    for (const auto& [time, word] : {std::pair<float, const char*>{0.25f, "right"}, {0.75f, "left"}})
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "OnStep";
        event.data = word;
        clip->GetEvents().push_back(event);
    }
    return clip;
}
} // namespace

// Makes the assets in memory first, then the cube that uses them, and hands the assets to the
// writer last. Each failure returns false with a reason in error, but the steps before it, such as
// the camera, have already run by then.
bool PlaceLegacyAnimationLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Animation Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.12f, 0.12f, 0.18f, 1.0f));
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName("Corners");
    material->SetShader(shader);
    Mesh* mesh = MakeCornerColouredCube(made);
    if (mesh == nullptr)
        return (error = "the cube's triangles cannot be set", false);
    AnimationClip* clip = MakeSwayClip(made);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    // The starting place equals the clip's first position key, so the cube does not jump when the
    // clip begins.
    Ormel::GameObject* cube = builder.Make("Swaying Cube", Vector3f(-1.5f, 1.0f, 0.0f));
    auto* filter = builder.Add<MeshFilter>(cube, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(cube, kClassMeshRenderer);
    auto* animation = builder.Add<Animation>(cube, kClassAnimation);
    auto* logger = builder.Script<ScriptingObject>(cube, "StepLogger", "Demo");
    // One check covers all four components before any of them is used. The error text comes from
    // the builder, which made them.
    if (filter == nullptr || renderer == nullptr || animation == nullptr || logger == nullptr)
        return (error = builder.GetError(), false);
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    // The same clip is handed over twice, by pointer here and by instance ID to the component's
    // list of clips below.
    animation->SetClip(clip);
    animation->AddClip(clip->GetInstanceID());

    // Taking script 0 relies on the check above: the logger is the only script this builder makes,
    // and a null logger has already returned.
    PlaceDemoLevelAssets(writer, made, files, {shader, material, mesh, clip, builder.GetScripts()[0]});
    return true;
}
} // namespace databuilder
