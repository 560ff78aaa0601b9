// The power-up launchers: which launcher a number makes, the wait before it may be fired, the
// directions the computer drivers aim by, the drop under the launcher, the throw ahead, the
// effects fired on the kart itself, the turbo, and holding and firing on the kart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/PowerUpLaunchers.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Physics/Physics.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector3;

namespace
{
class LauncherTest : public PowerUpTest
{
protected:
    // A launcher prefab with a renderer on it and one on a child, its item prefab named
    // "Item", in slot `slot` of GM.powerUps (which grows to hold it).
    template <class T>
    T* Launcher(int32_t slot, const char* name = "Launcher")
    {
        T* launcher = Prefab<T>(name, {kClassMeshRenderer});
        Make("Model", Vector3f(0, -1000, 0), {kClassMeshRenderer}, NativeObject(launcher));
        if constexpr (requires { launcher->release; })
            launcher->release = Twin<OrmelEngine::GameObject>(MakePrefab("Item"));
        Place(slot, launcher->get_gameObject());
        return launcher;
    }
    void Place(int32_t slot, OrmelEngine::GameObject* prefab)
    {
        int32_t count = GM::powerUps != nullptr ? (int32_t)GM::powerUps->Count() : 0;
        if (slot >= count)
        {
            auto* grown = brevix::NewArray<OrmelEngine::GameObject*>(slot + 1);
            for (int32_t i = 0; i < count; ++i)
                (*grown)[i] = (*GM::powerUps)[i];
            GM::powerUps = grown;
        }
        (*GM::powerUps)[slot] = prefab;
    }
    // The items made in the scene.
    static OrmelEngine::GameObject* Item() { return OrmelEngine::GameObject::Find(Text("Item(Clone)")); }
    static bool RenderersShown(PowerUpUser* launcher)
    {
        Ormel::GameObject* object = NativeObject(launcher);
        auto* child = object->GetTransform()->GetChild(0)->GetGameObject();
        return Native<MeshRenderer>(object)->IsEnabled() && Native<MeshRenderer>(child)->IsEnabled();
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }
};
} // namespace

TEST_F(LauncherTest, ANumberMakesTheLauncherOfItsSlotHeldWithinTheTable)
{
    Ormel::GameObject* holder = Make("Holder", Vector3f(0, 0, 0));
    Transform* parent = holder->GetTransform();
    auto create = [&](int32_t index) {
        return PowerUpUser::Create(index, Twin<OrmelEngine::Transform>(parent), Vector3{0, 0, 0});
    };
    // No table, an empty one: nothing, whatever the number.
    EXPECT_EQ(create(0), nullptr);
    GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(0);
    EXPECT_EQ(create(0), nullptr);
    EXPECT_EQ(create(-1), nullptr);

    for (int32_t i = 0; i < 5; ++i)
        Launcher<AnchorPUUser>(i, ("P" + std::to_string(i)).c_str());
    struct Case
    {
        int32_t index;
        const char* made;
    };
    for (const Case& c : {Case{99, "P4(Clone)"}, Case{-3, "P0(Clone)"}, Case{2, "P2(Clone)"}})
    {
        PowerUpUser* launcher = create(c.index);
        ASSERT_NE(launcher, nullptr) << c.index;
        EXPECT_EQ(brevix::ToUtf8(launcher->get_gameObject()->get_name()), c.made);
    }
    // An empty slot, and a prefab without a launcher (its copy stays in the scene).
    (*GM::powerUps)[1] = nullptr;
    EXPECT_EQ(create(1), nullptr);
    Place(3, Twin<OrmelEngine::GameObject>(MakePrefab("Bare")));
    EXPECT_EQ(create(3), nullptr);
    EXPECT_NE(OrmelEngine::GameObject::Find(Text("Bare(Clone)")), nullptr);
}

