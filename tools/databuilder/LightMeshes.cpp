/*
 * Generates three closed meshes from computed or listed corners. Shapes are built as plain vertex
 * and index lists, wound outwards, scaled where they must enclose the unit sphere, and only then
 * copied into a Mesh. The winding has to be settled before the scaling, which reads signed face
 * distances. Subdivision keeps its input's winding, so the divided shape needs no second turning.
 */
#include "tools/databuilder/LightMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"

namespace databuilder
{
namespace
{
// Three consecutive indices make one face, so the length of triangles is a multiple of three.
struct Shape
{
    std::vector<Vector3f> vertices;
    std::vector<uint32_t> triangles;
};

// Every face turned to wind counter-clockwise seen from outside (the centre is inside).
void FaceOutwards(Shape& shape, const Vector3f& centre)
{
    for (size_t t = 0; t < shape.triangles.size(); t += 3)
    {
        const Vector3f& a = shape.vertices[shape.triangles[t]];
        const Vector3f& b = shape.vertices[shape.triangles[t + 1]];
        const Vector3f& c = shape.vertices[shape.triangles[t + 2]];
        // The cross product is the face's normal under its current winding. If it points against
        // the direction from the centre to the face's middle, swapping two corners reverses it.
        if (Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3.0f) - centre) < 0.0f)
            std::swap(shape.triangles[t + 1], shape.triangles[t + 2]);
    }
}

// Scaled about the origin so that the nearest face plane lies at distance 1.
void EncloseUnitSphere(Shape& shape)
{
    float nearest = INFINITY;
    for (size_t t = 0; t < shape.triangles.size(); t += 3)
    {
        const Vector3f& a = shape.vertices[shape.triangles[t]];
        const Vector3f& b = shape.vertices[shape.triangles[t + 1]];
        const Vector3f& c = shape.vertices[shape.triangles[t + 2]];
        const Vector3f normal = Cross(b - a, c - a);
        // Distance from the origin to the face's plane, positive only when the face winds
        // outwards. Faces are measured rather than corners because a flat face dips nearer to the
        // origin than its corners do.
        nearest = std::min(nearest, Dot(normal, a) / std::sqrt(Dot(normal, normal)));
    }
    // For the undivided icosahedron nearest is about 1.51, so corners 1.90 from the origin end up
    // about 1.26 away.
    for (Vector3f& v : shape.vertices)
        v *= 1.0f / nearest;
}

Shape Icosahedron()
{
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Shape shape;
    // Gives the 12 corners (0, ±1, ±phi) and their cyclic shifts, whose edges are 2 long.
    for (float s : {-1.0f, 1.0f})
        for (float t : {-phi, phi})
        {
            shape.vertices.push_back(Vector3f(0.0f, s, t));
            shape.vertices.push_back(Vector3f(s, t, 0.0f));
            shape.vertices.push_back(Vector3f(t, 0.0f, s));
        }
    // The faces are the triples of vertices two apart from each other (the edge length).
    const uint32_t n = (uint32_t)shape.vertices.size();
    // Compares squared lengths, hence 4. The next larger squared distance between corners is about
    // 10.5, so the tolerance only has to absorb rounding.
    auto edge = [&](uint32_t i, uint32_t j) {
        return std::fabs(SqrMagnitude(shape.vertices[i] - shape.vertices[j]) - 4.0f) < 1e-3f;
    };
    // With i < j < k each of the 20 faces is found once, but in index order, which says nothing of
    // its winding; FaceOutwards settles that.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            for (uint32_t k = j + 1; k < n; ++k)
                if (edge(i, j) && edge(j, k) && edge(i, k))
                    shape.triangles.insert(shape.triangles.end(), {i, j, k});
    FaceOutwards(shape, Vector3f(0, 0, 0));
    return shape;
}

Shape Subdivided(const Shape& coarse)
{
    Shape shape;
    shape.vertices = coarse.vertices;
    // Taken from the first corner, so it holds only for a shape whose corners all lie equally far
    // from the origin.
    const float radius = std::sqrt(SqrMagnitude(coarse.vertices[0]));
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
    auto middle = [&](uint32_t a, uint32_t b) {
        // Neighbouring faces walk their shared edge in opposite directions; ordering the pair lets
        // both find the same middle vertex. An icosahedron thus gains 30 vertices, one per edge,
        // for 42 in all.
        const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
        auto found = middles.find(key);
        if (found != middles.end())
            return found->second;
        Vector3f m = (shape.vertices[a] + shape.vertices[b]) * 0.5f;
        // Pushes the middle out to the corners' radius; left on the flat edge, the division would
        // not make the shape any rounder.
        m *= radius / std::sqrt(SqrMagnitude(m));
        shape.vertices.push_back(m);
        middles.emplace(key, (uint32_t)shape.vertices.size() - 1);
        return (uint32_t)shape.vertices.size() - 1;
    };
    for (size_t t = 0; t < coarse.triangles.size(); t += 3)
    {
        const uint32_t a = coarse.triangles[t], b = coarse.triangles[t + 1], c = coarse.triangles[t + 2];
        const uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
        // Three corner triangles and the central one, each wound like the face they replace: 20
        // faces become 80.
        shape.triangles.insert(shape.triangles.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    return shape;
}

Mesh* MakeMesh(const char* name, const Shape& shape)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    mesh->SetVertices(shape.vertices.data(), (uint32_t)shape.vertices.size());
    mesh->SetTriangles(shape.triangles.data(), (uint32_t)shape.triangles.size(), 0, kPrimitiveTriangles, 0);
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

Mesh* MakeIcosahedronMesh()
{
    Shape shape = Icosahedron();
    EncloseUnitSphere(shape);
    return MakeMesh("icosahedron.fbx", shape);
}

Mesh* MakeIcosphereMesh()
{
    Shape shape = Subdivided(Icosahedron());
    // Scaling comes after the division, since the pushed-out middles change how far the faces lie
    // from the origin.
    EncloseUnitSphere(shape);
    return MakeMesh("icosphere.fbx", shape);
}

Mesh* MakePyramidMesh()
{
    Shape shape;
    shape.vertices = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    shape.triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3};
    // The centre must lie strictly inside. The side planes pass through the apex at the origin, so
    // testing from there would give zero and turn none of them. From 0.75, face 0, 1, 2 gives -1.5
    // and is turned to 0, 2, 1.
    FaceOutwards(shape, Vector3f(0.0f, 0.0f, 0.75f));
    return MakeMesh("pyramid.fbx", shape);
}
} // namespace databuilder
