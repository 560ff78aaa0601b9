// Renderers' material slots, bounds and sorting as scripts see them: shared materials stored
// into slots without copying, the renderer's own copies read once and kept, world bounds that
// fall back to the mesh, and the sorting order kept in 16 bits.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

using Ormel::Material;

namespace effecttest
{
namespace
{
// Pairs each native object with the script object that stands for it, so a test can change one
// side and check the result on the other.
class RendererScriptTest : public EffectComponentTest
{
protected:
    // The tests compare the returned pointers directly, which relies on one native material giving
    // the same script object each time it is asked for.
    OrmelEngine::Material* MakeMaterial(const char* name)
    {
        return Twin<OrmelEngine::Material>(MakeAsset<Material>(kClassMaterial, name));
    }
    // A trail renderer with count empty slots.
    std::pair<TrailRenderer*, OrmelEngine::Renderer*> MakeRenderer(int count)
    {
        auto* native = Native<TrailRenderer>(Make(kClassTrailRenderer));
        native->SetMaterialCount(count);
        // Both sides of the same component are returned: slots and sorting bits are checked on the
        // native one, the script calls go through the other.
        return {native, Twin<OrmelEngine::Renderer>(native)};
    }
    // The script array's elements.
    static std::vector<OrmelEngine::Material*> Elements(brevix::Array<OrmelEngine::Material*>* array)
    {
        // Copied into a vector so that EXPECT_EQ compares the elements one by one; comparing two
        // script arrays would only compare their addresses.
        return std::vector<OrmelEngine::Material*>(array->begin(), array->end());
    }
};
} // namespace

TEST_F(RendererScriptTest, SharedMaterialsGoIntoSlotsAsTheyAre)
{
    OrmelEngine::Material* red = MakeMaterial("Red");
    OrmelEngine::Material* blue = MakeMaterial("Blue");

    auto [bare, renderer] = MakeRenderer(0);
    // With no slots the single getter gives null, while the list getter still gives an array, of
    // length 0, and not null.
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->get_sharedMaterials()->Count(), 0);
    // Setting the single material on a renderer without slots makes the first slot, so the count
    // goes from 0 to 1.
    renderer->set_sharedMaterial(red);
    ASSERT_EQ(bare->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->get_sharedMaterial(), red);

    // Only the first of three is replaced, by either setter.
    auto [three, tripled] = MakeRenderer(3);
    // Slots 1 and 2 are filled natively by instance ID and slot 0 is left empty, so {red, blue,
    // blue} can only come from a write to slot 0.
    three->SetMaterialAt(blue->GetInstanceID(), 1);
    three->SetMaterialAt(blue->GetInstanceID(), 2);
    // The setter named for the renderer's own material stores the given object too: the very
    // pointer red comes back, not a copy.
    tripled->set_material(red);
    EXPECT_EQ(Elements(tripled->get_sharedMaterials()), (std::vector<OrmelEngine::Material*>{red, blue, blue}));
    // Null empties slot 0 but does not remove it, so the count stays 3.
    tripled->set_material(nullptr);
    EXPECT_EQ(three->GetMaterialCount(), 3);
    EXPECT_EQ(tripled->get_sharedMaterial(), nullptr);

    // The list takes the array's length; an element that is gone is stored as none.
    auto [four, quadrupled] = MakeRenderer(4);
    // The new array holds two null elements. Its length alone cuts the slots from 4 to 2.
    quadrupled->set_sharedMaterials(brevix::NewArray<OrmelEngine::Material*>(2));
    EXPECT_EQ(four->GetMaterialCount(), 2);
    OrmelEngine::Material* gone = MakeMaterial("Gone");
    brevix::Array<OrmelEngine::Material*>* array = brevix::NewArray<OrmelEngine::Material*>(2);
    (*array)[0] = blue;
    (*array)[1] = gone;
    // Destroyed only after it was put into the array, so the element is still a non-null script
    // pointer while its native object is gone. A plain null test on the element would not catch
    // this case.
    OrmelEngine::Object::DestroyImmediate(gone);
    quadrupled->set_sharedMaterials(array);
    EXPECT_EQ(four->GetMaterialAt(0), blue->GetInstanceID());
    // Instance ID 0 is what an empty slot holds, and the script getter turns it back into null.
    EXPECT_EQ(four->GetMaterialAt(1), 0);
    EXPECT_EQ(Elements(quadrupled->get_sharedMaterials()), (std::vector<OrmelEngine::Material*>{blue, nullptr}));
    quadrupled->set_sharedMaterials(brevix::NewArray<OrmelEngine::Material*>(0));
    EXPECT_EQ(four->GetMaterialCount(), 0);
    EXPECT_EQ(quadrupled->get_sharedMaterial(), nullptr);
    // A null array is accepted like an empty one: the call returns normally and the list stays at
    // no slots.
    quadrupled->set_sharedMaterials(nullptr);
    EXPECT_EQ(four->GetMaterialCount(), 0);
}

