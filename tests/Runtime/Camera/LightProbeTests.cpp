// Light probes: the walk to the cell holding a point, its weights inside the hull and beyond
// it, the cubic and quadratic extrusions of the outer cells, the blend of the cell's probes,
// the renderer's cached cell, the checks of what a file holds, the stored form, and the probes
// in the forward path's harmonics.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Camera/LightProbeStoredForms.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
const int kSH = LightProbeCoefficients::kCount;

class LightProbesTest : public LightingScene
{
protected:
    void SetUp() override
    {
        LightingScene::SetUp();
        m_Fixture = MakeTetrahedronProbes();
    }
    void TearDown() override
    {
        Lightmaps().SetLightProbesID(0);
        for (LightProbes* probes : m_Made)
            DeleteObject(probes);
        LightingScene::TearDown();
    }
    LightProbes* Make(const LightProbeFixture& fixture)
    {
        auto* probes =
            static_cast<LightProbes*>(CreateObjectOfClass(kClassLightProbes, 0, kMemBaseObject, kCreateObjectDefault));
        probes->SetBakedData(fixture.positions, fixture.coefficients, fixture.tetrahedra, fixture.hullRays);
        m_Made.push_back(probes);
        return probes;
    }
    // The blend the weights give over the cell's first corners, from the fixture's coefficients.
    std::vector<float> Expected(int cell, const float weights[4], int corners) const
    {
        std::vector<float> sum(kSH, 0.0f);
        for (int i = 0; i < corners; ++i)
            for (int j = 0; j < kSH; ++j)
                sum[(size_t)j] += weights[i] * m_Fixture.coefficients[(size_t)m_Fixture.tetrahedra[(size_t)cell].indices[i]].sh[j];
        return sum;
    }
    // The point on the hull triangle of the outer cell, extruded to t, at the weights.
    Vector3f OnExtrudedTriangle(int cell, const float beta[3], float t) const
    {
        Vector3f p(0, 0, 0);
        for (int i = 0; i < 3; ++i)
        {
            const int probe = m_Fixture.tetrahedra[(size_t)cell].indices[i];
            p += (m_Fixture.positions[(size_t)probe] + m_Fixture.hullRays[(size_t)probe] * t) * beta[i];
        }
        return p;
    }

    LightProbeFixture m_Fixture;
    std::vector<LightProbes*> m_Made;
};

void ExpectNear(const float* actual, const std::vector<float>& expected, float tolerance)
{
    for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_NEAR(actual[j], expected[j], tolerance) << "coefficient " << j;
}
} // namespace

TEST_F(LightProbesTest, InsideTheInnerCellTheWeightsAreBarycentricAndAProbeGivesItsOwnCoefficients)
{
    LightProbes* probes = Make(m_Fixture);
    float sh[kSH];
    float w[4];
    int cell = -1;
    probes->GetInterpolatedProbe(Vector3f(0.2f, -0.1f, 0.3f), nullptr, sh, cell, w);
    EXPECT_EQ(cell, 0);
    for (float weight : w)
        EXPECT_GE(weight, 0.0f);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-5f);
    // The weights reproduce the point from the corners.
    Vector3f back(0, 0, 0);
    for (int i = 0; i < 4; ++i)
        back += m_Fixture.positions[(size_t)i] * w[i];
    EXPECT_NEAR(back.x, 0.2f, 1e-5f);
    EXPECT_NEAR(back.y, -0.1f, 1e-5f);
    EXPECT_NEAR(back.z, 0.3f, 1e-5f);
    ExpectNear(sh, Expected(0, w, 4), 1e-3f);

    for (int k = 0; k < 4; ++k)
    {
        int at = -1;
        probes->GetInterpolatedProbe(m_Fixture.positions[(size_t)k], nullptr, sh, at, w);
        ASSERT_EQ(at, 0) << "probe " << k;
        ExpectNear(sh, std::vector<float>(m_Fixture.coefficients[(size_t)k].sh, m_Fixture.coefficients[(size_t)k].sh + kSH),
                   1e-3f);
    }
}