TEST_F(LauncherTest, ALauncherIsHiddenAndCannotBeFiredForHalfASecond)
{
    Kart player = Player();
    AnchorPUUser* prefab = Launcher<AnchorPUUser>(1);
    player.car->powerUp = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, -0.5f});
    PowerUpUser* held = player.car->powerUp;
    // Behind the kart: half the offset, 0.3 up.
    EXPECT_EQ(NativeObject(held)->GetTransform()->GetParent(), player.object->GetTransform());
    Vector3f local = NativeObject(held)->GetTransform()->GetLocalPosition();
    EXPECT_NEAR(local.y, 0.3f, 1e-5f);
    EXPECT_NEAR(local.z, -0.25f, 1e-5f);
    EXPECT_FALSE(RenderersShown(held));
    EXPECT_FALSE(held->get_CanRelease());
    EXPECT_FALSE(player.car->get_HavePowerUp());
    EXPECT_TRUE(RenderersShown(prefab)) << "the prefab stays as it is";
    RunFor(0.45);
    EXPECT_FALSE(player.car->get_HavePowerUp());
    RunFor(0.1);
    EXPECT_TRUE(RenderersShown(held));
    EXPECT_TRUE(held->get_CanRelease());
    EXPECT_TRUE(player.car->get_HavePowerUp());
}

