// A character controller's hits as a script receives them: an OrmelEngine.ControllerColliderHit
// naming the controller's and the touched collider's script objects, with the point, normal,
// direction and length of the touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "scriptapi/Physics/ControllerColliderHit.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/Physics/PhysicsScriptTestSupport.h"
#include "support/TestMain.h"

namespace controllertest
{
// The values of one hit, copied out while the handler runs, so that the test can check them after
// Move has returned without holding on to the hit object.
struct HeardHit
{
    OrmelEngine::Collider* controller = nullptr;
    OrmelEngine::Collider* collider = nullptr;
    OrmelEngine::Vector3 point{};
    OrmelEngine::Vector3 normal{};
    OrmelEngine::Vector3 direction{};
    float length = 0.0f;
};

// Shared by every probe in the process, so a test has to clear it before it counts hits.
std::vector<HeardHit>& Heard()
{
    static std::vector<HeardHit> heard;
    return heard;
}

struct HitProbe : OrmelEngine::BrevixBehaviour
{
    void OnControllerColliderHit(OrmelEngine::ControllerColliderHit* hit)
    {
        Heard().push_back(HeardHit{hit->get_controller(), hit->get_collider(), hit->get_point(), hit->get_normal(),
                                   hit->get_moveDirection(), hit->get_moveLength()});
    }
    BREVIX_CLASS(HitProbe)
};

BREVIX_DEFINE_CLASS(HitProbe, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "PhysicsTests", "HitProbe",
                    brevix::kTypePublic)
{
    // Registered as private, yet the engine still delivers the message: the handler is found by
    // its name and needs no public access.
    d.AddMethod<&HitProbe::OnControllerColliderHit>("OnControllerColliderHit", brevix::kMethodPrivate, {"hit"});
}

namespace
{
// The run-time script asset that adding the probe made goes before the engine shuts down.
class RuntimeScripts : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // Null when no test of this run added the probe, and then there is nothing to delete.
        if (BrevixScript* script = FindRuntimeScript(HitProbe::StaticClass()))
            DeleteObject(script);
    }
};
ORMEL_TEST_ENVIRONMENT(new RuntimeScripts);
} // namespace

TEST_F(PhysicsWorldTest, AScriptHearsEachTouchAsAControllerColliderHit)
{
    Heard().clear();
    Ormel::GameObject* wall = Make("Wall", Vector3f(3, 5, 0), {kClassBoxCollider});
    // One unit wide around x = 3, so the face towards the walker lies at 3 - 0.5 = 2.5, the x of
    // the touch expected below.
    Get<BoxCollider>(wall)->SetSize(Vector3f(1, 10, 10));
    Ormel::GameObject* walker = Make("Walker", Vector3f(0, 5, 0), {kClassCharacterController});
    auto* controller = Get<CharacterController>(walker);
    ASSERT_NE(controller->GetController(), nullptr);
    // Three units from x = 0 would carry the walker past the face at 2.5, so this move ends
    // against the wall and the next one starts there.
    controller->Move(Vector3f(3, 0, 0));
    EXPECT_TRUE(Heard().empty()) << "no script handles it yet";

    // Added only after the first move, so the same controller is seen both without and with a
    // script that handles the message.
    CreateAndAddComponent(*walker, kClassBrevixBehaviour, HitProbe::StaticClass(), nullptr);
    controller->Move(Vector3f(1, 0, 0));
    ASSERT_EQ(Heard().size(), 1u);
    const HeardHit& hit = Heard()[0];
    EXPECT_EQ(hit.controller, Twin<OrmelEngine::Collider>(controller));
    EXPECT_EQ(hit.collider, Twin<OrmelEngine::Collider>(Get<BoxCollider>(wall)));
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    // The normal points from the wall back to the walker, against the direction of the move.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.direction.x, 1.0f, 1e-5f);
    // This is the length that was asked for, 1, and not the distance covered: the walker already
    // stood at the wall.
    EXPECT_NEAR(hit.length, 1.0f, 1e-5f);
}
} // namespace controllertest
