/*
 * Interpolates baked lighting coefficients at any position from a network of tetrahedra whose
 * corners are probes. GetInterpolatedProbe starts at a remembered cell, walks from neighbour to
 * neighbour until the barycentric weights show that the position is inside, and blends the
 * corners' coefficients with those weights. Cells outside the hull have only three probes and
 * extend along per-probe hull rays, so their weights come from solving a polynomial. The lookups
 * index the probe arrays unchecked and rely on CheckBakedData having run after each load or
 * SetBakedData; it empties the tetrahedra when the data do not fit, and an empty list means the
 * probes are not used.
 */
#include "Runtime/Camera/LightProbes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/Renderer.h"

namespace
{
// The arrays of positions and rays mark their elements as vector-like in the type tree.
template <class TransferFunction>
void MarkElementsVectorLike(TransferFunction& transfer)
{
    // Does nothing for other transfer kinds. It marks the last field added to the current node, so
    // it must be called directly after the array's own Transfer call.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        TypeTree* node = transfer.GetCurrentNode();
        if (node == nullptr || node->m_Children.empty())
            return;
        TypeTree& field = node->m_Children.back();
        if (field.m_Children.empty())
            return;
        // The field's first child is the array node, and its child named "data" describes one
        // element.
        for (TypeTree& child : field.m_Children.front().m_Children)
            if (child.m_Name == "data")
                child.m_MetaFlag |= kVectorLikeFlag;
    }
}

// The barycentric coordinates of p in the triangle, taken in the coordinate plane that drops
// the axis of the largest component of the triangle's normal (on ties the first).
void TriangleBarycentric(const Vector3f v[3], const Vector3f& p, float weights[4])
{
    const Vector3f normal = Cross(v[1] - v[0], v[2] - v[0]);
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Dropping the axis the triangle faces most keeps its projection as large as possible and the
    // denominator away from zero. A normal of (0.1, 0.9, 0.3) drops y and works in x and z.
    int u = 1, w = 2;
    if (ay > ax && ay >= az)
        u = 0, w = 2;
    else if (az > ax && az > ay)
        u = 0, w = 1;
    const float x0 = v[0][u], y0 = v[0][w], x1 = v[1][u], y1 = v[1][w], x2 = v[2][u], y2 = v[2][w];
    const float px = p[u], py = p[w];
    // Twice the signed area of the projected triangle. The numerators carry the same sign, so the
    // winding does not matter.
    const float denominator = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
    weights[0] = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / denominator;
    weights[1] = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / denominator;
    weights[2] = 1.0f - weights[0] - weights[1];
    // An outer cell has no fourth corner. Zero passes the inside test in FindTetrahedron and never
    // makes this side look crossed by itself.
    weights[3] = 0.0f;
}

// The real root of t³ + a·t² + b·t + c that the extrusion takes.
float SolveCubic(double a, double b, double c)
{
    // Substituting t = y - a / 3 removes the square term and leaves y³ + 3g·y + 2i = 0. The sign
    // of d then tells whether there is a single real root or three.
    const double f = a / 3.0;
    const double g = b / 3.0 - f * f;
    const double h = g * g * g;
    const double i = f * f * f - f * b / 2.0 + c / 2.0;
    const double d = h + i * i;
    if (d >= 0.0)
    {
        const double u = std::cbrt(std::sqrt(d) - i);
        // A zero root leaves g at 0 too (d = i² means h = 0): the root is -f.
        if (u == 0.0)
            return (float)-f;
        // Cardano's formula for d at or above zero. For t³ - 8, g is 0, i is -4 and d is 16, so u
        // is the cube root of 8 and the result is 2.
        return (float)(u - f - g / u);
    }
    // Here d < 0 forces h and g below zero and keeps the argument of acos within -1..1, so both
    // roots and the angle are defined. A third of the angle is at most 60 degrees, which selects
    // the largest of the three roots: t³ - 3t gives 2·cos(30°), about 1.732.
    const double theta = std::acos(-i / std::sqrt(-h));
    return (float)(2.0 * std::sqrt(-g) * std::cos(theta / 3.0) - f);
}

