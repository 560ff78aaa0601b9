// The base renderer: its defaults and the operations' base answers on a renderer of the test's
// own, the lightmap index, the world bounds of a renderer component after its transform moved,
// the hash of a renderer's own property values, and the renderers without a component that
// draw a mesh until it goes away.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
// Counts its transform updates; its world bounds are its local bounds moved by offset.
class CountingRenderer : public BaseRenderer
{
public:
    CountingRenderer() : BaseRenderer(kRendererLine) {}
    void Render(int, const VertexChannelMap&) override {}
    // Called by the base when world bounds are read while dirty; the counter lets a test tell a
    // fresh computation from a cached answer.
    void UpdateTransformInfo() override
    {
        ++updates;
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        m_TransformInfo.worldAABB = AABB(offset, Vector3f(1, 1, 1));
    }
    int GetLayer() const override { return 3; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Ormel::Material> GetMaterial(int) const override { return PPtr<Ormel::Material>(); }
    // The offset alone changes nothing the base can see; without the dirty mark the next read
    // would return the cached box.
    void Move(const Vector3f& to)
    {
        offset = to;
        SetTransformInfoDirty();
    }

    int updates = 0;
    Vector3f offset = Vector3f(0, 0, 0);
};

TEST(BaseRenderer, DefaultsAndTheBaseAnswers)
{
    CountingRenderer renderer;
    EXPECT_EQ(renderer.GetRendererType(), kRendererLine);
    const Vector4f& st = renderer.GetLightmapST();
    EXPECT_TRUE(st.x == 1 && st.y == 1 && st.z == 0 && st.w == 0);
    // 255 is the stored form of "no lightmap", as the cases in the next test show.
    EXPECT_EQ(renderer.GetLightmapIndex(), 255);
    EXPECT_TRUE(renderer.GetCastShadows());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_FALSE(renderer.GetForwardMark());
    EXPECT_EQ(renderer.GetSortingWord(), 0u);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(renderer.GetSortingFudge(), 0.0f);
    // The base maps a subset index to itself.
    EXPECT_EQ(renderer.GetSubsetIndex(7), 7);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
    EXPECT_EQ(renderer.GetBatchingMeshID(), 0);
    EXPECT_EQ(renderer.GetDistanceSortOrder(), 0);
    EXPECT_EQ(renderer.GetRendererComponent(), nullptr);
    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(renderer.IsVisibleInScene());

    // Both dirty flags start set: the first read updates, the next does not, a move does.
    AABB bounds;
    EXPECT_TRUE(renderer.IsTransformInfoOutOfDate());
    renderer.GetWorldAABB(bounds);
    renderer.GetWorldAABB(bounds);
    // Two reads but one update: the second was answered from the cached box.
    EXPECT_EQ(renderer.updates, 1);
    renderer.Move(Vector3f(4, 5, 6));
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(renderer.updates, 2);
    ExpectBox(bounds, Vector3f(4, 5, 6), Vector3f(1, 1, 1));
}

TEST(BaseRenderer, LightmapIndex)
{
    // The index is kept as 0 to 255. Up to 253 the renderer counts as lightmapped; 254 is an index
    // but not lightmapped; 255 means none and reads as -1 through the int getter. Setting -1
    // clears it silently, while 300 and -2 also end as 255 but log an error.
    struct Case
    {
        int set;
        int stored;
        int asInt;
        bool error, lightmapped, hasIndex;
    } cases[] = {
        {0, 0, 0, false, true, true},
        {253, 253, 253, false, true, true},
        {254, 254, 254, false, false, true},
        {255, 255, -1, false, false, false},
        {-1, 255, -1, false, false, false},
        {300, 255, -1, true, false, false},
        {-2, 255, -1, true, false, false},
    };
    LogRecorder log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        CountingRenderer renderer;
        // A new renderer already holds 255, so another index is set first; a rejected value that
        // left the old index in place would then show up as 17.
        renderer.SetLightmapIndex(17);
        // Drops whatever the first call logged, so that the count below belongs to the tested
        // value.
        log.Clear();
        renderer.SetLightmapIndex(c.set);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored);
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.asInt);
        EXPECT_EQ(renderer.IsLightmappedForRendering(), c.lightmapped);
        EXPECT_EQ(renderer.HasLightmapIndex(), c.hasIndex);
        if (c.error)
        {
            ASSERT_EQ(log.Count(), 1u);
            EXPECT_EQ(log.GetMessages()[0].text, "Lightmap index must be less than 256");
            // Masked because the mode may carry other bits beside the error bit.
            EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, kLogModeError);
        }
        else
            EXPECT_TRUE(log.Empty()) << log.Texts();
    }
}