TEST_F(LauncherTest, EachLauncherAimsBehindAheadOrAtItsOwnKart)
{
    Kart player = Player();
    EXPECT_EQ(player.car->get_PowerUpDirection(), 0) << "nothing held";
    struct Row
    {
        const char* kind;
        std::function<PowerUpUser*()> make;
        int32_t direction;
    };
    const Row rows[] = {
        {"anchor", [&] { return Launcher<AnchorPUUser>(0); }, -1},
        {"cloud", [&] { return Launcher<CloudPUUser>(0); }, -1},
        {"tomato", [&] { return Launcher<TomatoPUUser>(0); }, -1},
        {"bubble", [&] { return Launcher<BubblePUUser>(0); }, 1},
        {"ice", [&] { return Launcher<IcePUUser>(0); }, 1},
        {"water", [&] { return Launcher<WaterPUUser>(0); }, 1},
        {"coin doubler", [&] { return Launcher<DoublePUUser>(0); }, 0},
        {"magnet", [&] { return Launcher<MagnetPUUser>(0); }, 0},
        {"shield", [&] { return Launcher<ShieldPUUser>(0); }, 0},
        {"turbo", [&] { return Launcher<TurboPUUser>(0); }, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        if (std::string(row.kind) == "turbo")
            Prefab<PowerUpActive>("Flame");
        PowerUpUser* prefab = row.make();
        if (std::string(row.kind) == "turbo")
            AddScript<PowerUpActive>(NativeObject(prefab));
        EXPECT_EQ(prefab->get_ReleaseDirection(), row.direction);
        player.car->powerUp = PowerUpUser::Create(0, player.car->get_transform(), Vector3{0, 0, -0.5f});
        EXPECT_EQ(player.car->get_PowerUpDirection(), row.direction);
        player.car->powerUp->DestroyPU();
        player.car->powerUp = nullptr;
    }
}

TEST_F(LauncherTest, ADroppedItemLandsOnTheGroundUnderTheLauncherTiltedToTheSlope)
{
    // A slope of layer 3 under a box of the karts' layer, which the ray passes through.
    Ormel::GameObject* slope = Make("Slope", Vector3f(100, -0.5f, 0), {kClassBoxCollider});
    Native<BoxCollider>(slope)->SetSize(Vector3f(20, 1, 20));
    slope->GetTransform()->SetLocalEulerAngles(Vector3f(0, 0, 20));
    slope->SetLayer(3);
    Ormel::GameObject* roof = Make("Roof", Vector3f(100, 1.5f, 0), {kClassBoxCollider});
    Native<BoxCollider>(roof)->SetSize(Vector3f(4, 0.2f, 4));
    roof->SetLayer(8);
    Ormel::GameObject* rider = Make("Rider", Vector3f(100, 0.5f, 0));
    rider->GetTransform()->SetLocalEulerAngles(Vector3f(0, 40, 0));
    Ormel::GameObject* gapRider = Make("GapRider", Vector3f(-100, 0.5f, 0));
    gapRider->GetTransform()->SetLocalEulerAngles(Vector3f(0, 40, 0));
    RunFrame(0.02);

    // Where the ray from 5 above the launcher meets the slope, and the slope's up direction.
    Vector3 normal = Twin<OrmelEngine::Transform>(slope->GetTransform())->get_up();
    struct Case
    {
        const char* kind;
        std::function<PowerUpUser*()> make;
        Ormel::GameObject* parent;
        float lift;
    };
    const Case cases[] = {
        {"anchor", [&] { return Launcher<AnchorPUUser>(0); }, rider, 0.75f},
        {"cloud", [&] { return Launcher<CloudPUUser>(0); }, rider, 1.75f},
        {"tomato", [&] { return Launcher<TomatoPUUser>(0); }, rider, 1.75f},
        {"anchor over a gap", [&] { return Launcher<AnchorPUUser>(0); }, gapRider, 0.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        c.make();
        PowerUpUser* launcher =
            PowerUpUser::Create(0, Twin<OrmelEngine::Transform>(c.parent->GetTransform()), Vector3{0, 0, 0});
        OrmelEngine::Transform* self = launcher->get_transform();
        Vector3 from = self->get_position();
        Quaternion turned = self->get_rotation();
        launcher->CallRelease();
        OrmelEngine::GameObject* item = Item();
        ASSERT_NE(item, nullptr);
        Vector3 at = item->get_transform()->get_position();
        if (c.parent == gapRider)
        {
            ExpectNear(at, from + Vector3{0, 0.75f, 0}, "0.75 above the launcher");
            EXPECT_GT(std::fabs(Quaternion::Dot(item->get_transform()->get_rotation(), turned)), 0.9999f);
        }
        else
        {
            // Straight down from the launcher, onto the slope's surface, lifted.
            OrmelEngine::RaycastHit hit{};
            ASSERT_TRUE(OrmelEngine::Physics::Raycast(from + Vector3{0, 5, 0}, Vector3{0, -1, 0}, hit, 10.0f, 1 << 3));
            ExpectNear(at, hit.get_point() + Vector3{0, c.lift, 0}, "above the slope");
            Vector3 up = item->get_transform()->get_up();
            ExpectNear(up, normal, "tilted to the slope");
        }
        EXPECT_TRUE(Retired(launcher)) << "the launcher goes back to the pool";
        RunFrame(0.02);
        EXPECT_TRUE(Retired(launcher)) << "and stays there";
        OrmelEngine::Object::DestroyImmediate(item);
    }
}

TEST_F(LauncherTest, AThrownItemAppearsOneUnitAheadOfTheKart)
{
    Kart player = Player(Vector3f(2, 0.7f, 3));
    player.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    Launcher<IcePUUser>(0);
    PowerUpUser* launcher = PowerUpUser::Create(0, player.car->get_transform(), Vector3{0, 0, 0});
    OrmelEngine::Transform* kart = player.car->get_transform();
    Vector3 ahead = kart->get_position() + kart->get_forward();
    launcher->CallRelease();
    OrmelEngine::GameObject* item = Item();
    ASSERT_NE(item, nullptr);
    ExpectNear(item->get_transform()->get_position(), ahead, "one unit ahead");
    EXPECT_GT(Quaternion::Dot(item->get_transform()->get_rotation(), Quaternion::get_identity()), 0.9999f);
}

TEST_F(LauncherTest, SelfFiredLaunchersStartTheirEffectOnTheirKartButAComputerDriversMagnetNone)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(6, 0.7f, 0));
    auto own = [&](auto* launcher, auto* effect) {
        launcher->release = Twin<OrmelEngine::GameObject>(NativeObject(effect));
        return launcher;
    };
    own(Launcher<ShieldPUUser>(2), Prefab<ShieldActive>("Shield"));
    own(Launcher<MagnetPUUser>(3), Prefab<MagnetActive>("Magnet"));
    player.car->CreateAndUsepowerUp(2);
    EXPECT_NE(OrmelEngine::SoftCast<ShieldActive>(player.car->get_powerUpEffect()), nullptr);
    computer.car->CreateAndUsepowerUp(3);
    EXPECT_EQ(computer.car->get_powerUpEffect(), nullptr);
    RunFrame(0.02);
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("Magnet(Clone)")), nullptr) << "destroyed by itself";
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("Launcher(Clone)")), nullptr) << "both launchers go";
    player.car->CreateAndUsepowerUp(3);
    EXPECT_NE(OrmelEngine::SoftCast<MagnetActive>(player.car->get_powerUpEffect()), nullptr);
}

