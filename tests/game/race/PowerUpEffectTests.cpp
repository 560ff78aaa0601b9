// The power-up effects: each kind's descriptor and overlay, how the kinds place themselves,
// the effects that keep or end each other in the kart's two slots, the overlays through
// replacements, effects that run out, and the kart driving under them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/VehicleManager.h"
#include "scriptapi/Core/Transform.h"
#include "tests/game/race/PowerUpTestSupport.h"

using Ormel::Material;

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
// Runs each power-up effect on karts in a stepped scene and checks what it does to the kart, its
// two effect slots and the recorded overlays. Effect stops after initialisation, which is enough
// to read a descriptor or a placement, while Hit goes on to add the effect to the kart, where
// slots, speed and health change. Overlay changes land in the one list that EventRecorder holds,
// so a test clears it before each part that compares whole lists. Time passes only through
// RunFrame and RunFor, and whether an ended effect's object is gone is checked after a frame has
// run.
class PowerUpEffectTest : public PowerUpTest
{
protected:
    // An effect of the kind, made as a ground object makes it and initialised for the kart.
    template <class T>
    T* Effect(Car* car, std::initializer_list<ClassID> components = {})
    {
        // The components must be on the prefab before the call below, because initialisation
        // already uses them: the anchor needs its rigidbody and hinge joint there.
        T* effect = Spawn(Prefab<T>(T::StaticClass()->name, components));
        effect->CallInitPowerUp(car);
        return effect;
    }
    // As a ground object hands it to the kart.
    template <class T>
    T* Hit(Car* car)
    {
        // Meant for kinds that do not add themselves. The coin doubler, the magnet and the shield
        // are in the kart's slot once Effect returns, so this would add them a second time. The
        // anchor does not fit either, since no components are passed on.
        T* effect = Effect<T>(car);
        car->AddPowerUpEffect(effect);
        return effect;
    }
    static Vector3f LocalPosition(OrmelEngine::Component* effect)
    {
        // Relative to the parent, so for an effect without a parent this is its place in the
        // world.
        return NativeObject(effect)->GetTransform()->GetLocalPosition();
    }
};

// Angles go through here as plain numbers, so they must be written in the form the transform
// returns: 270, not -90, though both are the same turn.
void ExpectNear(Vector3f actual, Vector3f expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
} // namespace