TEST(BaseRenderer, TheHashIsOfTheValuesAlone)
{
    // The two arrays differ in the last value alone.
    const float colour[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    const float other[4] = {0.25f, 0.5f, 1.0f, 0.5f};
    CountingRenderer none, tint, glow, dimmer;
    // With no property block at all the hash is 0, and an empty block must give the same.
    none.ComputeCustomPropertiesHash();
    EXPECT_EQ(none.GetCustomPropertiesHash(), 0u);
    // Made but holding nothing: still no values.
    none.GetOrCreateCustomProperties();
    none.ComputeCustomPropertiesHash();
    EXPECT_EQ(none.GetCustomPropertiesHash(), 0u);

    // The last three arguments multiply to the number of floats: 1 * 4 * 1 = 4 for tint, then 1 *
    // 1 * 2 = 2 and 1 * 2 * 1 = 2 for glow. Both blocks so hold the same four floats, under
    // different names and in different shapes.
    tint.GetOrCreateCustomProperties().AddProperty(10, colour, 1, 4, 1);
    glow.GetOrCreateCustomProperties().AddProperty(11, colour, 1, 1, 2);
    glow.GetOrCreateCustomProperties().AddProperty(12, colour + 2, 1, 2, 1);
    dimmer.GetOrCreateCustomProperties().AddProperty(10, other, 1, 4, 1);
    // Hashed only after the last property was added, so that each hash covers the whole block.
    for (CountingRenderer* renderer : {&tint, &glow, &dimmer})
        renderer->ComputeCustomPropertiesHash();
    // The hash runs over the 16 bytes of values and nothing else, hence glow must match tint
    // although its names are 11 and 12 instead of 10.
    EXPECT_EQ(tint.GetCustomPropertiesHash(), MurmurHash2A(colour, sizeof(colour), 0x9747b28c));
    EXPECT_EQ(glow.GetCustomPropertiesHash(), tint.GetCustomPropertiesHash());
    EXPECT_NE(dimmer.GetCustomPropertiesHash(), tint.GetCustomPropertiesHash());

    // The block's layout: records in order over one value array; a texture keeps its
    // identifier in its slot.
    PropertyBlock& block = glow.GetOrCreateCustomProperties();
    block.AddTexture(13, 2, 0xDEADBEEF);
    ASSERT_EQ(block.GetRecords().size(), 3u);
    // Offsets count value slots, not bytes: the first record takes slots 0 and 1, the second 2 and
    // 3, and the texture slot 4.
    EXPECT_EQ(block.GetRecords()[1].offset, 2);
    EXPECT_EQ(block.GetRecords()[2].offset, 4);
    EXPECT_EQ(block.GetRecords()[2].textureDimension, 2);
    uint32_t texture;
    // The identifier is stored as raw bits, so it is copied out; a conversion from float would
    // change it.
    std::memcpy(&texture, &block.GetValues()[4], sizeof(texture));
    EXPECT_EQ(texture, 0xDEADBEEFu);
}

class RendererBounds : public MeshTest
{
protected:
    // Overrides the base fixture's clean-up, so it has to call that itself, after the game object
    // is gone. The pointer is still null if a test stopped before creating one.
    void TearDown() override
    {
        if (gameObject != nullptr)
            DestroyObjectHighLevel(gameObject);
        MeshTest::TearDown();
    }
    Ormel::GameObject* gameObject = nullptr;
};

TEST_F(RendererBounds, WorldBoundsAfterTheTransformMoved)
{
    Mesh* mesh = NewMesh();
    mesh->SetBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    gameObject = CreateGameObjectWithComponents("mesh", "MeshFilter", "MeshRenderer", nullptr);
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    // Set on the game object and read back through the renderer, which has no layer of its own set
    // here.
    gameObject->SetLayer(5);
    Renderer* renderer = gameObject->QueryComponent<Renderer>();
    EXPECT_EQ(renderer->GetRendererType(), kRendererMesh);
    EXPECT_EQ(renderer->GetLayer(), 5);
    // Through the base interface, as the render loops hold it: the component itself.
    BaseRenderer* base = renderer;
    EXPECT_EQ(base->GetRendererComponent(), renderer);

    AABB bounds;
    renderer->GetWorldAABB(bounds);
    ExpectBox(bounds, Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    // With no scale on the transform the type is 0.
    EXPECT_EQ(renderer->GetTransformInfo().transformType, 0u);

    Transform* transform = gameObject->GetTransform();
    transform->SetLocalPosition(Vector3f(10, 0, 0));
    transform->SetLocalScale(Vector3f(2, 2, 2));
    // The renderer was not touched: moving the transform alone has to mark its cached data as out
    // of date.
    EXPECT_TRUE(renderer->IsTransformInfoOutOfDate());
    renderer->GetWorldAABB(bounds);
    // The mesh's centre 1 becomes 10 + 2 * 1 = 12 on x, and the extents 1, 2, 3 double.
    ExpectBox(bounds, Vector3f(12, 0, 0), Vector3f(2, 4, 6));
    EXPECT_EQ(renderer->GetTransformInfo().transformType, (TransformType)kUniformScaleTransform);
    // The inverse of the uniform scale 2. The local box below stays as the mesh gave it, without
    // the scale.
    EXPECT_FLOAT_EQ(renderer->GetTransformInfo().invScale, 0.5f);
    ExpectBox(renderer->GetTransformInfo().localAABB, Vector3f(1, 0, 0), Vector3f(1, 2, 3));
}

// A user of a mesh of the test's own, to see what a notice reaches.
class HearingUser : public IntermediateUser
{
public:
    void OnAssetDeleted() override { heard += "deleted "; }
    void OnAssetChanged() override { heard += "changed "; }
    std::string heard;
};

TEST_F(MeshTest, UserListNoticesByKind)
{
    // Kind 1 means changed and 0 deleted; other kinds, negative ones included, reach nobody.
    struct Case
    {
        int kind;
        const char* heard;
    } cases[] = {{1, "changed "}, {0, "deleted "}, {2, ""}, {-1, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        IntermediateUserList empty;
        // An empty list must be accepted for every kind and stay empty.
        SendUserListNotice(empty, c.kind);
        EXPECT_TRUE(empty.IsEmpty());

        IntermediateUserList users;
        HearingUser first, second;
        users.PushBack(first.GetUserNode());
        users.PushBack(second.GetUserNode());
        SendUserListNotice(users, c.kind);
        EXPECT_EQ(first.heard, c.heard);
        EXPECT_EQ(second.heard, c.heard);
        // The users do not unlink themselves, so the test takes them out before the list and its
        // users go out of scope.
        first.GetUserNode().RemoveFromList();
        second.GetUserNode().RemoveFromList();
    }
}

// A user that stays linked after "deleted" must not be left pointing into the freed sprite.
TEST(SpriteUsers, ADestroyedSpriteTellsItsUsersAndLetsThemGo)
{
    Sprite* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    HearingUser first, second;
    sprite->GetIntermediateUsers().PushBack(first.GetUserNode());
    sprite->GetIntermediateUsers().PushBack(second.GetUserNode());
    DeleteObject(sprite);
    for (HearingUser* user : {&first, &second})
    {
        EXPECT_EQ(user->heard, "deleted ");
        // As the user's own override does nothing about its link, the sprite's destruction must
        // have cleared it.
        EXPECT_FALSE(user->GetUserNode().IsInList());
    }
}

TEST_F(MeshTest, AnIntermediateRendererLetsGoOfADeletedMesh)
{
    Mesh* mesh = MeshWithPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Matrix4x4f matrix;
    // The scale differs between axes: the box below moves up by 3 and only its y extent doubles,
    // from 1 to 2.
    Matrix4x4SetTRS(matrix, Vector3f(0, 3, 0), Quaternionf::identity(), Vector3f(1, 2, 1));
    MeshIntermediateRenderer renderer;
    // The material reference is empty, yet the renderer still reports one material.
    renderer.Initialize(matrix, mesh, PPtr<Ormel::Material>(), 4, false, true, 0);
    EXPECT_EQ(renderer.GetRendererType(), kRendererIntermediate);
    EXPECT_EQ(renderer.GetRendererComponent(), nullptr);
    EXPECT_EQ(renderer.GetLayer(), 4);
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_FALSE(renderer.GetCastShadows());
    // Initialising computes the transform data from the matrix at once, so nothing is left to
    // update on the first read.
    EXPECT_FALSE(renderer.IsTransformInfoOutOfDate());
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    ExpectBox(bounds, Vector3f(0, 3, 0), Vector3f(1, 2, 1));
    EXPECT_EQ(renderer.GetTransformInfo().transformType, 2u);

    // Changes concern it not; it draws the mesh until the mesh goes away.
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(5, 5, 5)));
    EXPECT_EQ(renderer.GetMesh(), mesh);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    // Forgets the calls made so far, so that the count below is of this one render.
    device.GetCalls().Clear();
    renderer.Render(renderer.GetSubsetIndex(0), channels);
    EXPECT_EQ(device.GetCalls().Count("VBO::DrawVBO"), 1);

    DeleteMesh(mesh);
    // Deleting the mesh reaches the renderer through its user node: it clears its mesh pointer and
    // leaves the list.
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    EXPECT_FALSE(renderer.GetUserNode().IsInList());
    device.GetCalls().Clear();
    // Rendering without a mesh has to return before it touches the device, hence no calls of any
    // kind.
    renderer.Render(0, channels);
    EXPECT_EQ(device.GetCalls().Size(), 0u);
}
} // namespace
