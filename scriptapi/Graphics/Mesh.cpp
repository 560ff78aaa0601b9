/*
 * Passes vertex channels, triangles and upkeep calls of a mesh to the native side, and connects
 * mesh components with their mesh. Each function makes one call through its slot, with the object
 * first, and keeps nothing; arguments, null arrays included, go through untested. Vertex data
 * travels in three ways: one whole array per property, several channels together, or a copy of one
 * channel into an array the caller supplies. The class definitions at the end make the properties,
 * triangles and upkeep calls available to scripts.
 */
#include "scriptapi/Graphics/Mesh.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The class is a parameter because one table serves Mesh, MeshFilter and SkinnedMeshRenderer:
// "MeshFilter", "get_mesh" and "" join into "OrmelEngine.MeshFilter::get_mesh()". A wrong class
// name still compiles, so it has to be checked against the receiver type in the template argument.
#define ORMEL_MESH_CALL(klass, name, args) "OrmelEngine." klass "::" name "(" args ")"

// The string lists the mesh itself as a parameter. In the other Mesh calls the receiver stands
// first in the C++ type and is left out of the string.
InternalCallSlot<void(Mesh*)> s_Create(ORMEL_MESH_CALL("Mesh", "Internal_Create", "OrmelEngine.Mesh"));
// Only the form with the flag has a slot; the Clear without arguments is registered further down
// as a plain method.
InternalCallSlot<void(Mesh*, bool)> s_MeshClear(ORMEL_MESH_CALL("Mesh", "Clear", "System.Boolean"));
InternalCallSlot<brevix::Array<Vector3>*(Mesh*)> s_GetVertices(ORMEL_MESH_CALL("Mesh", "get_vertices", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Vector3>*)> s_SetVertices(
    ORMEL_MESH_CALL("Mesh", "set_vertices", "OrmelEngine.Vector3[]"));
InternalCallSlot<brevix::Array<Vector3>*(Mesh*)> s_GetNormals(ORMEL_MESH_CALL("Mesh", "get_normals", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Vector3>*)> s_SetNormals(
    ORMEL_MESH_CALL("Mesh", "set_normals", "OrmelEngine.Vector3[]"));
InternalCallSlot<brevix::Array<Vector4>*(Mesh*)> s_GetTangents(ORMEL_MESH_CALL("Mesh", "get_tangents", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Vector4>*)> s_SetTangents(
    ORMEL_MESH_CALL("Mesh", "set_tangents", "OrmelEngine.Vector4[]"));
InternalCallSlot<brevix::Array<Vector2>*(Mesh*)> s_GetUV(ORMEL_MESH_CALL("Mesh", "get_uv", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Vector2>*)> s_SetUV(
    ORMEL_MESH_CALL("Mesh", "set_uv", "OrmelEngine.Vector2[]"));
InternalCallSlot<brevix::Array<Vector2>*(Mesh*)> s_GetUV2(ORMEL_MESH_CALL("Mesh", "get_uv2", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Vector2>*)> s_SetUV2(
    ORMEL_MESH_CALL("Mesh", "set_uv2", "OrmelEngine.Vector2[]"));
// Colours have a pair of slots for each element type. The C++ type and the signature both name the
// element, so an array of Color cannot go through the Color32 pair or the other way round.
InternalCallSlot<brevix::Array<Color>*(Mesh*)> s_GetColors(ORMEL_MESH_CALL("Mesh", "get_colors", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Color>*)> s_SetColors(
    ORMEL_MESH_CALL("Mesh", "set_colors", "OrmelEngine.Color[]"));
InternalCallSlot<brevix::Array<Color32>*(Mesh*)> s_GetColors32(ORMEL_MESH_CALL("Mesh", "get_colors32", ""));
InternalCallSlot<void(Mesh*, brevix::Array<Color32>*)> s_SetColors32(
    ORMEL_MESH_CALL("Mesh", "set_colors32", "OrmelEngine.Color32[]"));
// The arrays follow the order of the engine's channel numbers, from vertices at 0 to tangents at
// 5. Vertices and normals have the same type, as do uv and uv2, so exchanging the two arrays of a
// pair still compiles and puts the data into the wrong channels.
InternalCallSlot<void(Mesh*, brevix::Array<Vector3>*, brevix::Array<Vector3>*, brevix::Array<Color>*,
                      brevix::Array<Vector2>*, brevix::Array<Vector2>*, brevix::Array<Vector4>*)>
    s_SetVertexChannels(ORMEL_MESH_CALL("Mesh", "Internal_SetVertexChannels",
                                        "OrmelEngine.Vector3[],OrmelEngine.Vector3[],OrmelEngine.Color[],"
                                        "OrmelEngine.Vector2[],OrmelEngine.Vector2[],OrmelEngine.Vector4[]"));
// Differs from the call above in that colours are Color32, a range is given and an int32_t comes
// back. The numbers are split up: vertexCount and first lead, while count follows the last array.
// All three are int32_t, so the compiler does not notice when they are mixed up.
InternalCallSlot<int32_t(Mesh*, int32_t, int32_t, brevix::Array<Vector3>*, brevix::Array<Vector3>*, brevix::Array<Color32>*,
                         brevix::Array<Vector2>*, brevix::Array<Vector2>*, brevix::Array<Vector4>*, int32_t)>
    s_SetVertexChannelsAt(ORMEL_MESH_CALL("Mesh", "Internal_SetVertexChannelsAt",
                                          "System.Int32,System.Int32,OrmelEngine.Vector3[],OrmelEngine.Vector3[],"
                                          "OrmelEngine.Color32[],OrmelEngine.Vector2[],OrmelEngine.Vector2[],"
                                          "OrmelEngine.Vector4[],System.Int32"));
// The Mesh in the string is the part handed in; the mesh the call is made on is the receiver and
// appears only in the C++ type. The two matrices also share a type, so their order needs the same
// care.
InternalCallSlot<int32_t(Mesh*, int32_t, int32_t, Mesh*, int32_t, Matrix4x4&, Matrix4x4&)> s_CombinePartAt(
    ORMEL_MESH_CALL("Mesh", "Internal_CombinePartAt",
                    "System.Int32,System.Int32,OrmelEngine.Mesh,System.Int32,OrmelEngine.Matrix4x4&,"
                    "OrmelEngine.Matrix4x4&"));
// One slot serves all channels, so the destination is an ArrayBase, System.Array in the signature,
// and the compiler cannot check its element type against the channel number. The typed functions
// below make up for that by fixing number and array type together.
InternalCallSlot<int32_t(Mesh*, int32_t, brevix::ArrayBase*, int32_t, int32_t)> s_CopyChannelInto(
    ORMEL_MESH_CALL("Mesh", "Internal_CopyChannelInto", "System.Int32,System.Array,System.Int32,System.Int32"));
InternalCallSlot<void(Mesh*)> s_RecalculateBounds(ORMEL_MESH_CALL("Mesh", "RecalculateBounds", ""));
InternalCallSlot<void(Mesh*)> s_RecalculateNormals(ORMEL_MESH_CALL("Mesh", "RecalculateNormals", ""));
InternalCallSlot<brevix::Array<int32_t>*(Mesh*)> s_GetTriangles(ORMEL_MESH_CALL("Mesh", "get_triangles", ""));
InternalCallSlot<void(Mesh*, brevix::Array<int32_t>*)> s_SetTriangles(
    ORMEL_MESH_CALL("Mesh", "set_triangles", "System.Int32[]"));
// The calls for a single submesh are native functions of their own beside the triangles property.
// The setter takes the index after the array, the getter takes it alone.
InternalCallSlot<brevix::Array<int32_t>*(Mesh*, int32_t)> s_GetSubMeshTriangles(
    ORMEL_MESH_CALL("Mesh", "GetTriangles", "System.Int32"));
InternalCallSlot<void(Mesh*, brevix::Array<int32_t>*, int32_t)> s_SetSubMeshTriangles(
    ORMEL_MESH_CALL("Mesh", "SetTriangles", "System.Int32[],System.Int32"));
InternalCallSlot<int32_t(Mesh*)> s_GetVertexCount(ORMEL_MESH_CALL("Mesh", "get_vertexCount", ""));
InternalCallSlot<int32_t(Mesh*)> s_GetSubMeshCount(ORMEL_MESH_CALL("Mesh", "get_subMeshCount", ""));
InternalCallSlot<void(Mesh*)> s_MarkDynamic(ORMEL_MESH_CALL("Mesh", "MarkDynamic", ""));
InternalCallSlot<Mesh*(MeshFilter*)> s_GetMesh(ORMEL_MESH_CALL("MeshFilter", "get_mesh", ""));
InternalCallSlot<void(MeshFilter*, Mesh*)> s_SetMesh(ORMEL_MESH_CALL("MeshFilter", "set_mesh", "OrmelEngine.Mesh"));
InternalCallSlot<Mesh*(MeshFilter*)> s_GetSharedMesh(ORMEL_MESH_CALL("MeshFilter", "get_sharedMesh", ""));
InternalCallSlot<void(MeshFilter*, Mesh*)> s_SetSharedMesh(
    ORMEL_MESH_CALL("MeshFilter", "set_sharedMesh", "OrmelEngine.Mesh"));
// MeshFilter and SkinnedMeshRenderer each have a set_sharedMesh, and these are different native
// functions, so each has a slot with its own receiver type.
InternalCallSlot<void(SkinnedMeshRenderer*, Mesh*)> s_SetSkinnedSharedMesh(
    ORMEL_MESH_CALL("SkinnedMeshRenderer", "set_sharedMesh", "OrmelEngine.Mesh"));

#undef ORMEL_MESH_CALL
} // namespace

void Mesh::Internal_Create(Mesh* self) { s_Create.Get()(self); }
void Mesh::Clear(bool keepVertexLayout) { s_MeshClear.Get()(this, keepVertexLayout); }
// Each read is a native call. A loop over 1000 vertices that reads the property in its body makes
// 1000 of them; reading the array once before the loop makes one. The other array getters work
// alike.
brevix::Array<Vector3>* Mesh::get_vertices() { return s_GetVertices.Get()(this); }
void Mesh::set_vertices(brevix::Array<Vector3>* value) { s_SetVertices.Get()(this, value); }
brevix::Array<Vector3>* Mesh::get_normals() { return s_GetNormals.Get()(this); }
void Mesh::set_normals(brevix::Array<Vector3>* value) { s_SetNormals.Get()(this, value); }
brevix::Array<Vector4>* Mesh::get_tangents() { return s_GetTangents.Get()(this); }
void Mesh::set_tangents(brevix::Array<Vector4>* value) { s_SetTangents.Get()(this, value); }
brevix::Array<Vector2>* Mesh::get_uv() { return s_GetUV.Get()(this); }
void Mesh::set_uv(brevix::Array<Vector2>* value) { s_SetUV.Get()(this, value); }
brevix::Array<Vector2>* Mesh::get_uv2() { return s_GetUV2.Get()(this); }
void Mesh::set_uv2(brevix::Array<Vector2>* value) { s_SetUV2.Get()(this, value); }
brevix::Array<Color>* Mesh::get_colors() { return s_GetColors.Get()(this); }
void Mesh::set_colors(brevix::Array<Color>* value) { s_SetColors.Get()(this, value); }
brevix::Array<Color32>* Mesh::get_colors32() { return s_GetColors32.Get()(this); }
void Mesh::set_colors32(brevix::Array<Color32>* value) { s_SetColors32.Get()(this, value); }
// The lengths of the arrays are not compared here, so arrays that do not match in length are
// passed on as they are.
void Mesh::Internal_SetVertexChannels(brevix::Array<Vector3>* vertices, brevix::Array<Vector3>* normals,
                                      brevix::Array<Color>* colors, brevix::Array<Vector2>* uv,
                                      brevix::Array<Vector2>* uv2, brevix::Array<Vector4>* tangents)
{
    s_SetVertexChannels.Get()(this, vertices, normals, colors, uv, uv2, tangents);
}
int32_t Mesh::Internal_SetVertexChannelsAt(int32_t vertexCount, int32_t first, brevix::Array<Vector3>* vertices,
                                           brevix::Array<Vector3>* normals, brevix::Array<Color32>* colors,
                                           brevix::Array<Vector2>* uv, brevix::Array<Vector2>* uv2,
                                           brevix::Array<Vector4>* tangents, int32_t count)
{
    // The native result is returned unchanged, so a caller that sends its data in ranges can look
    // at it after each one.
    return s_SetVertexChannelsAt.Get()(this, vertexCount, first, vertices, normals, colors, uv, uv2, tangents, count);
}
// Both matrices are non-const references, so the caller has to hold them in variables; the result
// of an expression does not bind.
int32_t Mesh::Internal_CombinePartAt(int32_t vertexCount, int32_t first, Mesh* part, int32_t count, Matrix4x4& move,
                                     Matrix4x4& turn)
{
    return s_CombinePartAt.Get()(this, vertexCount, first, part, count, move, turn);
}
// The engine's channel numbers: vertex 0, normal 1, colour 2, uv 3, uv2 4, tangent 5.
int32_t Mesh::Internal_CopyVerticesInto(brevix::Array<Vector3>* destination, int32_t offset, int32_t count)
{
    // The literal 0 and the Vector3 array belong together. Another number would compile just as
    // well, since the slot accepts any array.
    return s_CopyChannelInto.Get()(this, 0, destination, offset, count);
}
int32_t Mesh::Internal_CopyNormalsInto(brevix::Array<Vector3>* destination, int32_t offset, int32_t count)
{
    return s_CopyChannelInto.Get()(this, 1, destination, offset, count);
}
int32_t Mesh::Internal_CopyColorsInto(brevix::Array<Color>* destination, int32_t offset, int32_t count)
{
    // The same channel number as in the Color32 form below. The two calls differ only in the array
    // they pass, so its element type is all that tells them apart.
    return s_CopyChannelInto.Get()(this, 2, destination, offset, count);
}
int32_t Mesh::Internal_CopyColors32Into(brevix::Array<Color32>* destination, int32_t offset, int32_t count)
{
    return s_CopyChannelInto.Get()(this, 2, destination, offset, count);
}
int32_t Mesh::Internal_CopyUVInto(brevix::Array<Vector2>* destination, int32_t offset, int32_t count)
{
    return s_CopyChannelInto.Get()(this, 3, destination, offset, count);
}
int32_t Mesh::Internal_CopyUV2Into(brevix::Array<Vector2>* destination, int32_t offset, int32_t count)
{
    // uv2 is channel 4; the digit in the name is no guide, as number 2 belongs to the colours.
    return s_CopyChannelInto.Get()(this, 4, destination, offset, count);
}
int32_t Mesh::Internal_CopyTangentsInto(brevix::Array<Vector4>* destination, int32_t offset, int32_t count)
{
    return s_CopyChannelInto.Get()(this, 5, destination, offset, count);
}
// Both calls take no data from the caller, so they can only work from what the native mesh holds
// at that moment. New vertices and triangles have to be set before them.
void Mesh::RecalculateBounds() { s_RecalculateBounds.Get()(this); }
void Mesh::RecalculateNormals() { s_RecalculateNormals.Get()(this); }
brevix::Array<int32_t>* Mesh::get_triangles() { return s_GetTriangles.Get()(this); }
void Mesh::set_triangles(brevix::Array<int32_t>* value) { s_SetTriangles.Get()(this, value); }
// Has its own slot and is not a slice of get_triangles: the submesh index goes to the native side
// without a range check here.
brevix::Array<int32_t>* Mesh::GetTriangles(int32_t submesh) { return s_GetSubMeshTriangles.Get()(this, submesh); }
void Mesh::SetTriangles(brevix::Array<int32_t>* triangles, int32_t submesh)
{
    s_SetSubMeshTriangles.Get()(this, triangles, submesh);
}
int32_t Mesh::get_vertexCount() { return s_GetVertexCount.Get()(this); }
int32_t Mesh::get_subMeshCount() { return s_GetSubMeshCount.Get()(this); }
void Mesh::MarkDynamic() { s_MarkDynamic.Get()(this); }
// get_mesh and get_sharedMesh go to separate native functions and are not two names for one, so
// exchanging them changes which function answers. The same holds for the setters.
Mesh* MeshFilter::get_mesh() { return s_GetMesh.Get()(this); }
void MeshFilter::set_mesh(Mesh* value) { s_SetMesh.Get()(this, value); }
Mesh* MeshFilter::get_sharedMesh() { return s_GetSharedMesh.Get()(this); }
void MeshFilter::set_sharedMesh(Mesh* value) { s_SetSharedMesh.Get()(this, value); }
void SkinnedMeshRenderer::set_sharedMesh(Mesh* value) { s_SetSkinnedSharedMesh.Get()(this, value); }

// Nearly all entries are bindings, because the functions are bare slot calls. The calls that set
// several channels, combine parts or copy a channel have no entry in this definition and are
// called from C++.
BREVIX_DEFINE_CLASS(Mesh, Object, kEngineImage, kEngineNamespace, "Mesh", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Mesh;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddCtor<&Self::ctor>();
    MarkParameterWritable(AddBinding<&Self::Internal_Create>(d, "Internal_Create", kMethodPrivate, {"self"}), 0);
    // Clear has two overloads, so each entry casts to the one it means. The form with the flag is
    // the binding; the short form is a method and is marked as left out of the documentation.
    AddBinding<static_cast<void (Self::*)(bool)>(&Self::Clear)>(d, "Clear", kMethodPublic, {"keepVertexLayout"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (Self::*)()>(&Self::Clear)>("Clear", kMethodPublic));
    AddBinding<&Self::get_vertices>(d, "get_vertices", kProperty);
    AddBinding<&Self::set_vertices>(d, "set_vertices", kProperty, {"value"});
    AddBinding<&Self::get_normals>(d, "get_normals", kProperty);
    AddBinding<&Self::set_normals>(d, "set_normals", kProperty, {"value"});
    AddBinding<&Self::get_tangents>(d, "get_tangents", kProperty);
    AddBinding<&Self::set_tangents>(d, "set_tangents", kProperty, {"value"});
    AddBinding<&Self::get_uv>(d, "get_uv", kProperty);
    AddBinding<&Self::set_uv>(d, "set_uv", kProperty, {"value"});
    AddBinding<&Self::get_uv2>(d, "get_uv2", kProperty);
    AddBinding<&Self::set_uv2>(d, "set_uv2", kProperty, {"value"});
    // No slot in the table above is named for uv1, so this pair is registered as methods where the
    // neighbouring channels are bindings.
    d.AddMethod<&Self::get_uv1>("get_uv1", kProperty);
    d.AddMethod<&Self::set_uv1>("set_uv1", kProperty, {"value"});
    AddBinding<&Self::get_colors>(d, "get_colors", kProperty);
    AddBinding<&Self::set_colors>(d, "set_colors", kProperty, {"value"});
    AddBinding<&Self::get_colors32>(d, "get_colors32", kProperty);
    AddBinding<&Self::set_colors32>(d, "set_colors32", kProperty, {"value"});
    AddBinding<&Self::RecalculateBounds>(d, "RecalculateBounds", kMethodPublic);
    AddBinding<&Self::RecalculateNormals>(d, "RecalculateNormals", kMethodPublic);
    AddBinding<&Self::get_triangles>(d, "get_triangles", kProperty);
    AddBinding<&Self::set_triangles>(d, "set_triangles", kProperty, {"value"});
    AddBinding<&Self::GetTriangles>(d, "GetTriangles", kMethodPublic, {"submesh"});
    // The names are given in the order of the C++ parameters, array first and index second, which
    // is also the order in the slot's signature.
    AddBinding<&Self::SetTriangles>(d, "SetTriangles", kMethodPublic, {"triangles", "submesh"});
    AddBinding<&Self::get_vertexCount>(d, "get_vertexCount", kProperty);
    AddBinding<&Self::get_subMeshCount>(d, "get_subMeshCount", kProperty);
    AddBinding<&Self::MarkDynamic>(d, "MarkDynamic", kMethodPublic);
}

BREVIX_DEFINE_CLASS(MeshFilter, Component, kEngineImage, kEngineNamespace, "MeshFilter", kSealedClassFlags)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&MeshFilter::get_mesh>(d, "get_mesh", kProperty);
    AddBinding<&MeshFilter::set_mesh>(d, "set_mesh", kProperty, {"value"});
    AddBinding<&MeshFilter::get_sharedMesh>(d, "get_sharedMesh", kProperty);
    AddBinding<&MeshFilter::set_sharedMesh>(d, "set_sharedMesh", kProperty, {"value"});
}

// The empty body registers the class with its base and adds no members, so whatever a script calls
// on it comes from Renderer or further up.
BREVIX_DEFINE_CLASS(MeshRenderer, Renderer, kEngineImage, kEngineNamespace, "MeshRenderer", kSealedClassFlags) {}

BREVIX_DEFINE_CLASS(SkinnedMeshRenderer, Renderer, kEngineImage, kEngineNamespace, "SkinnedMeshRenderer",
                    kSealedClassFlags)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    // Only the setter is registered here, so this definition offers scripts no way to read the
    // mesh back.
    AddBinding<&SkinnedMeshRenderer::set_sharedMesh>(d, "set_sharedMesh", kProperty, {"value"});
}
} // namespace OrmelEngine