TEST_F(PowerUpEffectTest, EachKindDescribesItsEffectAndRaisesItsOverlayOnThePlayersKart)
{
    Kart player = Player();
    RecordOverlays();
    struct Row
    {
        const char* kind;
        // Kept as a function so that the effect is made inside the loop, after the recorder is
        // cleared, and not while the table is built.
        std::function<PowerUpActive*(Car*)> make;
        // The time is in seconds. maxVel is a factor on the kart's speed limit, and 1 leaves it
        // alone: under the bubble's 0.2 a limit of 100 becomes 20.
        float time, maxVel, drift;
        int32_t coins;
        // turbo picks the slot the effect takes, and removable says whether a turbo may end it
        // while it runs in the other slot.
        bool damage, turbo, removable, remover;
        // -1 for none.
        int32_t overlay;
        // Adds itself to the kart.
        bool selfFired;
    };
    const Row rows[] = {
        {"anchor", [&](Car* c) { return Effect<AnchorActive>(c, {kClassRigidbody, kClassHingeJoint}); },
         5, 0.5f, 1, 1, true, false, true, false, -1, false},
        {"boost", [&](Car* c) { return Effect<BoostActive>(c); }, 2, 1, 1, 1, false, true, true, true, -1, false},
        {"bubble", [&](Car* c) { return Effect<BubbleActive>(c); }, 2, 0.2f, 1, 1, true, false, true, false, 8, false},
        {"cloud", [&](Car* c) { return Effect<CloudActive>(c); }, 5, 0.9f, 1, 1, true, false, true, false, 1, false},
        {"coin doubler", [&](Car* c) { return Effect<DoubleActive>(c); }, 10, 1, 1, 2, false, false, false, false, 6,
         true},
        {"ice", [&](Car* c) { return Effect<IceActive>(c); }, 2, 1, 0, 1, true, false, true, false, 2, false},
        {"magnet", [&](Car* c) { return Effect<MagnetActive>(c); }, 10, 1, 1, 1, false, false, false, false, -1, true},
        {"oil", [&](Car* c) { return Effect<OilActive>(c); }, 2, 0.8f, 1, 1, true, false, true, false, 4, false},
        {"shield", [&](Car* c) { return Effect<ShieldActive>(c); }, 10, 1, 1, 1, false, false, false, false, 5, true},
        {"tomato", [&](Car* c) { return Effect<TomatoActive>(c); }, 5, 0.9f, 1, 1, true, false, true, false, 3, false},
        {"water", [&](Car* c) { return Effect<WaterActive>(c); }, 2, 0.1f, 1, 1, true, false, true, false, 7, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        // Ending the previous row's effect can leave its "off" line in the list, which would spoil
        // the exact comparison below.
        EventRecorder::Lines().clear();
        PowerUpActive* effect = row.make(player.car);
        EffectDescriptor* d = effect->descriptor;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->time, row.time);
        EXPECT_EQ(d->maxVel, row.maxVel);
        EXPECT_EQ(d->drift, row.drift);
        EXPECT_EQ(d->coinMultipliter, row.coins);
        EXPECT_EQ(d->damage, row.damage);
        EXPECT_EQ(d->turbo, row.turbo);
        EXPECT_EQ(d->removable, row.removable);
        EXPECT_EQ(d->remover, row.remover);
        // The same for every kind, so these two have no column in the table.
        EXPECT_TRUE(d->canTurn);
        EXPECT_EQ(d->force, 1.0f);
        // The whole list is compared, so the bubble must give exactly "on 8", and an overlay
        // raised twice, or one raised by the anchor, fails as well.
        EXPECT_EQ(EventRecorder::Lines(), row.overlay < 0 ? Lines{} : Lines{"on " + std::to_string(row.overlay)});
        EXPECT_EQ(player.car->get_powerUpEffect() == effect, row.selfFired);
        // A self-fired effect already sits in the kart's slot and is ended through its own call,
        // so that the next row does not start with it running. The others never joined the kart,
        // and removing their object is enough.
        if (row.selfFired)
            effect->CallDestroyEffectIm();
        else
            OrmelEngine::Object::Destroy(effect->get_gameObject());
        RunFrame(0.02);
    }
}

TEST_F(PowerUpEffectTest, EachKindPlacesItsObjectOnOrNearTheKart)
{
    Kart player = Player(Vector3f(3, 0.7f, 4));
    Transform* kart = player.object->GetTransform();
    // The turn is about the vertical axis, so the up vector below stays (0, 1, 0): the cloud is
    // expected at (0, 0.75, 0) and the tomato at (0, 0.5, 0.5).
    kart->SetLocalEulerAngles(Vector3f(0, 30, 0));
    Vector3f up = kart->TransformDirection(Vector3f(0, 1, 0));
    for (auto make : {std::function<PowerUpActive*()>([&] { return Effect<BubbleActive>(player.car); }),
                      std::function<PowerUpActive*()>([&] { return Effect<WaterActive>(player.car); })})
    {
        PowerUpActive* effect = make();
        EXPECT_EQ(NativeObject(effect)->GetTransform()->GetParent(), kart);
        ExpectNear(LocalPosition(effect), Vector3f(0, 0.35f, 0), "above the kart");
    }
    CloudActive* cloud = Effect<CloudActive>(player.car);
    ExpectNear(LocalPosition(cloud), up * 0.75f, "the kart's up direction as the local position");
    ExpectNear(NativeObject(cloud)->GetTransform()->GetLocalEulerAngles(), Vector3f(0, 180, 0), "facing back");
    TomatoActive* tomato = Effect<TomatoActive>(player.car);
    ExpectNear(LocalPosition(tomato), up * 0.5f + Vector3f(0, 0, 0.5f), "tomato");
    IceActive* ice = Effect<IceActive>(player.car);
    ExpectNear(LocalPosition(ice), Vector3f(0, 0, 0), "ice");
    ExpectNear(NativeObject(ice)->GetTransform()->GetLocalEulerAngles(), Vector3f(270, 0, 0), "lying flat");
    // The oil stays where it was made.
    OilActive* oil = Effect<OilActive>(player.car);
    EXPECT_EQ(NativeObject(oil)->GetTransform()->GetParent(), nullptr);

    // The anchor stands at the kart facing back, held to it by its joint.
    AnchorActive* anchor = Spawn(Prefab<AnchorActive>("Anchor", {kClassRigidbody, kClassHingeJoint}));
    // Tilted before initialisation to show which angles are kept: x stays at 10, while y becomes
    // the kart's 30 plus 180, which is 210.
    NativeObject(anchor)->GetTransform()->SetLocalEulerAngles(Vector3f(10, 0, 0));
    anchor->CallInitPowerUp(player.car);
    Transform* anchored = NativeObject(anchor)->GetTransform();
    EXPECT_EQ(anchored->GetParent(), nullptr);
    ExpectNear(anchored->GetWorldPosition(), kart->GetWorldPosition(), "at the kart");
    ExpectNear(anchored->GetLocalEulerAngles(), Vector3f(10, 210, 0), "its own tilt, the kart's heading turned back");
    auto* joint = static_cast<Ormel::HingeJoint*>(NativeObject(anchor)->QueryComponent(kClassHingeJoint));
    // The joint holds a reference to the body and not a pointer, so the two are compared by
    // instance ID.
    EXPECT_EQ(joint->GetConnectedBody().GetInstanceID(), player.body->GetInstanceID());
    // Without its joint the anchor raises, as a missing reference.
    AnchorActive* loose = Spawn(Prefab<AnchorActive>("Loose"));
    EXPECT_EQ(RaisedBy([&] { loose->CallInitPowerUp(player.car); }), kNullReference);
}