// Falls back to the linear equation when the leading term vanishes, and to 0 when there is no
// usable solution; 0 leaves the hull triangle where it is. Otherwise it takes the root with the
// positive square root: 1, -3, 2 gives (1 + 3) / 2 = 2.
float SolveQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < 0.00001f)
        return std::fabs(b) > 0.00001f ? -c / b : 0.0f;
    const float e = b * b - 4.0f * a * c;
    if (e < 0.0f)
        return 0.0f;
    return (std::sqrt(e) - b) / (2.0f * a);
}
} // namespace

template <class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    // Each element is transferred as a separate named field, not as an array, so these names and
    // their order are part of the stored layout.
    static const char* const indexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static const char* const neighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], indexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], neighborNames[i]);
    transfer.Transfer(matrix, "matrix");
}

template <class TransferFunction>
void LightProbeCoefficients::Transfer(TransferFunction& transfer)
{
    // Built once on first use and never freed, so the c_str pointers passed on stay valid for the
    // life of the program.
    static const std::string* const names = [] {
        std::string* made = new std::string[kCount];
        for (int i = 0; i < kCount; ++i)
            made[i] = "sh[" + std::to_string(i) + "]";
        return made;
    }();
    for (int i = 0; i < kCount; ++i)
        transfer.Transfer(sh[i], names[i].c_str());
}

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BakedPositions, "bakedPositions", kHideInEditorMask);
    MarkElementsVectorLike(transfer);
    transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
    transfer.Transfer(m_Tetrahedra, "tetrahedra", kHideInEditorMask);
    transfer.Transfer(m_HullRays, "hullRays", kHideInEditorMask);
    MarkElementsVectorLike(transfer);
    // Has to come after all four arrays are read, because the check compares their sizes with each
    // other.
    if constexpr (TransferFunction::kIsReading)
        CheckBakedData();
}
ORMEL_IMPLEMENT_TRANSFER(LightProbes)

void LightProbes::SetBakedData(const dynamic_array<Vector3f>& positions,
                               const dynamic_array<LightProbeCoefficients>& coefficients,
                               const dynamic_array<Tetrahedron>& tetrahedra, const dynamic_array<Vector3f>& hullRays)
{
    // The arrays are replaced together because they are parallel: a probe index from a tetrahedron
    // selects a position, a coefficient set and a hull ray alike.
    m_BakedPositions = positions;
    m_BakedCoefficients = coefficients;
    m_Tetrahedra = tetrahedra;
    m_HullRays = hullRays;
    CheckBakedData();
}

// Compares the sizes first, so that one probe count can then bound the indices into all three
// arrays. Neighbour indices are not checked here; FindTetrahedron tests them at each step of its
// walk.
void LightProbes::CheckBakedData()
{
    const size_t probes = m_BakedPositions.size();
    const char* fault = nullptr;
    if (m_BakedCoefficients.size() != probes)
        fault = "the coefficients do not match the probes";
    else if (m_HullRays.size() != probes)
        fault = "the hull rays do not match the probes";
    else
    {
        for (const Tetrahedron& cell : m_Tetrahedra)
        {
            // The fourth index of an outer cell does not name a probe; GetOuterCellBarycentric
            // reads it to choose the equation.
            const int corners = cell.IsOuter() ? 3 : 4;
            for (int i = 0; i < corners && fault == nullptr; ++i)
                if (cell.indices[i] < 0 || (size_t)cell.indices[i] >= probes)
                    fault = "a tetrahedron names a probe that does not exist";
            if (fault != nullptr)
                break;
        }
    }
    // Without tetrahedra nothing would be looked up, so a mismatch is not reported then.
    if (fault == nullptr || m_Tetrahedra.empty())
        return;
    const std::string message = std::string("Light probes '") + GetName() + "' are damaged: " + fault +
                                "; the probes are not used";
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, GetInstanceID(), 0);
    m_Tetrahedra.clear();
}