TEST_F(LightProbesTest, BeyondTheHullThreeProbesContributeAndTheWalkFindsTheOuterCellFromAnywhere)
{
    LightProbes* probes = Make(m_Fixture);
    // Beyond the triangle opposite probe 3 (cell 4), at weights (0.2, 0.3, 0.5) of the triangle
    // extruded to t = 1.5; every walk start reaches it.
    const float beta[3] = {0.2f, 0.3f, 0.5f};
    const Vector3f p = OnExtrudedTriangle(4, beta, 1.5f);
    for (int start = 0; start < 5; ++start)
    {
        float sh[kSH];
        float w[4];
        int cell = start;
        probes->GetInterpolatedProbe(p, nullptr, sh, cell, w);
        ASSERT_EQ(cell, 4) << "from cell " << start;
        EXPECT_EQ(w[3], 0.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], beta[i], 1e-4f) << "weight " << i << " from cell " << start;
        // Probe 3's coefficients (300 and more) take no part.
        ExpectNear(sh, Expected(4, w, 3), 1e-2f);
    }
    // Inside the hull an outer cell sends the walk to the inner cell across its triangle.
    float w[4];
    probes->GetOuterCellBarycentric(4, Vector3f(0, 0, 0), w);
    EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 0, -1}));
}

// The extrusion's parameter from the cubic's three branches (one real root, three real roots,
// the triple root whose cube root is 0) and the quadratic's (a = 0, a = b = 0, the double
// root): rows that do not depend on the point, so that t is known.
TEST_F(LightProbesTest, TheOuterCellsSolveTheirExtrusionOnEveryBranch)
{
    struct Case
    {
        const char* what;
        int kind;
        float a, b, c;
        float t;
    };
    const Case cases[] = {
        {"cubic, (t - 2)(t² + 1)", -1, -2.0f, 1.0f, -2.0f, 2.0f},
        {"cubic, (t - 3)(t - 2)(t - 1): the largest root", -1, -6.0f, 11.0f, -6.0f, 3.0f},
        {"cubic, (t - 0.5)³: the cube root is 0", -1, -1.5f, 0.75f, -0.125f, 0.5f},
        {"cubic, t³: the cube root is 0 at t = 0", -1, 0.0f, 0.0f, 0.0f, 0.0f},
        {"quadratic, a = 0: -c / b", -2, 0.0f, 2.0f, -1.5f, 0.75f},
        {"quadratic, a = 0 and b = 0: the hull triangle itself", -2, 0.0f, 0.0f, 5.0f, 0.0f},
        {"quadratic, (t - 1.25)²", -7, 1.0f, -2.5f, 1.5625f, 1.25f},
        {"quadratic without a real root: the hull triangle", -2, 1.0f, 0.0f, 1.0f, 0.0f},
    };
    const float beta[3] = {0.6f, 0.15f, 0.25f};
    for (const Case& c : cases)
    {
        LightProbeFixture fixture = m_Fixture;
        Tetrahedron& outer = fixture.tetrahedra[4];
        outer.indices[3] = c.kind;
        const float coefficients[3] = {c.a, c.b, c.c};
        for (int row = 0; row < 3; ++row)
            lightprobefixture::SetRow(outer.matrix, row, Vector3f(0, 0, 0), coefficients[row]);
        LightProbes* probes = Make(fixture);
        float w[4];
        probes->GetOuterCellBarycentric(4, OnExtrudedTriangle(4, beta, c.t), w);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], beta[i], 1e-4f) << c.what;
        EXPECT_EQ(w[3], 0.0f) << c.what;
    }
}

TEST_F(LightProbesTest, ARenderersCachedCellStartsTheWalkAndPastTheTableItStartsAtCellZero)
{
    LightProbes* probes = Make(m_Fixture);
    MeshRenderer* box = MakeBox("Object", Vector3f(0, 0, 0));
    const float beta[3] = {0.3f, 0.3f, 0.4f};
    const Vector3f beyond = OnExtrudedTriangle(2, beta, 0.5f);
    float sh[kSH];
    float w[4];
    // A cell left by another level's larger table: the walk starts at 0 and stores its end.
    box->SetLastLightProbeTetIndex(40);
    int cell = -1;
    probes->GetInterpolatedProbe(beyond, box, sh, cell, w);
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(box->GetLastLightProbeTetIndex(), 2);
    ExpectNear(sh, Expected(2, w, 3), 1e-2f);
    // A hint inside the table is taken as it is, whatever the renderer holds.
    box->SetLastLightProbeTetIndex(-1);
    cell = 0;
    probes->GetInterpolatedProbe(Vector3f(0, 0, 0), box, sh, cell, w);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(box->GetLastLightProbeTetIndex(), 0);
}