TEST_F(PowerUpEffectTest, CloudAndTomatoLeaveGripAndNoOverlayOnKartsThatShowNone)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(6, 0.7f, 0));
    RecordOverlays();
    // The computer's kart goes first, while the list is still empty, so the later "on 1" can only
    // come from the player's cloud.
    EXPECT_EQ(Effect<CloudActive>(computer.car)->descriptor->drift, 0.4f);
    EXPECT_EQ(Effect<TomatoActive>(computer.car)->descriptor->drift, 0.4f);
    EXPECT_TRUE(EventRecorder::Lines().empty());
    EXPECT_EQ(Effect<CloudActive>(player.car)->descriptor->drift, 1.0f);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"on 1"}));
    // After the finish the player's kart shows no overlay either, but the end still turns it off.
    player.car->finishedRace = true;
    EventRecorder::Lines().clear();
    TomatoActive* tomato = Effect<TomatoActive>(player.car);
    EXPECT_EQ(tomato->descriptor->drift, 0.4f);
    IceActive* ice = Effect<IceActive>(player.car);
    EXPECT_TRUE(EventRecorder::Lines().empty());
    ice->CallDestroyEffect();
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"off 2"}));
}

TEST_F(PowerUpEffectTest, AComputerDriversMagnetDestroysItselfAndNeverReachesTheKart)
{
    Player();
    Kart computer = Computer("Computer", Vector3f(6, 0.7f, 0));
    MagnetActive* magnet = Effect<MagnetActive>(computer.car);
    EXPECT_EQ(computer.car->get_powerUpEffect(), nullptr);
    EXPECT_EQ(magnet->c, nullptr);
    RunFrame(0.02);
    EXPECT_FALSE(Alive(magnet));
}

TEST_F(PowerUpEffectTest, ANewOrdinaryEffectEndsBothSlotsAndATurboOnlyARemovableEffect)
{
    Kart player = Player();
    Car* car = player.car;
    // A boost (turbo slot) and an oil slick (ordinary slot), then ice: both go.
    BoostActive* boost = Hit<BoostActive>(car);
    EXPECT_EQ(car->get_powerUpTurbo(), boost);
    EXPECT_TRUE(car->get_inTurbo());
    OilActive* oil = Hit<OilActive>(car);
    EXPECT_EQ(car->get_powerUpTurbo(), nullptr) << "an ordinary effect ends the turbo";
    EXPECT_FALSE(car->get_inTurbo());
    IceActive* ice = Hit<IceActive>(car);
    EXPECT_EQ(car->get_powerUpEffect(), ice);
    // The slots change within the call that adds an effect, but the replaced objects are looked
    // for only after a frame.
    RunFrame(0.02);
    EXPECT_FALSE(Alive(boost));
    EXPECT_FALSE(Alive(oil));
    // A boost ends an anchor, which a turbo may end ...
    AnchorActive* anchor = Spawn(Prefab<AnchorActive>("Anchor", {kClassRigidbody, kClassHingeJoint}));
    // Initialised and added by hand, because Hit would make the anchor without its joint.
    anchor->CallInitPowerUp(car);
    car->AddPowerUpEffect(anchor);
    Hit<BoostActive>(car);
    EXPECT_EQ(car->get_powerUpEffect(), nullptr);
    // ... but not a shield.
    ShieldActive* shield = Effect<ShieldActive>(car);
    BoostActive* second = Hit<BoostActive>(car);
    EXPECT_EQ(car->get_powerUpEffect(), shield);
    EXPECT_EQ(car->get_powerUpTurbo(), second);
    RunFrame(0.02);
    EXPECT_FALSE(Alive(anchor));
    EXPECT_TRUE(Alive(shield));
}

