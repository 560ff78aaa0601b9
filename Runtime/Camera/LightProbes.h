#pragma once
// Light probes: baked lighting for objects without a lightmap. The scene's `LightProbes` asset
// holds the probes' positions and second-order spherical-harmonics coefficients, a tetrahedral
// tessellation of the positions and, around its convex hull, open cells that reach to infinity
// along per-probe rays. A lookup walks from the cell found last time to the cell holding the
// point, takes the point's barycentric weights there and blends the cell's probes.
//
// The tessellation, the outer cells' matrices and the hull rays are made where the probes are
// baked; the run time only reads them. What it reads is checked once: a probe index or an
// array length that does not fit the probes leaves the asset without cells, so no object uses it.

#include <cstdint>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class BaseRenderer;

// Three rows of four, kept column by column; files store it row by row.
struct Matrix3x4f
{
    float m_Data[12];
    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
};

template <>
struct SerializeTraits<Matrix3x4f>
{
    static const char* GetTypeString() { return "Matrix3x4f"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(Matrix3x4f);
    template <class TransferFunction>
    static void Transfer(Matrix3x4f& data, TransferFunction& transfer)
    {
        static const char* const names[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                              "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), names[row * 4 + column]);
    }
};

// One cell of the tessellation. An inner cell has four probes; an outer cell the three probes
// of a hull triangle and a negative fourth index: -1 when its extrusion is solved as a cubic,
// any other negative value as a quadratic.
struct Tetrahedron
{
    int32_t indices[4];
    // The cell across the face opposite vertex i; for an outer cell neighbors[3] is the inner
    // cell across the hull triangle.
    int32_t neighbors[4];
    // Inner cell: the first three columns map (point - position of indices[3]) to the first
    // three weights. Outer cell: each row applied to (point, 1) gives one coefficient of the
    // extrusion polynomial.
    Matrix3x4f matrix;

    bool IsOuter() const { return indices[3] < 0; }

    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One probe's nine coefficients of red, green and blue, interleaved (coefficient k, channel c
// at 3k + c). Stored under the element name the baking tools gave it.
struct LightProbeCoefficients
{
    static constexpr int kCount = 27;
    float sh[kCount];

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class LightProbes : public NamedObject
{
    ORMEL_DECLARE_OBJECT(LightProbes, NamedObject)
    ORMEL_DECLARE_SERIALIZE(LightProbes)
public:
    explicit LightProbes(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Replaces the probes; checked as a load checks them.
    void SetBakedData(const dynamic_array<Vector3f>& positions,
                      const dynamic_array<LightProbeCoefficients>& coefficients,
                      const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<Vector3f>& hullRays);

    const dynamic_array<Vector3f>& GetPositions() const { return m_BakedPositions; }
    const dynamic_array<LightProbeCoefficients>& GetCoefficients() const { return m_BakedCoefficients; }
    const dynamic_array<Tetrahedron>& GetTetrahedra() const { return m_Tetrahedra; }
    const dynamic_array<Vector3f>& GetHullRays() const { return m_HullRays; }
    int GetTetrahedraCount() const { return (int)m_Tetrahedra.size(); }

    // The blended coefficients at a position. A hint outside the table with a renderer given
    // starts from the renderer's last cell; the cell found is stored back into it. Without
    // cells, or when the walk leaves the table, the coefficients are 0; without cells the hint
    // becomes -1 and the weights 0.
    void GetInterpolatedProbe(const Vector3f& position, BaseRenderer* renderer,
                              float coefficients[LightProbeCoefficients::kCount], int& cellHint,
                              float weights[4]) const;
    // Walks from the cell towards the point through neighbouring cells, at most one step per
    // cell. Ends with -1 when a neighbour outside the table is reached.
    void FindTetrahedron(const Vector3f& position, int& cell, float weights[4]) const;
    void GetBarycentric(int cell, const Vector3f& position, float weights[4]) const;
    void GetOuterCellBarycentric(int cell, const Vector3f& position, float weights[4]) const;
    // Adds the cell's probes, weighted, to the coefficients.
    void BlendCoefficients(int cell, const float weights[4], float coefficients[LightProbeCoefficients::kCount]) const;

private:
    // Every probe index must name a probe and every per-probe array must have one entry per
    // position; otherwise the error is reported and the cells dropped.
    void CheckBakedData();

    dynamic_array<Vector3f> m_BakedPositions;
    dynamic_array<LightProbeCoefficients> m_BakedCoefficients;
    dynamic_array<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
};

// The component of a group of probes. It carries nothing at run time: the probes used are
// those of the asset. It exists so that scenes holding it load.
class LightProbeGroup : public Behaviour
{
    ORMEL_DECLARE_OBJECT(LightProbeGroup, Behaviour)
public:
    explicit LightProbeGroup(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Behaviour(label, mode)
    {
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The scene's probes (the lightmap settings' reference), or null.
LightProbes* GetLightProbes();
// The scene's probes when they have at least one cell, or null: only such probes light objects.
LightProbes* GetUsableLightProbes();
// The probes that light a renderer: only renderer components that ask for probes (never the
// renderers without a component), and only the scene's usable probes; else null.
LightProbes* GetLightProbesFor(const BaseRenderer* renderer);
// The same with the scene's usable probes looked up once by the caller (GetUsableLightProbes),
// as a loop over many renderers does.
LightProbes* GetLightProbesFor(const BaseRenderer* renderer, LightProbes* usable);
