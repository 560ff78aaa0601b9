/*
 * Builds a flat star in code and gives it to the components on its own game object. Start fills
 * parallel arrays of positions and colours plus a triangle list, hands them to a new mesh, then
 * colours the material and starts the particles. The mesh filter and the renderer are required,
 * while the particle effect may be missing.
 */
#include "game/demo/MeshMaker.h"

#include <cmath>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Mesh.h"

namespace Demo
{
namespace
{
// The array sizes follow from this: 6 points give 13 vertices and 12 triangles, so 36 indices.
const int kPoints = 6;
}

void MeshMaker::ctor()
{
    tint = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void MeshMaker::Start()
{
    BREVIX_FRAME(MeshMaker, "Start");
    using namespace OrmelEngine;
    // The middle, then each point followed by the notch after it.
    auto* vertices = brevix::NewArray<Vector3>(1 + 2 * kPoints);
    auto* colours = brevix::NewArray<Color32>(1 + 2 * kPoints);
    auto* triangles = brevix::NewArray<int32_t>(3 * 2 * kPoints);
    (*vertices)[0] = Vector3{0.0f, 0.0f, 0.0f};
    (*colours)[0] = Color32{255, 255, 255, 255};
    const Color32 pointColours[3] = {{255, 40, 40, 255}, {40, 255, 40, 255}, {40, 40, 255, 255}};
    for (int i = 0; i < 2 * kPoints; ++i)
    {
        // Each step is 30 degrees. Sine for x and cosine for y put i = 0 straight up and i = 3 on
        // the positive x side.
        const float angle = 3.14159265f * (float)i / (float)kPoints;
        // Even i is a point and odd i a notch. Each triangle joins the middle to two neighbours on
        // the rim; for i = 11 the last index is 1 + 12 % 12 = 1, which closes the star.
        const float radius = i % 2 == 0 ? 3.0f : 1.8f;
        (*vertices)[1 + i] = Vector3{radius * std::sin(angle), radius * std::cos(angle), 0.0f};
        (*colours)[1 + i] = i % 2 == 0 ? pointColours[(i / 2) % 3] : Color32{255, 255, 255, 255};
        (*triangles)[3 * i] = 0;
        (*triangles)[3 * i + 1] = 1 + i;
        (*triangles)[3 * i + 2] = 1 + (i + 1) % (2 * kPoints);
    }
    Mesh* mesh = brevix::New<Mesh>();
    mesh->ctor();
    mesh->set_name(brevix::NewStringUtf8("Star"));
    // The vertices go in first, because the colours match them by position and the triangles refer
    // to them by index.
    mesh->set_vertices(vertices);
    mesh->set_colors32(colours);
    mesh->set_triangles(triangles);
    brevix::NotNull(GetComponent<MeshFilter>())->set_sharedMesh(mesh);

    brevix::NotNull(brevix::NotNull(GetComponent<Renderer>())->get_material())->set_color(tint);

    if (Object::op_Implicit(sparks))
    {
        sparks->Play();
        sparks->Emit(30);
    }
}

BREVIX_DEFINE_CLASS(MeshMaker, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "MeshMaker", brevix::kTypePublic)
{
    d.AddField("sparks", &MeshMaker::sparks);
    d.AddField("tint", &MeshMaker::tint);
    d.AddCtor<&MeshMaker::ctor>();
    d.AddMethod<&MeshMaker::Start>("Start", brevix::kMethodPrivate);
}
} // namespace Demo