TEST_F(PowerUpEffectTest, OverlaysStayOnThroughAReplacementOfTheirKindExceptTheTomatos)
{
    Kart player = Player();
    RecordOverlays();
    Hit<IceActive>(player.car);
    RunFor(1.0);
    Hit<IceActive>(player.car);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"on 2", "on 2"})) << "the first ice ends without turning it off";
    // The second ice began at 1.0 s and ends at 3.0 s. At 2.9 s there is still no "off 2", which
    // also shows that the first ice's countdown, due at 2.0 s, no longer acts.
    RunFor(1.9);
    EXPECT_EQ(EventRecorder::Lines().size(), 2u);
    RunFor(0.2);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"on 2", "on 2", "off 2"}));

    EventRecorder::Lines().clear();
    Hit<TomatoActive>(player.car);
    TomatoActive* second = Hit<TomatoActive>(player.car);
    // Hit initialises the second tomato before adding it, so its "on 3" comes ahead of the "off 3"
    // from the first one's end.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"on 3", "on 3", "off 3"})) << "off while the second one runs";
    EXPECT_EQ(player.car->get_powerUpEffect(), second);
    RunFor(5.1);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"on 3", "on 3", "off 3", "off 3"}));
    EXPECT_EQ(player.car->get_powerUpEffect(), nullptr);
}

TEST_F(PowerUpEffectTest, AnEffectRunsItsTimeAndGivesTheKartItsSpeedBack)
{
    Kart player = Player();
    Car* car = player.car;
    float speed = car->cVel;
    // The coin doubler: multiplier 2 for 10 s, then 1.
    Effect<DoubleActive>(car);
    EXPECT_EQ(car->coinMultiplier, 2);
    // Checked 0.1 s before and 0.1 s after the 10 seconds, because the end falls on a frame and
    // not on the exact moment.
    RunFor(9.9);
    EXPECT_EQ(car->coinMultiplier, 2);
    RunFor(0.2);
    EXPECT_EQ(car->coinMultiplier, 1);
    EXPECT_EQ(car->get_powerUpEffect(), nullptr);
    // A bubble holds the kart to a fifth of its speed limit for 2 s, and hurts it.
    car->set_health(1.0f);
    Hit<BubbleActive>(car);
    EXPECT_FLOAT_EQ(car->cVel, speed * 0.2f);
    EXPECT_FLOAT_EQ(car->get_health(), 1.0f - 0.00044f);
    RunFor(2.1);
    EXPECT_FLOAT_EQ(car->cVel, speed);
}

TEST_F(PowerUpEffectTest, AKartOnIceIsNotDrivenAndOnlyGlidesFasterAlongItsMotion)
{
    Kart player = Player(Vector3f(0, 50, 0));
    Car* car = player.car;
    player.body->SetUseGravity(false);
    // In the air with its wheels no longer probing, as if all four touched the ground.
    player.wheels->CancelInvoke(brevix::Intern(u"Calculate"));
    // Stays as set only because the repeating probe was cancelled above.
    player.wheels->_grounded = 1.0f;
    Raise(GM::Start);
    car->Accelerate();
    car->sVel = car->cVel = 100.0f;
    RunFor(0.5);
    // Shows that this setup does drive the kart, without which the missing drive force under the
    // ice would prove nothing.
    EXPECT_GT(player.body->GetVelocity().z, 0.5f) << "driven forward without the effect";

    // Motion along x, across the driving direction z, keeps the two apart: the glide shows in x as
    // 2 + 1 × 0.5 = 2.5, and a drive force would show in z.
    player.body->SetVelocity(Vector3f(2, 0, 0));
    Hit<IceActive>(car);
    // Set again because adding an effect can change cVel, as the bubble does.
    car->sVel = car->cVel = 100.0f;
    RunFor(0.5);
    Vector3f velocity = player.body->GetVelocity();
    EXPECT_NEAR(velocity.x, 2.5f, 0.05f) << "1 unit/s² along the motion";
    EXPECT_NEAR(velocity.z, 0.0f, 0.01f) << "no drive force";
}

