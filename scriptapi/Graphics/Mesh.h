#pragma once
// OrmelEngine.Mesh, the vertex data of a mesh asset as arrays, and the components that show a
// mesh: OrmelEngine.MeshFilter, OrmelEngine.MeshRenderer and OrmelEngine.SkinnedMeshRenderer. Every getter answers a new
// array and every setter copies its array into the mesh, so the mesh is never aliased to a
// script array. A mesh whose data is not readable refuses the channel members with a logged
// error and an empty answer; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Mesh : Object
{
    // A new, empty mesh made from code.
    void ctor() { Internal_Create(this); }
    static void Internal_Create(Mesh* self);

    // Empties indices and sub-meshes; the vertices become 0, with their channels kept when
    // keepVertexLayout.
    void Clear(bool keepVertexLayout);
    void Clear() { Clear(true); }

    brevix::Array<Vector3>* get_vertices();
    // More than 65535 positions are refused and the old ones kept.
    void set_vertices(brevix::Array<Vector3>* value);
    brevix::Array<Vector3>* get_normals();
    void set_normals(brevix::Array<Vector3>* value);
    brevix::Array<Vector4>* get_tangents();
    void set_tangents(brevix::Array<Vector4>* value);
    brevix::Array<Vector2>* get_uv();
    void set_uv(brevix::Array<Vector2>* value);
    brevix::Array<Vector2>* get_uv2();
    void set_uv2(brevix::Array<Vector2>* value);
    // The second texture coordinates under their other name.
    brevix::Array<Vector2>* get_uv1() { return get_uv2(); }
    void set_uv1(brevix::Array<Vector2>* value) { set_uv2(value); }
    brevix::Array<Color>* get_colors();
    void set_colors(brevix::Array<Color>* value);
    brevix::Array<Color32>* get_colors32();
    void set_colors32(brevix::Array<Color32>* value);
    // For engine-side code that builds a mesh whole (the game's mesh combiner), not a script
    // member: the six setters above, vertices first, then normals, colours, uv, uv2 and
    // tangents, with the vertex data laid out once instead of once a channel.
    void Internal_SetVertexChannels(brevix::Array<Vector3>* vertices, brevix::Array<Vector3>* normals,
                                    brevix::Array<Color>* colors, brevix::Array<Vector2>* uv,
                                    brevix::Array<Vector2>* uv2, brevix::Array<Vector4>* tangents);
    // For the same code, not a script member: one part of a mesh built whole, count vertices
    // of each array (all six holding at least count, the colours as their bytes) written from
    // vertex first on, the mesh
    // laid out for vertexCount vertices with every channel; the bounds are left for
    // RecalculateBounds after the last part. Answers how many were written (0 on a mesh that is
    // not readable, its refusal logged, or for arrays or a range that do not fit).
    int32_t Internal_SetVertexChannelsAt(int32_t vertexCount, int32_t first, brevix::Array<Vector3>* vertices,
                                         brevix::Array<Vector3>* normals, brevix::Array<Color32>* colors,
                                         brevix::Array<Vector2>* uv, brevix::Array<Vector2>* uv2,
                                         brevix::Array<Vector4>* tangents, int32_t count);
    // For the same code, not a script member: a part's count vertices read, changed and
    // written in one pass: the part mesh's positions moved by move (the projective divide
    // included), its normals and tangents turned by turn and normalised, its colours, uv and uv2
    // as they are, all written from vertex first on as Internal_SetVertexChannelsAt writes
    // them. Answers count, or -1 with nothing changed or logged where the channel-by-channel
    // path has more to do or say (a mesh not readable, a part without all six channels, of
    // another vertex count or with channels stored in other forms, a range that does not fit).
    int32_t Internal_CombinePartAt(int32_t vertexCount, int32_t first, Mesh* part, int32_t count, Matrix4x4& move,
                                   Matrix4x4& turn);
    // For the same code, not a script member: one channel, as its getter answers it, copied
    // into an existing array from the offset on instead of into a new one (at most count
    // vertices, never past the array). Answers how many were written: 0 without the channel,
    // on a mesh that is not readable (its refusal logged as by the getter), or for an offset
    // outside the array.
    int32_t Internal_CopyVerticesInto(brevix::Array<Vector3>* destination, int32_t offset, int32_t count);
    int32_t Internal_CopyNormalsInto(brevix::Array<Vector3>* destination, int32_t offset, int32_t count);
    int32_t Internal_CopyColorsInto(brevix::Array<Color>* destination, int32_t offset, int32_t count);
    // The colours as the bytes a combined mesh stores for them: those kept as bytes as they are,
    // others converted as set_colors converts floats.
    int32_t Internal_CopyColors32Into(brevix::Array<Color32>* destination, int32_t offset, int32_t count);
    int32_t Internal_CopyUVInto(brevix::Array<Vector2>* destination, int32_t offset, int32_t count);
    int32_t Internal_CopyUV2Into(brevix::Array<Vector2>* destination, int32_t offset, int32_t count);
    int32_t Internal_CopyTangentsInto(brevix::Array<Vector4>* destination, int32_t offset, int32_t count);
    void RecalculateBounds();
    void RecalculateNormals();
    // The indices of every sub-mesh in order; the setter leaves one sub-mesh.
    brevix::Array<int32_t>* get_triangles();
    void set_triangles(brevix::Array<int32_t>* value);
    brevix::Array<int32_t>* GetTriangles(int32_t submesh);
    // Leaves the number of sub-meshes alone.
    void SetTriangles(brevix::Array<int32_t>* triangles, int32_t submesh);
    int32_t get_vertexCount();
    int32_t get_subMeshCount();
    // Keeps the mesh in buffers suited to frequent changes; nothing on a mesh that is not
    // readable.
    void MarkDynamic();
    BREVIX_CLASS(Mesh)
};

struct MeshFilter : Component
{
    // The filter's own mesh: a copy of the shared mesh made once (named after it with
    // " Instance"), or a new empty mesh named after the game object when there is none.
    Mesh* get_mesh();
    void set_mesh(Mesh* value);
    // The stored mesh, without copying; null when there is none.
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
    BREVIX_CLASS(MeshFilter)
};

// The renderer that draws the mesh filter's mesh; everything it offers is the renderer's.
struct MeshRenderer : Renderer
{
    BREVIX_CLASS(MeshRenderer)
};

struct SkinnedMeshRenderer : Renderer
{
    void set_sharedMesh(Mesh* value);
    BREVIX_CLASS(SkinnedMeshRenderer)
};
} // namespace OrmelEngine