TEST_F(RendererScriptTest, TheRenderersOwnCopiesAreMadeOnceAndThenAreItsSharedMaterials)
{
    OrmelEngine::Material* red = MakeMaterial("Red");
    OrmelEngine::Material* blue = MakeMaterial("Blue");
    auto [native, renderer] = MakeRenderer(2);
    native->SetMaterialAt(red->GetInstanceID(), 0);
    native->SetMaterialAt(blue->GetInstanceID(), 1);

    // The first read copies red and puts the copy into slot 0. The checks that follow depend on
    // this order, since from here on the slot no longer holds red.
    OrmelEngine::Material* own = renderer->get_material();
    ASSERT_NE(own, nullptr);
    // The getter made this object, not a helper of the fixture, so the test itself enters its ID
    // in m_Made.
    m_Made.push_back(own->GetInstanceID());
    EXPECT_NE(own, red);
    EXPECT_EQ(renderer->get_material(), own);
    EXPECT_EQ(brevix::ToUtf8(own->get_name()), "Red (Instance)");
    // The shared getter reads the same slot, so it now gives the copy and no longer red.
    EXPECT_EQ(renderer->get_sharedMaterial(), own);

    // Reading the whole list copies just the slots that still hold a shared material. Slot 0
    // already has its own, so blue's copy in slot 1 is the one new object, and the only one
    // entered in m_Made below.
    std::vector<OrmelEngine::Material*> copies = Elements(renderer->get_materials());
    ASSERT_EQ(copies.size(), 2u);
    m_Made.push_back(copies[1]->GetInstanceID());
    EXPECT_EQ(copies[0], own) << "already the renderer's: not copied again";
    EXPECT_EQ(brevix::ToUtf8(copies[1]->get_name()), "Blue (Instance)");
    // Compared by element: a second read has to find both copies in their slots and make no third
    // or fourth.
    EXPECT_EQ(Elements(renderer->get_materials()), copies);
    EXPECT_EQ(Elements(renderer->get_sharedMaterials()), copies);
}

TEST_F(RendererScriptTest, SortingOrderKeepsItsLow16BitsAndTheDefaultLayerIsZero)
{
    auto [native, renderer] = MakeRenderer(1);
    EXPECT_EQ(renderer->get_sortingLayerID(), 0);
    // Each pair is the value set and the value read back as a signed 16-bit number: 70000 - 65536
    // = 4464, 40000 - 65536 = -25536 and 65536 - 65536 = 0. The two ends of the range, -32768 and
    // 32767, and -1 come back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{70000, 4464}, {40000, -25536}, {-32768, -32768},
                                                 {32767, 32767},   {-1, -1},        {65536, 0}};
    for (auto [set, read] : cases)
    {
        renderer->set_sortingOrder(set);
        EXPECT_EQ(renderer->get_sortingOrder(), read) << set;
        // The order fills the upper half of the sorting word as a bare bit pattern. The cast
        // through uint16_t turns -1 into 65535; a direct cast to uint32_t would give 4294967295
        // and never match the shifted word.
        EXPECT_EQ(native->GetSortingWord() >> 16, (uint32_t)(uint16_t)read) << "the sort key follows";
    }
}

TEST_F(RendererScriptTest, BoundsComeFromTheRendererOrElseTheMeshAndAreZeroWithoutEither)
{
    Ormel::GameObject* gameObject = Make(kClassMeshFilter);
    // Added to the game object that has the mesh filter, because the fallback takes its mesh from
    // there.
    auto* meshRenderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*gameObject, kClassMeshRenderer, nullptr));
    Mesh* mesh = CreateMeshObject(kAfterLoadInstantiate, kMemGeometry);
    m_Made.push_back(mesh->GetInstanceID());
    // Two opposite corners around the origin give a centre of 0 and extents of (1, 2, 1). Moving
    // the object by 5 along x then shifts the centre to (5, 0, 0) and leaves the extents alone.
    const Vector3f corners[] = {{-1, -2, -1}, {1, 2, 1}};
    mesh->SetVertices(corners, 2);
    Native<MeshFilter>(gameObject)->SetSharedMesh(mesh->GetInstanceID());
    gameObject->GetTransform()->SetWorldPosition(Vector3f(5, 0, 0));
    auto* renderer = Twin<OrmelEngine::Renderer>(meshRenderer);

    // Both passes expect the same numbers: enabled, the box is the renderer's; disabled, it is
    // worked out from the mesh and has to take in the object's position as well.
    for (bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled ? "the renderer's" : "the mesh's");
        meshRenderer->SetEnabled(enabled);
        OrmelEngine::Bounds bounds = renderer->get_bounds();
        EXPECT_FLOAT_EQ(bounds.m_Center.x, 5.0f);
        EXPECT_FLOAT_EQ(bounds.m_Center.y, 0.0f);
        EXPECT_FLOAT_EQ(bounds.m_Extents.x, 1.0f);
        EXPECT_FLOAT_EQ(bounds.m_Extents.y, 2.0f);
    }

    auto [trail, alone] = MakeRenderer(0);
    trail->SetEnabled(false);
    // The object is moved away from the origin so that a centre of zero shows that there are no
    // bounds at all, and not a box of no size at the object's position.
    trail->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(3, 3, 3));
    OrmelEngine::Bounds none = alone->get_bounds();
    EXPECT_EQ(none.m_Center.x, 0.0f);
    EXPECT_EQ(none.m_Center.y, 0.0f);
    EXPECT_EQ(none.m_Extents.x, 0.0f);
    EXPECT_EQ(none.m_Extents.z, 0.0f);
}
} // namespace effecttest