TEST_F(LightProbesTest, WalksThatCannotSettleEndCleanly)
{
    // Neighbours outside the table end the walk with no cell and no coefficients; a cycle
    // between two outer cells bounces and stops; a walk longer than the table keeps its last cell.
    LightProbeFixture open = m_Fixture;
    for (int i = 0; i < 4; ++i)
        open.tetrahedra[0].neighbors[i] = 99;
    LightProbes* leaking = Make(open);
    float sh[kSH];
    float w[4];
    int cell = 0;
    leaking->GetInterpolatedProbe(OnExtrudedTriangle(4, std::vector<float>{0.3f, 0.3f, 0.4f}.data(), 1.0f), nullptr,
                                  sh, cell, w);
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(std::vector<float>(sh, sh + kSH), std::vector<float>(kSH, 0.0f));

    LightProbeFixture bouncing = m_Fixture;
    bouncing.tetrahedra[1].neighbors[3] = 2;
    bouncing.tetrahedra[2].neighbors[3] = 1;
    LightProbes* cycle = Make(bouncing);
    cell = 1;
    cycle->FindTetrahedron(Vector3f(0, 0, 0), cell, w);
    EXPECT_EQ(cell, 1) << "the walk 1, 2, 1 stops where it began";
    EXPECT_EQ(w[3], -1.0f);
}