TEST_F(LauncherTest, TheTurboLauncherStartsATwoSecondTurboAndGoesWithIt)
{
    Kart player = Player();
    TurboPUUser* prefab = Launcher<TurboPUUser>(0);
    AddScript<PowerUpActive>(NativeObject(prefab));
    PowerUpUser* launcher = PowerUpUser::Create(0, player.car->get_transform(), Vector3{0, 0, 0});
    auto* turbo = static_cast<TurboPUUser*>(launcher);
    EffectDescriptor* d = turbo->ac->descriptor;
    EXPECT_EQ(d->time, 2.0f);
    EXPECT_TRUE(d->turbo);
    EXPECT_TRUE(d->removable);
    EXPECT_TRUE(d->remover);
    EXPECT_EQ(d->maxVel, 1.0f);
    launcher->CallRelease();
    EXPECT_EQ(player.car->get_powerUpTurbo(), turbo->ac);
    EXPECT_TRUE(player.car->get_inTurbo());
    RunFor(1.9);
    EXPECT_TRUE(Alive(turbo)) << "it lives on as the running turbo";
    RunFor(0.2);
    EXPECT_FALSE(Alive(turbo));
    EXPECT_EQ(player.car->get_powerUpTurbo(), nullptr);

    // Without a kart nothing happens and the object stays.
    Ormel::GameObject* nowhere = Make("Nowhere", Vector3f(0, 50, 0));
    PowerUpUser* loose = PowerUpUser::Create(0, Twin<OrmelEngine::Transform>(nowhere->GetTransform()), Vector3{0, 0, 0});
    loose->CallRelease();
    RunFrame(0.02);
    EXPECT_TRUE(Alive(loose));
}

TEST_F(LauncherTest, TheKartFiresWhatItHoldsOnceAndTellsOnlyWhenItWasPickedUp)
{
    Kart player = Player();
    Launcher<BubblePUUser>(1);
    Subscribe(player.car->onUsePowerUp, EventRecorder::Make("used")->Handler<OnUsePowerUp>("OnObject", 1));
    player.car->UsePowerUp();
    EXPECT_TRUE(EventRecorder::Lines().empty()) << "nothing held, nothing raised";
    player.car->powerUp = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, 0});
    player.car->UsePowerUp();
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"used Launcher(Clone)"}));
    EXPECT_EQ(player.car->powerUp, nullptr);
    EXPECT_NE(Item(), nullptr);
    // Made and fired at once, the held launcher thrown away and nothing raised.
    player.car->powerUp = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, 0});
    PowerUpUser* held = player.car->powerUp;
    player.car->CreateAndUsepowerUp(1);
    RunFrame(0.02);
    EXPECT_TRUE(Retired(held));
    EXPECT_EQ(player.car->powerUp, nullptr);
    EXPECT_EQ(EventRecorder::Lines().size(), 1u);
}