void LightProbes::GetInterpolatedProbe(const Vector3f& position, BaseRenderer* renderer,
                                       float coefficients[LightProbeCoefficients::kCount], int& cellHint,
                                       float weights[4]) const
{
    // Zeroed first because BlendCoefficients only adds, and so that each early return leaves zeros
    // instead of old values.
    std::fill(coefficients, coefficients + LightProbeCoefficients::kCount, 0.0f);
    const int count = GetTetrahedraCount();
    if (count == 0)
    {
        cellHint = -1;
        std::fill(weights, weights + 4, 0.0f);
        return;
    }
    // A valid hint from the caller takes precedence; otherwise the renderer's last cell is used,
    // which shortens the walk for an object that moved little.
    if (renderer != nullptr && (cellHint < 0 || cellHint >= count))
        cellHint = renderer->GetLastLightProbeTetIndex();
    FindTetrahedron(position, cellHint, weights);
    // The walk left the network. The coefficients stay zero, cellHint is -1 and the renderer keeps
    // its earlier cell.
    if (cellHint < 0 || cellHint >= count)
        return;
    if (renderer != nullptr)
        renderer->SetLastLightProbeTetIndex(cellHint);
    BlendCoefficients(cellHint, weights, coefficients);
}

// The step limit equals the number of cells, so the walk ends even if the neighbour links form a
// loop. Whenever it returns a valid cell, the weights belong to that cell, though they can be
// negative if no containing cell was found.
void LightProbes::FindTetrahedron(const Vector3f& position, int& cell, float weights[4]) const
{
    const int count = GetTetrahedraCount();
    if (cell < 0 || cell >= count)
        cell = 0;
    int previous = -1;
    int beforePrevious = -1;
    int computed = cell;
    for (int step = 0; step < count; ++step)
    {
        GetBarycentric(cell, position, weights);
        computed = cell;
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            return;
        // Bouncing between two cells: the point lies in neither, keep this one.
        if (cell == beforePrevious)
            return;
        // A negative weight means the position lies beyond the face opposite that corner, so the
        // walk crosses the face with the smallest weight. Weights of (0.6, -0.3, 0.5, 0.2) lead to
        // neighbors[1]; on a tie the higher index wins.
        int across = 3;
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            across = 0;
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            across = 1;
        else if (weights[2] < weights[3])
            across = 2;
        const int next = m_Tetrahedra[(size_t)cell].neighbors[across];
        if (next < 0 || next >= count)
        {
            cell = -1;
            return;
        }
        beforePrevious = previous;
        previous = cell;
        cell = next;
    }
    // The last pass already moved on to a cell whose weights were not computed; going back keeps
    // cell and weights together.
    cell = computed;
}