TEST_F(LightProbesTest, WithoutCellsTheLookupGivesZerosAndCellMinusOne)
{
    LightProbeFixture noCells = m_Fixture;
    noCells.tetrahedra.clear();
    LightProbes* probes = Make(noCells);
    float sh[kSH];
    std::fill(sh, sh + kSH, 7.0f);
    float w[4] = {5, 5, 5, 5};
    int cell = 3;
    probes->GetInterpolatedProbe(Vector3f(0, 0, 0), nullptr, sh, cell, w);
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(std::vector<float>(w, w + 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(std::vector<float>(sh, sh + kSH), std::vector<float>(kSH, 0.0f));
    Lightmaps().SetLightProbesID(probes->GetInstanceID());
    EXPECT_EQ(GetLightProbes(), probes);
    EXPECT_EQ(GetUsableLightProbes(), nullptr);
}

// What a file holds is checked as it is read: a probe index past the probes, a negative one in
// the first three corners, or a per-probe array shorter than the positions drops the cells with
// an error naming the asset; neighbours are left to the walk.
TEST_F(LightProbesTest, DamagedProbesReadFromAFileKeepNoCells)
{
    struct Case
    {
        const char* what;
        void (*damage)(LightProbeFixture&);
        bool usable;
    };
    const Case cases[] = {
        {"whole", [](LightProbeFixture&) {}, true},
        {"an inner index past the probes", [](LightProbeFixture& f) { f.tetrahedra[0].indices[3] = 4; }, false},
        {"an outer index past the probes", [](LightProbeFixture& f) { f.tetrahedra[2].indices[1] = 1000000; }, false},
        {"a negative corner", [](LightProbeFixture& f) { f.tetrahedra[3].indices[0] = -1; }, false},
        {"short coefficients", [](LightProbeFixture& f) { f.coefficients.pop_back(); }, false},
        {"short hull rays", [](LightProbeFixture& f) { f.hullRays.resize_uninitialized(2); }, false},
        {"neighbours past the table", [](LightProbeFixture& f) { f.tetrahedra[1].neighbors[0] = 77; }, true},
    };
    for (const Case& c : cases)
    {
        LightProbeFixture fixture = MakeTetrahedronProbes();
        c.damage(fixture);
        LogRecorder log;
        bool exact = false;
        auto* probes = dynamic_pptr_cast<LightProbes>(
            ReadStoredObject(kClassLightProbes, StoredLightProbes("Baked", fixture), &exact));
        ASSERT_NE(probes, nullptr) << c.what;
        EXPECT_TRUE(exact) << c.what;
        EXPECT_EQ(probes->GetPositions().size(), 4u) << c.what;
        EXPECT_EQ(probes->GetTetrahedraCount(), c.usable ? 5 : 0) << c.what;
        EXPECT_EQ(log.CountContaining("Light probes 'Baked' are damaged"), c.usable ? 0 : 1) << c.what << log.Texts();
        if (c.usable)
        {
            // The read asset gives what the one made in memory gives.
            float sh[kSH], w[4];
            int cell = -1;
            probes->GetInterpolatedProbe(m_Fixture.positions[2], nullptr, sh, cell, w);
            EXPECT_NEAR(sh[5], m_Fixture.coefficients[2].sh[5], 1e-3f) << c.what;
        }
        DeleteObject(probes);
    }
}

TEST_F(LightProbesTest, TheStoredFormNamesItsFieldsAsFilesDo)
{
    LightProbes* probes = Make(m_Fixture);
    TypeTree tree;
    BuildTypeTreeOfObject(*probes, tree, 0);
    // Flags the field must carry, and flags it must not (children take their parents' flags).
    struct Field
    {
        const char* path;
        const char* type;
        uint32_t present;
        uint32_t absent;
    };
    const Field fields[] = {
        {"bakedPositions", "vector", 0x1, 0x200000},
        {"bakedPositions.Array.data", "Vector3f", 0x200000, 0},
        {"bakedCoefficients", "vector", 0, 0x200001},
        {"bakedCoefficients.Array.data", "LightmapData", 0, 0x200001},
        {"bakedCoefficients.Array.data.sh[26]", "float", 0, 0x200001},
        {"tetrahedra", "vector", 0x1, 0x200000},
        {"tetrahedra.Array.data", "Tetrahedron", 0, 0x200000},
        {"tetrahedra.Array.data.neighbors[3]", "int", 0, 0x200000},
        {"tetrahedra.Array.data.matrix", "Matrix3x4f", 0, 0x200000},
        {"tetrahedra.Array.data.matrix.e23", "float", 0, 0x200000},
        {"hullRays", "vector", 0x1, 0x200000},
        {"hullRays.Array.data", "Vector3f", 0x200000, 0},
    };
    for (const Field& field : fields)
    {
        const TypeTree* node = TypeTreeFindFieldByPath(tree, field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(std::string(node->m_Type.c_str()), field.type) << field.path;
        EXPECT_EQ(node->m_MetaFlag & field.present, field.present) << field.path;
        EXPECT_EQ(node->m_MetaFlag & field.absent, 0u) << field.path;
    }
    // The matrix is stored row by row: e01 follows e00.
    const TypeTree* matrix = TypeTreeFindFieldByPath(tree, "tetrahedra.Array.data.matrix");
    std::vector<std::string> names;
    for (const TypeTree& child : matrix->m_Children)
        names.push_back(child.m_Name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21",
                                               "e22", "e23"}));
}

// The forward path adds the interpolated probe to the harmonics of objects that ask for probes,
// and only while the scene's probes have cells.
TEST_F(LightProbesTest, TheForwardHarmonicsTakeTheInterpolatedProbe)
{
    LightProbes* probes = Make(m_Fixture);
    MeshRenderer* box = MakeBox("Object", Vector3f(0.1f, 0.2f, -0.3f));
    VisibleNode node;
    node.renderer = box;
    node.transformInfo = box->GetUpdatedTransformInfo();
    node.renderLoopData = 0;
    node.lodFade = 0.0f;
    ActiveLights lights{kMemTempAlloc};
    lights.Clear();
    dynamic_array<uint8_t> buffer;
    const ColorRGBAf ambient(0.5f, 0.25f, 0.125f, 1.0f);
    const uint32_t none = 0;
    auto harmonics = [&] {
        const size_t offset = ComputeObjectForwardLights(buffer, &none, 0, lights, node, false, false, false, 4,
                                                         false, ambient);
        const float* sh = reinterpret_cast<const ObjectForwardLights*>(buffer.data() + offset)->sh;
        return std::vector<float>(sh, sh + kSH);
    };
    std::vector<float> ambientOnly(kSH, 0.0f);
    ambientOnly[0] = 0.5f * 3.5449078f;
    ambientOnly[1] = 0.25f * 3.5449078f;
    ambientOnly[2] = 0.125f * 3.5449078f;

    // No probes in the scene, then probes but a renderer that does not ask for them.
    EXPECT_EQ(harmonics(), ambientOnly);
    Lightmaps().SetLightProbesID(probes->GetInstanceID());
    EXPECT_EQ(harmonics(), ambientOnly);
    EXPECT_EQ(box->GetLastLightProbeTetIndex(), -1);

    box->SetUseLightProbes(true);
    float expected[kSH], w[4];
    int cell = -1;
    probes->GetInterpolatedProbe(node.transformInfo.worldAABB.m_Center, nullptr, expected, cell, w);
    const std::vector<float> lit = harmonics();
    for (int j = 0; j < kSH; ++j)
        EXPECT_NEAR(lit[(size_t)j], ambientOnly[(size_t)j] + expected[j], 1e-3f) << j;
    EXPECT_EQ(box->GetLastLightProbeTetIndex(), 0);

    // Probes without cells light nothing.
    LightProbeFixture noCells = m_Fixture;
    noCells.tetrahedra.clear();
    Lightmaps().SetLightProbesID(Make(noCells)->GetInstanceID());
    EXPECT_EQ(harmonics(), ambientOnly);
}