TEST_F(PowerUpEffectTest, TheWaterLiftsTheKartAndTheMagnetFollowsItPullingCoinsIn)
{
    Kart player = Player(Vector3f(0, 50, 0));
    player.body->SetUseGravity(false);
    // Forces do not move a kinematic body, so the rise from 50 to 52 is the effect moving the kart
    // itself.
    player.body->SetIsKinematic(true);
    Hit<WaterActive>(player.car);
    RunFor(1.0);
    EXPECT_NEAR(player.object->GetTransform()->GetWorldPosition().y, 52.0f, 0.05f) << "2 units a second";

    // The magnet's rings shrink from full size and brighten at the rim as they do.
    MagnetActive* prefab = Prefab<MagnetActive>("Magnet");
    // A child of the prefab, so the spawned magnet gets a ring of its own. The magnet is spawned
    // 30 units off, so that being on the kart later shows it has moved there.
    Make("Ring", Vector3f(0, -1000, 0), {kClassMeshRenderer}, NativeObject(prefab));
    MagnetActive* magnet = Spawn(prefab, Vector3f(30, 0, 0));
    auto* material = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(material->GetInstanceID());
    static_cast<Renderer*>(NativeObject(magnet)->GetTransform()->GetChild(0)->GetGameObject()->QueryComponent(kClassRenderer))
        ->SetMaterialAt(material->GetInstanceID(), 0);
    magnet->CallInitPowerUp(player.car);
    EXPECT_EQ(player.car->get_powerUpEffect(), magnet);
    RunFrame(0.02);
    Transform* self = NativeObject(magnet)->GetTransform();
    ExpectNear(self->GetWorldPosition(), player.object->GetTransform()->GetWorldPosition(), "on the kart");
    Transform* copiedRing = self->GetChild(0);
    float scale = copiedRing->GetLocalScale().x;
    EXPECT_LE(scale, 1.01f);
    EXPECT_GE(scale, 0.96f);
    // Read back from the renderer, so the check holds whichever material instance the ring ends up
    // with. At a scale of 0.98 the rim power is 0.02 × 2 = 0.04.
    auto* own = static_cast<Material*>(PPtrToObject(
        static_cast<Renderer*>(copiedRing->GetGameObject()->QueryComponent(kClassRenderer))->GetMaterialAt(0)));
    EXPECT_NEAR(own->GetFloat(FastPropertyName("_RimPower")), (1.0f - scale) * 2.0f, 1e-5f);

    // A coin 1 unit away moves 1.25 × 5 = 6.25 units a second towards it; other objects stay.
    Vector3 at = magnet->get_transform()->get_position();
    auto make = [&](const char* name, float offset) {
        Ormel::GameObject* item = Make(name, Vector3f(at.x + offset, at.y, at.z), {kClassBoxCollider});
        return Twin<OrmelEngine::Collider>(Native<BoxCollider>(item));
    };
    // The name decides what is pulled: these first two are moved, the rock is not.
    OrmelEngine::Collider* coin = make("Coin(Clone)", 1.0f);
    OrmelEngine::Collider* far = make("diamond_ZV", 3.0f);
    OrmelEngine::Collider* rock = make("Rock", -1.0f);
    // The length of this frame is the time step of the calls below, so 6.25 units a second moves
    // the coin 0.625. This magnet was given no collider, so its handler is called by hand.
    RunFrame(0.1);
    magnet->OnTriggerStay(coin);
    magnet->OnTriggerStay(far);
    magnet->OnTriggerStay(rock);
    EXPECT_NEAR(coin->get_transform()->get_position().x - at.x, 1.0f - 0.625f, 1e-3f);
    // The speed is (2.25 - distance) × 5, which at a distance of 3 is -3.75 units a second, or
    // 0.375 outwards in 0.1 s.
    EXPECT_NEAR(far->get_transform()->get_position().x - at.x, 3.0f + 0.375f, 1e-3f) << "beyond 2.25 it is pushed";
    EXPECT_NEAR(rock->get_transform()->get_position().x - at.x, -1.0f, 1e-5f);
}
} // namespace racetest
