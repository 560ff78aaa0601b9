// The tyre track's strip as points are appended and its end once released; the player's
// shadows and the followers: the shadow that rides under the kart, the one laid on
// the ground while seen (hidden over a hole), the object kept ahead at its own height and the
// one kept on the ground under the player's kart.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/SkidMarks.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
bool Near(Vector3f a, Vector3f b, float tolerance)
{
    return Magnitude(a - b) <= tolerance;
}

class GroundDecalTest : public RaceTest
{
};
} // namespace

TEST_F(GroundDecalTest, ATyreTrackGrowsByAPairOfVerticesAPointAndGoesOnceReleasedOldAndUnseen)
{
    Ormel::GameObject* object = Make("Track", Vector3f(0, 0, 0), {kClassMeshFilter, kClassMeshRenderer});
    auto* track = AddScript<TireTrack>(object);
    EXPECT_EQ(track->scale, 0.5f);
    OrmelEngine::Mesh* mesh = track->mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(track->filter->get_mesh(), mesh);

    // A drive along +z over flat ground, fading out: the side is across the travel.
    const OrmelEngine::Vector3 up{0, 1, 0}, ahead{0, 0, 1};
    const float alphas[] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        track->AddPoint(OrmelEngine::Vector3{2, 0.1f, 3.0f * (float)i}, up, ahead, alphas[i]);
        if (i == 0)
        {
            EXPECT_EQ(mesh->get_vertexCount(), 2);
            EXPECT_EQ(mesh->get_triangles()->Count(), 0) << "no triangle from one pair";
        }
    }
    EXPECT_EQ(track->meshSize, 3);
    brevix::Array<OrmelEngine::Vector3>* vertices = mesh->get_vertices();
    brevix::Array<OrmelEngine::Vector2>* uvs = mesh->get_uv();
    brevix::Array<OrmelEngine::Color>* colors = mesh->get_colors();
    ASSERT_EQ(vertices->Count(), 6);
    ASSERT_EQ(uvs->Count(), 6);
    ASSERT_EQ(colors->Count(), 6);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        OrmelEngine::Vector3 left = (*vertices)[2 * i], right = (*vertices)[2 * i + 1];
        EXPECT_TRUE(Near(Vector3f(left.x, left.y, left.z), Vector3f(1.5f, 0.1f, 3.0f * (float)i), 1e-5f));
        EXPECT_TRUE(Near(Vector3f(right.x, right.y, right.z), Vector3f(2.5f, 0.1f, 3.0f * (float)i), 1e-5f));
        EXPECT_FLOAT_EQ((*uvs)[2 * i].x, 0.0f);
        EXPECT_FLOAT_EQ((*uvs)[2 * i + 1].x, 1.0f);
        EXPECT_FLOAT_EQ((*uvs)[2 * i].y, 0.1f * (float)i);
        EXPECT_FLOAT_EQ((*uvs)[2 * i + 1].y, 0.1f * (float)i);
        // Colours are kept in bytes.
        EXPECT_NEAR((*colors)[2 * i].a, alphas[i], 1.0f / 255.0f);
        EXPECT_NEAR((*colors)[2 * i + 1].a, alphas[i], 1.0f / 255.0f);
        EXPECT_EQ((*colors)[2 * i].r, 1.0f);
    }
    brevix::Array<int32_t>* triangles = mesh->get_triangles();
    const std::vector<int32_t> expected = {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
    EXPECT_EQ(std::vector<int32_t>(triangles->begin(), triangles->end()), expected);

    // Released: it stays while seen, and goes at the first unseen frame after 5 s.
    auto* renderer = Native<MeshRenderer>(object);
    renderer->SetVisibleInScene(true);
    track->Release();
    EXPECT_TRUE(track->isFree);
    int id = object->GetInstanceID();
    RunFor(5.5);
    EXPECT_NE(FindObjectByInstanceID(id), nullptr) << "seen";
    renderer->SetVisibleInScene(false);
    RunFrame(0.02);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

TEST_F(GroundDecalTest, TheBlobShadowRidesAtThePlayersKart)
{
    Car* player = MakeMarker("Player", Vector3f(5, 1, 5));
    GM::mainCar = player;
    Ormel::GameObject* shadow = Make("Shadow", Vector3f(0, 0, 0));
    AddScript<BlobShadow>(shadow);
    RunFrame(0.02);
    Transform* transform = shadow->GetTransform();
    EXPECT_EQ(transform->GetParent(), static_cast<Transform*>(PPtrToObject(player->get_transform()->GetInstanceID())));
    EXPECT_TRUE(Near(transform->GetLocalPosition(), Vector3f(0, 0, 0), 1e-5f));
}

TEST_F(GroundDecalTest, TheSimpleShadowLiesOnTheGroundWhileSeenAndHidesOverAHole)
{
    MakeGround("RA", Vector3f(0, 0, 0), Vector3f(20, 1, 20));
    Ormel::GameObject* kart = Make("Kart", Vector3f(2, 1.5f, 3));
    kart->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    // Any renderer serves as the shadow's.
    Ormel::GameObject* shadow = Make("Shadow", Vector3f(0, 5, 0), {kClassTrailRenderer});
    auto* component = AddScript<BlobShadowSimple>(shadow);
    component->car = Twin<OrmelEngine::Transform>(kart->GetTransform());
    auto* renderer = Native<TrailRenderer>(shadow);
    RunFrame(0.02);
    EXPECT_FALSE(component->get_enabled()) << "runs only while seen";
    Twin<OrmelEngine::GameObject>(shadow)->SendMessage(Text("OnBecameVisible"));
    EXPECT_TRUE(component->get_enabled());
    renderer->SetEnabled(false);
    RunFrame(0.02);
    Transform* transform = shadow->GetTransform();
    EXPECT_TRUE(Near(transform->GetWorldPosition(), Vector3f(2, 0.05f, 3), 1e-3f));
    EXPECT_TRUE(renderer->IsEnabled());
    // Lying flat, facing up (a quad's face looks along its -z), its length along the kart.
    EXPECT_TRUE(Near(transform->TransformDirection(Vector3f(0, 0, -1)), Vector3f(0, 1, 0), 1e-3f));
    EXPECT_TRUE(Near(transform->TransformDirection(Vector3f(0, 1, 0)), Vector3f(1, 0, 0), 1e-3f));

    // Over a hole the renderer goes off.
    kart->GetTransform()->SetWorldPosition(Vector3f(50, 1.5f, 3));
    RunFrame(0.02);
    EXPECT_FALSE(renderer->IsEnabled());
    Twin<OrmelEngine::GameObject>(shadow)->SendMessage(Text("OnBecameInvisible"));
    EXPECT_FALSE(component->get_enabled());
}

TEST_F(GroundDecalTest, FollowersKeepAheadAtTheirHeightOrOnTheGroundUnderThePlayer)
{
    MakeGround("RA", Vector3f(0, 0, 0), Vector3f(40, 1, 40));
    Ormel::GameObject* target = Make("Target", Vector3f(1, 8, 2));
    target->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    Ormel::GameObject* ahead = Make("Ahead", Vector3f(0, 3, 0));
    AddScript<FollowObject>(ahead)->target = Twin<OrmelEngine::Transform>(target->GetTransform());
    Ormel::GameObject* below = Make("Below", Vector3f(0, 3, 0));
    AddScript<FollowObjectOnGround>(below);
    RunFrame(0.02);
    EXPECT_TRUE(Near(ahead->GetTransform()->GetWorldPosition(), Vector3f(6, 3, 2), 1e-3f));
    EXPECT_TRUE(Near(below->GetTransform()->GetWorldPosition(), Vector3f(0, 3, 0), 1e-5f)) << "no player: stays";

    GM::mainCar = MakeMarker("Player", Vector3f(4, 2, -5));
    RunFrame(0.02);
    EXPECT_TRUE(Near(below->GetTransform()->GetWorldPosition(), Vector3f(4, 0.01f, -5), 1e-3f));
    GM::mainCar->get_transform()->set_position(OrmelEngine::Vector3{90, 2, 0});
    RunFrame(0.02);
    EXPECT_TRUE(Near(below->GetTransform()->GetWorldPosition(), Vector3f(4, 0.01f, -5), 1e-3f)) << "no ground";
}
} // namespace racetest