// A launcher back from the pool against a new copy of a twin prefab, held at the same offset of
// the same kart: placed, hidden and fired alike. The prefabs stand turned and scaled, and the
// pooled one was held by a kart that turned and grew while it held it, so that a pose kept from
// its last use shows.
TEST_F(LauncherTest, ALauncherTakenAgainFromThePoolIsPlacedHiddenAndFiredAsANewOne)
{
    Kart player = Player(Vector3f(0, 0.7f, 0));
    Kart other = Computer("Other", Vector3f(20, 0.7f, 5));
    player.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, -20, 0));
    struct Row
    {
        const char* kind;
        std::function<PowerUpUser*(int32_t)> make;
        // The effect a fire starts on the kart; none for an item dropped or thrown.
        bool ownEffect;
    };
    const Row rows[] = {
        {"anchor (dropped)", [&](int32_t slot) { return Launcher<AnchorPUUser>(slot); }, false},
        {"ice (thrown)", [&](int32_t slot) { return Launcher<IcePUUser>(slot); }, false},
        {"shield (on its kart)",
         [&](int32_t slot) {
             ShieldPUUser* launcher = Launcher<ShieldPUUser>(slot);
             launcher->release = Twin<OrmelEngine::GameObject>(NativeObject(Prefab<ShieldActive>("Shield")));
             return launcher;
         },
         true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        PowerUpUser* prefabs[2] = {row.make(1), row.make(2)};
        for (PowerUpUser* prefab : prefabs)
        {
            prefab->get_transform()->set_localEulerAngles(Vector3{0, 30, 0});
            prefab->get_transform()->set_localScale(Vector3{2, 2, 2});
        }
        const Vector3 offset{0, 0, -0.5f};
        // Held by the other kart and fired: back in the pool.
        PowerUpUser* first = PowerUpUser::Create(1, other.car->get_transform(), offset);
        // The kart turns and grows while it holds the launcher, which moves with it where its
        // kind attaches it.
        other.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, 70.0f * (float)(&row - rows + 1), 0));
        other.object->GetTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
        first->CallRelease();
        if (row.ownEffect)
            brevix::NotNull(other.car->get_powerUpEffect())->CallDestroyEffectIm();
        else
            OrmelEngine::Object::DestroyImmediate(brevix::NotNull(Item()));
        RunFrame(0.02);
        ASSERT_TRUE(Retired(first));

        PowerUpUser* reused = PowerUpUser::Create(1, player.car->get_transform(), offset);
        PowerUpUser* fresh = PowerUpUser::Create(2, player.car->get_transform(), offset);
        EXPECT_EQ(reused, first) << "no new copy";
        EXPECT_EQ(PowerUpUser::PooledOf(prefabs[0]->get_gameObject()), 1);
        EXPECT_EQ(reused->get_gameObject()->get_name()->View(), fresh->get_gameObject()->get_name()->View());
        Transform* a = NativeObject(reused)->GetTransform();
        Transform* b = NativeObject(fresh)->GetTransform();
        EXPECT_EQ(a->GetParent(), b->GetParent()) << "a child of the kart where its kind attaches so";
        ExpectNear(reused->get_transform()->get_localPosition(), fresh->get_transform()->get_localPosition(), "offset");
        ExpectNear(reused->get_transform()->get_localScale(), fresh->get_transform()->get_localScale(), "scale");
        EXPECT_GT(std::fabs(Quaternion::Dot(reused->get_transform()->get_rotation(), fresh->get_transform()->get_rotation())),
                  0.9999f)
            << "turned as a new copy";
        EXPECT_TRUE(reused->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(RenderersShown(reused));
        EXPECT_FALSE(reused->get_CanRelease());
        EXPECT_EQ(reused->get_ReleaseDirection(), fresh->get_ReleaseDirection());
        RunFor(0.45);
        EXPECT_FALSE(reused->get_CanRelease()) << "the whole wait again";
        RunFor(0.1);
        EXPECT_TRUE(RenderersShown(reused));
        EXPECT_TRUE(reused->get_CanRelease());
        EXPECT_TRUE(fresh->get_CanRelease());

        // Fired one after the other from the same place: the same item at the same pose, or the
        // same effect on the kart.
        for (PowerUpUser* launcher : {reused, fresh})
        {
            launcher->CallRelease();
            EXPECT_TRUE(Retired(launcher));
            if (row.ownEffect)
            {
                EXPECT_NE(OrmelEngine::SoftCast<ShieldActive>(player.car->get_powerUpEffect()), nullptr);
                player.car->get_powerUpEffect()->CallDestroyEffectIm();
                RunFrame(0.02);
                continue;
            }
            OrmelEngine::GameObject* item = Item();
            ASSERT_NE(item, nullptr);
            static Vector3 at;
            static Quaternion turned;
            if (launcher == reused)
            {
                at = item->get_transform()->get_position();
                turned = item->get_transform()->get_rotation();
            }
            else
            {
                ExpectNear(item->get_transform()->get_position(), at, "the item's place");
                EXPECT_GT(std::fabs(Quaternion::Dot(item->get_transform()->get_rotation(), turned)), 0.9999f);
            }
            OrmelEngine::Object::DestroyImmediate(item);
        }
        RunFrame(0.02);
    }
}