void LightProbes::GetBarycentric(int cell, const Vector3f& position, float weights[4]) const
{
    const Tetrahedron& tetrahedron = m_Tetrahedra[(size_t)cell];
    if (tetrahedron.IsOuter())
    {
        GetOuterCellBarycentric(cell, position, weights);
        return;
    }
    // Offsets are taken from the fourth corner, so a position exactly there gives weights (0, 0,
    // 0, 1). For inner cells the matrix's fourth column is not used.
    const Vector3f d = position - m_BakedPositions[(size_t)tetrahedron.indices[3]];
    const Matrix3x4f& m = tetrahedron.matrix;
    for (int row = 0; row < 3; ++row)
        weights[row] = m.Get(row, 0) * d.x + m.Get(row, 1) * d.y + m.Get(row, 2) * d.z;
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

void LightProbes::GetOuterCellBarycentric(int cell, const Vector3f& position, float weights[4]) const
{
    const Tetrahedron& tetrahedron = m_Tetrahedra[(size_t)cell];
    const Vector3f p0 = m_BakedPositions[(size_t)tetrahedron.indices[0]];
    const Vector3f p1 = m_BakedPositions[(size_t)tetrahedron.indices[1]];
    const Vector3f p2 = m_BakedPositions[(size_t)tetrahedron.indices[2]];
    if (Dot(position - p0, Cross(p2 - p0, p1 - p0)) < 0.0f)
    {
        // Inside the hull: the walk goes on to the inner cell across the hull triangle.
        weights[0] = weights[1] = weights[2] = 0.0f;
        // The only negative weight sits in the last slot, so FindTetrahedron crosses to
        // neighbors[3]; an outer cell must keep its inner neighbour there.
        weights[3] = -1.0f;
        return;
    }
    const Matrix3x4f& m = tetrahedron.matrix;
    float coefficient[3];
    for (int row = 0; row < 3; ++row)
        coefficient[row] = m.Get(row, 0) * position.x + m.Get(row, 1) * position.y + m.Get(row, 2) * position.z +
                           m.Get(row, 3);
    // The matrix turns the position into the polynomial's coefficients. A fourth index of -1
    // selects the cubic, whose leading factor is 1; any other value selects the quadratic,
    // possibly of lower degree.
    const float t = tetrahedron.indices[3] == -1 ? SolveCubic(coefficient[0], coefficient[1], coefficient[2])
                                                 : SolveQuadratic(coefficient[0], coefficient[1], coefficient[2]);
    // Pushes each corner along its own hull ray by the same t, so that the enlarged triangle
    // passes through the position; at t = 0 it is the hull triangle itself. A negative weight on
    // it sends the walk to a neighbouring cell.
    const Vector3f triangle[3] = {p0 + m_HullRays[(size_t)tetrahedron.indices[0]] * t,
                                  p1 + m_HullRays[(size_t)tetrahedron.indices[1]] * t,
                                  p2 + m_HullRays[(size_t)tetrahedron.indices[2]] * t};
    TriangleBarycentric(triangle, position, weights);
}

// Adds to the output, which the caller must have zeroed. The weights are used as they are,
// including negative ones from a walk that found no containing cell.
void LightProbes::BlendCoefficients(int cell, const float weights[4],
                                    float coefficients[LightProbeCoefficients::kCount]) const
{
    const Tetrahedron& tetrahedron = m_Tetrahedra[(size_t)cell];
    const int corners = tetrahedron.IsOuter() ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        const float* probe = m_BakedCoefficients[(size_t)tetrahedron.indices[i]].sh;
        const float w = weights[i];
        for (int j = 0; j < LightProbeCoefficients::kCount; ++j)
            coefficients[j] += w * probe[j];
    }
}

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

// Data rejected by CheckBakedData have no tetrahedra left, so they count as unusable here too.
LightProbes* GetUsableLightProbes()
{
    LightProbes* probes = GetLightProbes();
    return probes != nullptr && probes->GetTetrahedraCount() > 0 ? probes : nullptr;
}

LightProbes* GetLightProbesFor(const BaseRenderer* renderer)
{
    // Settles the renderers that never take probes before the settings are looked up.
    if (renderer == nullptr || renderer->GetRendererType() == kRendererIntermediate)
        return nullptr;
    return GetLightProbesFor(renderer, GetUsableLightProbes());
}

LightProbes* GetLightProbesFor(const BaseRenderer* renderer, LightProbes* usable)
{
    // Asked for every object every frame: a scene without probes answers before the cast.
    if (usable == nullptr || renderer == nullptr || renderer->GetRendererType() == kRendererIntermediate)
        return nullptr;
    // A BaseRenderer that is not a Renderer has no light probe setting and therefore gets none.
    const Renderer* component = dynamic_cast<const Renderer*>(renderer);
    if (component == nullptr || !component->GetUseLightProbes())
        return nullptr;
    return usable;
}

ORMEL_IMPLEMENT_CLASS(LightProbes, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(LightProbeGroup, nullptr, nullptr, nullptr);
