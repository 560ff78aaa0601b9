// The level "Animator demo": a cube of coloured corners below an animator that plays the demo
// controller: "Idle" holds the cube on the left, the trigger "Go" moves it to "Move", which
// sweeps it from left to right once a second.
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/AnimatorDemoAssets.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
// Makes a cube of side 1.2 about its centre, or returns null when the triangles are refused.
Mesh* MakeAnimatorCube(MadeObjects& made)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    mesh->SetName("AnimatorCube");
    Vector3f corners[8];
    ColorRGBA32 colours[8];
    for (int i = 0; i < 8; ++i)
    {
        corners[i] = Vector3f(i & 1 ? 0.6f : -0.6f, i & 2 ? 0.6f : -0.6f, i & 4 ? 0.6f : -0.6f);
        // Green follows the z bit and blue the y bit, so the colours do not run along the axes in
        // the order x, y, z. Corner 2, at (-0.6, 0.6, -0.6), gets (60, 60, 255).
        colours[i] = ColorRGBA32(i & 1 ? 255 : 60, i & 4 ? 255 : 60, i & 2 ? 255 : 60, 255);
    }
    const uint32_t triangles[36] = {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    mesh->SetVertices(corners, 8);
    mesh->SetColors32(colours, 8);
    if (!mesh->SetTriangles(triangles, 36, 0, kPrimitiveTriangles, 0))
        return nullptr;
    mesh->RecalculateBounds();
    return mesh;
}

// A one-second looping clip of the "Body" transform's position, dense from "from" to "to".
AnimationClip* MakeBodyClip(MadeObjects& made, const char* name, const Vector3f& from, const Vector3f& to)
{
    auto* clip = static_cast<AnimationClip*>(MakeObject(kClassAnimationClip, made));
    clip->SetName(name);
    clip->SetAnimationType(AnimationClip::kGeneric);
    {
        // Writing gives the clip its muscle constant.
        dynamic_array<uint8_t> buffer;
        // The bytes written here are dropped with the buffer; the pass is made for its effect on
        // the clip. It must come before the muscle constant is dereferenced below.
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(kNoTransferFlags);
        transfer.GetCachedWriter().Begin(sink);
        clip->TransferWrite(transfer);
        transfer.GetCachedWriter().End();
    }
    clip->SetMuscleClipSize(1);
    corvane::animation::ClipMuscleConstant& muscle = *clip->GetMuscleClipConstant();
    corvane::animation::Clip& curves = *muscle.m_Clip.Get();
    // The samples lie frame by frame, with x, y and z side by side: two frames of three curves
    // make six floats. For "Move" they are -1.5, 1, 0, then 1.5, 1, 0.
    const float samples[] = {from.x, from.y, from.z, to.x, to.y, to.z};
    // The samples are copied into the clip's own allocator because the clip keeps a pointer to
    // them and the local array ends with this function.
    auto* data = static_cast<float*>(clip->GetClipAllocator().Allocate(sizeof(samples), 4));
    std::copy(std::begin(samples), std::end(samples), data);
    curves.m_DenseClip.m_FrameCount = 2;
    curves.m_DenseClip.m_CurveCount = 3;
    // Two frames at one per second lie 1 s apart, which matches the stop time below. A change to
    // the frame count, the rate or the length has to keep the three in step.
    curves.m_DenseClip.m_SampleRate = 1.0f;
    curves.m_DenseClip.m_SampleArraySize = 6;
    curves.m_DenseClip.m_SampleArray.Set(data);
    muscle.m_StopTime = 1.0f;
    muscle.m_LoopTime = true;
    GenericBinding binding;
    // The hash must match the "Body" path given to the avatar and the name of the object below the
    // rig; renaming only one of them breaks the link between curve and transform. This one binding
    // covers all three curves.
    binding.path = corvane::Crc32OfName("Body");
    binding.attribute = 1;
    binding.classID = kClassTransform;
    clip->GetGenericBindings().push_back(binding);
    return clip;
}
} // namespace

// Works from the leaves up: mesh and clips first, then the avatar and controller that need the
// clips' instance IDs, and then the scene objects that refer to all of them. On failure it returns
// false with the reason in error, though the camera step has already run.
bool PlaceAnimatorLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Animator Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.10f, 0.16f, 0.12f, 1.0f));
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName("Corners");
    material->SetShader(shader);
    Mesh* mesh = MakeAnimatorCube(made);
    if (mesh == nullptr)
        return (error = "the cube's triangles cannot be set", false);
    // Both ends are the same, so this clip holds the body still on the left. "Move" starts from
    // that same point and ends at x = 1.5.
    AnimationClip* idle = MakeBodyClip(made, "Idle", Vector3f(-1.5f, 1, 0), Vector3f(-1.5f, 1, 0));
    AnimationClip* move = MakeBodyClip(made, "Move", Vector3f(-1.5f, 1, 0), Vector3f(1.5f, 1, 0));
    AnimatorDemoAssets assets = MakeAnimatorDemoAssets(made, {"Body"}, idle->GetInstanceID(), move->GetInstanceID(), error);
    // Checking the controller is enough: both members are set together after everything has
    // succeeded. The reason is already in error.
    if (assets.controller == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* rig = builder.Make("Animated Cube", Vector3f(0, 0, 0));
    // The body is a child of the rig, which carries the animator, so its path from the animator's
    // root is just "Body". The rig stands at the origin, so the clip's positions are also world
    // positions.
    Ormel::GameObject* body = builder.Make("Body", Vector3f(-1.5f, 1, 0), rig);
    auto* animator = builder.Add<Animator>(rig, kClassAnimator);
    auto* filter = builder.Add<MeshFilter>(body, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(body, kClassMeshRenderer);
    if (animator == nullptr || filter == nullptr || renderer == nullptr)
        return (error = builder.GetError(), false);
    animator->SetAvatarReference(assets.avatar);
    animator->SetControllerReference(assets.controller);
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);

    // Both clips are listed beside the controller that refers to them, so they are placed as
    // assets too.
    PlaceDemoLevelAssets(writer, made, files, {shader, material, mesh, idle, move, assets.avatar, assets.controller});
    return true;
}
} // namespace databuilder