// A launcher taken again starts its wait again: after a wait that ran to its end, and after one
// cut short by the launcher's going back to the pool within it (the stopped run must not go on
// in the new one), against a new launcher's wait started in the same frame: hidden and not
// usable in the same frames, shown and usable from the same frame on.
TEST_F(LauncherTest, AWaitStartedAgainRunsFrameForFrameAsANewOne)
{
    Kart player = Player();
    Kart other = Computer("Other", Vector3f(20, 0.7f, 5));
    const Vector3 offset{0, 0, -0.5f};
    Launcher<AnchorPUUser>(1);
    struct Case
    {
        const char* before;
        double heldFor;
    };
    const Case cases[] = {{"after a whole wait", 0.6}, {"after a wait cut short", 0.2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        const int32_t freshSlot = 2 + (int32_t)(&c - cases);
        Launcher<AnchorPUUser>(freshSlot);
        PowerUpUser* first = PowerUpUser::Create(1, other.car->get_transform(), offset);
        RunFor(c.heldFor);
        EXPECT_EQ(first->get_CanRelease(), c.heldFor > 0.5);
        first->DestroyPU();
        ASSERT_TRUE(Retired(first));
        RunFrame(0.02);

        PowerUpUser* reused = PowerUpUser::Create(1, player.car->get_transform(), offset);
        PowerUpUser* fresh = PowerUpUser::Create(freshSlot, player.car->get_transform(), offset);
        ASSERT_EQ(reused, first) << "no new copy";
        int usableFrom = -1;
        for (int frame = 0; frame < 40; ++frame)
        {
            EXPECT_EQ(reused->get_CanRelease(), fresh->get_CanRelease()) << "frame " << frame;
            EXPECT_EQ(RenderersShown(reused), RenderersShown(fresh)) << "frame " << frame;
            EXPECT_EQ(RenderersShown(reused), reused->get_CanRelease()) << "frame " << frame;
            if (usableFrom < 0 && reused->get_CanRelease())
                usableFrom = frame;
            RunFrame(0.02);
        }
        EXPECT_NEAR(usableFrom * 0.02, 0.5, 0.021) << "the wait's half a second, not what was left of the last";
        reused->DestroyPU();
        fresh->DestroyPU();
    }
}

// The coin doubler's and the shield's effects go back to the race's pool when they end, and a
// later fire shows the same object again: attached, turned and scaled as a new copy, its overlay
// raised and its whole time run again. Two karts firing one kind at once make a second effect,
// which the pool keeps; the race's start makes them hidden.
TEST_F(LauncherTest, AnOwnEffectTakenAgainFromThePoolStartsAsANewOne)
{
    Kart player = Player(Vector3f(0, 0.7f, 0));
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 3));
    player.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, -20, 0));
    RecordOverlays();
    struct Row
    {
        const char* kind;
        std::function<OrmelEngine::GameObject*(int32_t)> make;
        // The effect's overlay, and the coins a pick-up counts while it runs.
        int32_t overlay;
        int32_t coins;
    };
    auto own = [&](auto* launcher, auto* effect) {
        effect->get_transform()->set_localEulerAngles(Vector3{0, 40, 0});
        effect->get_transform()->set_localScale(Vector3{2, 2, 2});
        launcher->release = Twin<OrmelEngine::GameObject>(NativeObject(effect));
        return launcher->release;
    };
    const Row rows[] = {
        {"coin doubler", [&](int32_t slot) { return own(Launcher<DoublePUUser>(slot), Prefab<DoubleActive>("Double")); }, 6, 2},
        {"shield", [&](int32_t slot) { return own(Launcher<ShieldPUUser>(slot), Prefab<ShieldActive>("Shield")); }, 5, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        OrmelEngine::GameObject* prefab = row.make(1);
        auto fire = [&](Car* car) {
            car->CreateAndUsepowerUp(1);
            return brevix::NotNull(car->get_powerUpEffect());
        };
        EventRecorder::Lines().clear();
        PowerUpActive* first = fire(player.car);
        const Vector3 at = first->get_transform()->get_localPosition();
        const Vector3 scale = first->get_transform()->get_localScale();
        // The kart turns and grows while the effect rides on it.
        player.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, 80, 0));
        player.object->GetTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
        RunFor(10.1);
        player.object->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
        EXPECT_EQ(player.car->get_powerUpEffect(), nullptr);
        EXPECT_TRUE(Alive(first)) << "kept";
        EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
        EXPECT_EQ(first->get_transform()->get_parent(), nullptr);

        // The kart turns; the effect taken again sits on it as a new copy would.
        player.object->GetTransform()->SetLocalEulerAngles(Vector3f(0, 50, 0));
        PowerUpActive* again = fire(player.car);
        EXPECT_EQ(again, first) << "no new copy";
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 1);
        EXPECT_TRUE(again->get_gameObject()->get_activeSelf());
        EXPECT_EQ(again->get_transform()->get_parent(), player.car->get_transform());
        ExpectNear(again->get_transform()->get_localPosition(), at, "on the kart");
        ExpectNear(again->get_transform()->get_localScale(), scale, "scale");
        // A new copy keeps the prefab's turn in the world when it joins the kart.
        EXPECT_GT(std::fabs(Quaternion::Dot(again->get_transform()->get_rotation(), prefab->get_transform()->get_rotation())),
                  0.9999f)
            << "turned as a new copy";
        EXPECT_EQ(player.car->coinMultiplier, row.coins);
        RunFor(9.9);
        EXPECT_EQ(player.car->get_powerUpEffect(), again) << "the whole time again";
        RunFor(0.2);
        EXPECT_EQ(player.car->get_powerUpEffect(), nullptr);
        EXPECT_EQ(player.car->coinMultiplier, 1);
        const std::string on = "on " + std::to_string(row.overlay), off = "off " + std::to_string(row.overlay);
        EXPECT_EQ(EventRecorder::Lines(), (Lines{on, off, on, off}));

        // Two at once: a second effect, kept with the first one.
        PowerUpActive* a = fire(player.car);
        PowerUpActive* b = fire(computer.car);
        EXPECT_NE(a, b);
        EXPECT_EQ(b->get_transform()->get_parent(), computer.car->get_transform());
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 2);
        RunFor(10.1);
        EXPECT_EQ(computer.car->get_powerUpEffect(), nullptr);
        PowerUpActive* c = fire(computer.car);
        PowerUpActive* d = fire(player.car);
        EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 2) << "the pool stays";
        // Replaced by another effect of its kind, the running one goes back too.
        EXPECT_NE(fire(player.car), d);
        EXPECT_FALSE(d->get_gameObject()->get_activeSelf());
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 3);
        RunFor(10.1);

        // Prepared at the race's start: hidden, as many unused as asked.
        PrepareOwnEffects(4);
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 4);
        PrepareOwnEffects(2);
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 4);
        // An effect destroyed with its kart leaves the pool.
        fire(computer.car);
        OrmelEngine::Object::DestroyImmediate(computer.car->get_gameObject());
        fire(player.car);
        EXPECT_EQ(PowerUpActive::PooledOf(prefab), 3);
        RunFor(10.1);
        computer = Computer("Computer", Vector3f(8, 0.7f, 3));
    }
}

// An own effect taken again from the pool starts its countdown again: after a countdown that ran
// to its end, and after one cut short by another effect of its kind on the kart (the stopped run
// must not go on in the new one), against a new copy started in the same frame on another kart:
// on its kart with the same coin count in the same frames, gone from the same frame on, after
// the whole time.
TEST_F(LauncherTest, AnOwnEffectStartedAgainCountsDownFrameForFrameAsANewOne)
{
    Kart player = Player(Vector3f(0, 0.7f, 0));
    Kart first = Computer("First", Vector3f(8, 0.7f, 3));
    Kart second = Computer("Second", Vector3f(-8, 0.7f, 3));
    struct Row
    {
        const char* kind;
        std::function<void()> make;
    };
    const Row rows[] = {
        {"coin doubler",
         [&] { Launcher<DoublePUUser>(1)->release = Twin<OrmelEngine::GameObject>(NativeObject(Prefab<DoubleActive>("Double"))); }},
        {"shield",
         [&] { Launcher<ShieldPUUser>(1)->release = Twin<OrmelEngine::GameObject>(NativeObject(Prefab<ShieldActive>("Shield"))); }},
    };
    struct Case
    {
        const char* before;
        double ranFor;
    };
    const Case cases[] = {{"after a whole countdown", 10.1}, {"after one cut short", 2.0}};
    auto fire = [](Car* car) {
        car->CreateAndUsepowerUp(1);
        return brevix::NotNull(car->get_powerUpEffect());
    };
    for (const Row& row : rows)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(row.kind) + " " + c.before);
            // A prefab of its own, so that its pool holds only this case's effects.
            row.make();
            PowerUpActive* earlier = fire(first.car);
            RunFor(c.ranFor);
            if (c.ranFor < 10.0)
                EXPECT_NE(fire(first.car), earlier) << "a second copy replaces the running one";
            ASSERT_FALSE(earlier->get_gameObject()->get_activeSelf()) << "back in the pool";

            PowerUpActive* again = fire(player.car);
            PowerUpActive* fresh = fire(second.car);
            ASSERT_EQ(again, earlier) << "taken again";
            ASSERT_NE(fresh, earlier);
            int endedAt = -1;
            for (int frame = 0; frame < 520; ++frame)
            {
                const bool on = player.car->get_powerUpEffect() == again;
                EXPECT_EQ(on, second.car->get_powerUpEffect() == fresh) << "frame " << frame;
                EXPECT_EQ(again->get_gameObject()->get_activeSelf(), fresh->get_gameObject()->get_activeSelf())
                    << "frame " << frame;
                EXPECT_EQ(player.car->coinMultiplier, second.car->coinMultiplier) << "frame " << frame;
                if (endedAt < 0 && !on)
                    endedAt = frame;
                RunFrame(0.02);
            }
            EXPECT_NEAR(endedAt * 0.02, 10.0, 0.021) << "the whole time, not what was left of the last";
            EXPECT_EQ(first.car->get_powerUpEffect(), nullptr);
        }
}

// Two karts hold launchers of one kind at once: the pool makes a second one, and keeps both.
// The race's start makes the launchers of every item box power-up (not the turbo button's, which
// lives on as its turbo), hidden, and a pick-up then takes one of them.
TEST_F(LauncherTest, TwoLaunchersOfAKindAtOnceGrowThePoolWhichThenStays)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(6, 0.7f, 0));
    Launcher<TurboPUUser>(0, "Turbo");
    Launcher<AnchorPUUser>(1, "Anchor");
    OrmelEngine::GameObject* anchor = (*GM::powerUps)[1];

    PowerUpUser* a = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, 0});
    PowerUpUser* b = PowerUpUser::Create(1, computer.car->get_transform(), Vector3{0, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->get_transform()->get_parent(), player.car->get_transform());
    EXPECT_EQ(b->get_transform()->get_parent(), computer.car->get_transform());
    EXPECT_EQ(PowerUpUser::PooledOf(anchor), 2);
    a->DestroyPU();
    b->CallRelease();
    EXPECT_TRUE(Retired(a));
    EXPECT_TRUE(Retired(b));
    RunFrame(0.02);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        PowerUpUser* c = PowerUpUser::Create(1, computer.car->get_transform(), Vector3{0, 0, 0});
        PowerUpUser* d = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, 0});
        EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
        EXPECT_EQ(PowerUpUser::PooledOf(anchor), 2) << "the pool stays";
        c->DestroyPU();
        d->DestroyPU();
    }

    // Prepared: as many unused as asked, never the turbo's.
    PowerUpUser::Prepare(3);
    EXPECT_EQ(PowerUpUser::PooledOf(anchor), 3);
    EXPECT_EQ(PowerUpUser::PooledOf((*GM::powerUps)[0]), 0);
    PowerUpUser::Prepare(2);
    EXPECT_EQ(PowerUpUser::PooledOf(anchor), 3);
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("Anchor(Clone)")), nullptr) << "all hidden";
    PowerUpUser* taken = PowerUpUser::Create(1, player.car->get_transform(), Vector3{0, 0, 0});
    EXPECT_EQ(PowerUpUser::PooledOf(anchor), 3);
    EXPECT_FALSE(RenderersShown(taken));
    RunFor(0.55);
    EXPECT_TRUE(taken->get_CanRelease());
    // A launcher destroyed with its kart leaves the pool.
    OrmelEngine::Object::DestroyImmediate(player.car->get_gameObject());
    PowerUpUser::Create(1, computer.car->get_transform(), Vector3{0, 0, 0});
    EXPECT_EQ(PowerUpUser::PooledOf(anchor), 2);
}
} // namespace racetest
