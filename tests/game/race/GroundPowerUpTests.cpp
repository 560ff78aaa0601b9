// Ground power-ups met by karts through the physics step: the quarter second in which the
// popped-up kinds cannot be touched, the burst that throws the pieces and the removal after it,
// the bubble kinds that go at once and switch off for the next kart, the objects that remove
// them, and the oil slick and boost strip that stay and act on every kart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/PowerUpGround.h"
#include "game/race/PowerUpItems.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
const Vector3f kSpot(0, 0.7f, 20);

class GroundPowerUpTest : public PowerUpTest
{
protected:
    // A ground object of kind G with its effect prefab of kind E, at `at`: a trigger tagged
    // "PUA"; the burst kinds with a kinematic body and two pieces (a collider switched off on a
    // kinematic body) 0.5 to either side, the bubble kinds with a renderer; both with an audio
    // source.
    template <class G, class E>
    G* Ground(Vector3f at, bool burst, std::initializer_list<ClassID> effectComponents = {})
    {
        E* effect = Prefab<E>("Effect", effectComponents);
        G* prefab = burst ? Prefab<G>("Burst", {kClassBoxCollider, kClassRigidbody, kClassAudioSource})
                          : Prefab<G>("Bubble", {kClassBoxCollider, kClassMeshRenderer, kClassAudioSource});
        Ormel::GameObject* object = NativeObject(prefab);
        Native<BoxCollider>(object)->SetSize(Vector3f(3, 3, 3));
        Native<BoxCollider>(object)->SetIsTrigger(true);
        SetTag(object, "PUA");
        if (burst)
        {
            Native<Rigidbody>(object)->SetIsKinematic(true);
            for (float side : {-0.5f, 0.5f})
                Piece(object, Vector3f(side, -1000, 0));
        }
        if constexpr (requires { prefab->activate = nullptr; })
            prefab->activate = Twin<OrmelEngine::GameObject>(NativeObject(effect));
        Native<AudioSource>(object)->SetClip(Clip()->GetInstanceID());
        return Spawn(prefab, at);
    }
    // A real clip: sources play only what the kit can.
    AudioClip* Clip()
    {
        auto* clip = MakeTimedClip(1.0f);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    Ormel::GameObject* Piece(Ormel::GameObject* parent, Vector3f at)
    {
        Ormel::GameObject* piece = Make("Piece", at, {kClassBoxCollider, kClassRigidbody}, parent);
        Native<BoxCollider>(piece)->SetEnabled(false);
        Native<Rigidbody>(piece)->SetIsKinematic(true);
        return piece;
    }
    static void MoveTo(const Kart& kart, Vector3f at)
    {
        kart.body->SetPosition(at);
        kart.body->SetVelocity(Vector3f(0, 0, 0));
    }
    static std::vector<Ormel::GameObject*> Pieces(PowerUpGround* ground)
    {
        std::vector<Ormel::GameObject*> pieces;
        Transform* self = NativeObject(ground)->GetTransform();
        for (int i = 0; i < self->GetChildCount(); ++i)
            pieces.push_back(self->GetChild(i)->GetGameObject());
        return pieces;
    }
};
} // namespace

TEST_F(GroundPowerUpTest, PoppedUpKindsCannotBeTouchedForAQuarterSecondButTheRandomKindActsAtOnce)
{
    struct Row
    {
        const char* kind;
        std::function<PowerUpGround*()> make;
        // The effect's kind.
        brevix::Class* effect;
    };
    const Row rows[] = {
        {"cloud", [&] { return Ground<CloudGround, CloudActive>(kSpot, true); }, CloudActive::StaticClass()},
        {"anchor", [&] { return Ground<AnchorGround, AnchorActive>(kSpot, true, {kClassRigidbody, kClassHingeJoint}); },
         AnchorActive::StaticClass()},
        {"tomato", [&] { return Ground<TomatoGround, TomatoActive>(kSpot, true); }, TomatoActive::StaticClass()},
        {"bubble", [&] { return Ground<BubbleGround, BubbleActive>(kSpot, false); }, BubbleActive::StaticClass()},
        {"ice", [&] { return Ground<IceGround, IceActive>(kSpot, false); }, IceActive::StaticClass()},
        {"water", [&] { return Ground<WaterGround, WaterActive>(kSpot, false); }, WaterActive::StaticClass()},
    };
    Kart player = Player();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        PowerUpGround* ground = row.make();
        MoveTo(player, kSpot);
        RunFor(0.2);
        EXPECT_EQ(player.car->get_powerUpEffect(), nullptr) << "not yet";
        // Armed a quarter second after its start, touched at the next physics step.
        RunFor(0.15);
        PowerUpActive* effect = player.car->get_powerUpEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->klass, row.effect);
        // Back out, the effect and the object gone, before the next kind.
        MoveTo(player, Vector3f(0, 0.7f, 0));
        effect->CallDestroyEffectIm();
        OrmelEngine::Object::Destroy(ground->get_gameObject());
        RunFor(0.1);
    }

    // One of the random kind's effects, the only one here, from its first step.
    auto* random = Prefab<RandomGround>("Random", {kClassBoxCollider, kClassRigidbody, kClassAudioSource});
    Ormel::GameObject* object = NativeObject(random);
    Native<BoxCollider>(object)->SetSize(Vector3f(3, 3, 3));
    Native<BoxCollider>(object)->SetIsTrigger(true);
    Native<Rigidbody>(object)->SetIsKinematic(true);
    SetTag(object, "PUA");
    random->activate = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*random->activate)[0] = Prefab<OilActive>("Oil")->get_gameObject();
    // A piece without a collider is destroyed rather than thrown.
    Piece(object, Vector3f(0.5f, -1000, 0));
    Make("Bare", Vector3f(-0.5f, -1000, 0), {kClassRigidbody}, object);
    RandomGround* spawned = Spawn(random, kSpot);
    MoveTo(player, kSpot);
    RunFor(0.04);
    ASSERT_NE(player.car->get_powerUpEffect(), nullptr);
    EXPECT_EQ(player.car->get_powerUpEffect()->klass, OilActive::StaticClass());
    std::vector<Ormel::GameObject*> pieces = Pieces(spawned);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(Native<Rigidbody>(pieces[0])->GetIsKinematic());
}

TEST_F(GroundPowerUpTest, ABurstThrowsItsPiecesWithABangAndIsGoneFiveSecondsAfter)
{
    Kart player = Player();
    AudioClip* bang = Clip();
    TomatoGround* tomato = Ground<TomatoGround, TomatoActive>(kSpot, true);
    tomato->bangSound = Twin<OrmelEngine::AudioClip>(bang);
    RunFor(0.4);
    MoveTo(player, kSpot);
    RunFor(0.04);
    ASSERT_NE(player.car->get_powerUpEffect(), nullptr);
    Ormel::GameObject* object = NativeObject(tomato);
    EXPECT_FALSE(Native<BoxCollider>(object)->GetEnabled()) << "the parent is no longer touchable";
    EXPECT_TRUE(Native<Rigidbody>(object)->GetIsKinematic());
    AudioSource* audio = Native<AudioSource>(object);
    EXPECT_EQ(audio->GetClip(), bang->GetInstanceID());
    EXPECT_TRUE(audio->IsPlaying());
    // The pieces fly apart from the parent's place.
    MoveTo(player, Vector3f(0, 0.7f, 0));
    RunFor(0.1);
    Vector3f centre = object->GetTransform()->GetWorldPosition();
    for (Ormel::GameObject* piece : Pieces(tomato))
    {
        EXPECT_TRUE(Native<BoxCollider>(piece)->GetEnabled());
        EXPECT_FALSE(Native<Rigidbody>(piece)->GetIsKinematic());
        Vector3f away = piece->GetTransform()->GetWorldPosition() - centre;
        EXPECT_GT(Dot(Native<Rigidbody>(piece)->GetVelocity(), away), 0.0f) << "thrown away from the centre";
    }
    RunFor(4.7);
    EXPECT_TRUE(Alive(tomato));
    RunFor(0.2);
    EXPECT_FALSE(Alive(tomato));
}

TEST_F(GroundPowerUpTest, ABubbleActsOnceGoesAFifthOfASecondLaterAndLayer19RemovesItWithoutEffect)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    BubbleGround* bubble = Ground<BubbleGround, BubbleActive>(kSpot, false);
    RunFor(0.3);
    MoveTo(player, kSpot);
    RunFor(0.04);
    ASSERT_NE(player.car->get_powerUpEffect(), nullptr);
    Ormel::GameObject* object = NativeObject(bubble);
    EXPECT_FALSE(Native<MeshRenderer>(object)->IsEnabled());
    EXPECT_FALSE(Native<BoxCollider>(object)->GetEnabled());
    EXPECT_TRUE(Native<AudioSource>(object)->IsPlaying());
    // A second kart in the same spot a frame later gets nothing.
    MoveTo(computer, kSpot + Vector3f(0, 0, 0.5f));
    RunFor(0.1);
    EXPECT_EQ(computer.car->get_powerUpEffect(), nullptr);
    RunFor(0.1);
    EXPECT_FALSE(Alive(bubble));

    // An object on layer 19 removes an ice object at once, and nothing reaches a kart.
    IceGround* ice = Ground<IceGround, IceActive>(Vector3f(20, 0.7f, 20), false);
    RunFor(0.3);
    Ormel::GameObject* remover = Make("Shield", Vector3f(20, 0.7f, 20), {kClassBoxCollider, kClassRigidbody});
    Native<Rigidbody>(remover)->SetIsKinematic(true);
    remover->SetLayer(19);
    RunFor(0.04);
    EXPECT_FALSE(Alive(ice));
    MoveTo(computer, Vector3f(20, 0.7f, 20));
    RunFor(0.1);
    EXPECT_EQ(computer.car->get_powerUpEffect(), nullptr);
}

TEST_F(GroundPowerUpTest, AnOilSlickAndABoostStripStayAndActOnEveryKart)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    Ormel::GameObject* slick = Make("Slick", kSpot, {kClassBoxCollider});
    Native<BoxCollider>(slick)->SetSize(Vector3f(3, 3, 3));
    Native<BoxCollider>(slick)->SetIsTrigger(true);
    SetTag(slick, "PUA");
    AddScript<OilSlick>(slick)->powerUp = Prefab<OilActive>("Oil")->get_gameObject();
    for (const Kart* kart : {&player, &computer})
    {
        MoveTo(*kart, kSpot);
        RunFor(0.04);
        EXPECT_NE(OrmelEngine::SoftCast<OilActive>(kart->car->get_powerUpEffect()), nullptr);
        MoveTo(*kart, Vector3f(0, 0.7f, (float)(kart == &player ? -10 : -20)));
        RunFor(0.04);
    }
    EXPECT_TRUE(Native<BoxCollider>(slick)->GetEnabled());

    // The boost strip sounds for the player's kart only.
    Ormel::GameObject* strip = Make("Strip", Vector3f(30, 0.7f, 0), {kClassBoxCollider, kClassAudioSource});
    Native<BoxCollider>(strip)->SetSize(Vector3f(3, 3, 3));
    Native<BoxCollider>(strip)->SetIsTrigger(true);
    SetTag(strip, "PUA");
    AudioSource* sound = Native<AudioSource>(strip);
    sound->SetClip(Clip()->GetInstanceID());
    BoostPath* boost = AddScript<BoostPath>(strip);
    boost->powerUp = Prefab<BoostActive>("Boost")->get_gameObject();
    boost->powerUpAudio = Twin<OrmelEngine::AudioSource>(sound);
    MoveTo(computer, Vector3f(30, 0.7f, 0));
    RunFor(0.04);
    EXPECT_NE(computer.car->get_powerUpTurbo(), nullptr);
    EXPECT_FALSE(sound->IsPlaying());
    MoveTo(player, Vector3f(30, 0.7f, 0.5f));
    RunFor(0.04);
    EXPECT_NE(player.car->get_powerUpTurbo(), nullptr);
    EXPECT_TRUE(sound->IsPlaying());
}
} // namespace racetest

namespace racetest
{
TEST_F(GroundPowerUpTest, APowerUpModelTurnsAndBobsOnlyWhileSeenAndAnItemBoxDrawsANumber)
{
    Ormel::GameObject* model = Make("Model", Vector3f(0, 1, 0), {kClassMeshRenderer});
    auto* anim = AddScript<PowerUpAnim>(model);
    EXPECT_EQ(anim->speedRotation, 5.0f);
    EXPECT_EQ(anim->speedHover, 180.0f);
    EXPECT_EQ(anim->height, 0.5f);
    RunFor(0.5);
    EXPECT_EQ(model->GetTransform()->GetWorldPosition().y, 1.0f) << "unseen: nothing moves";
    Native<MeshRenderer>(model)->SetVisibleInScene(true);
    // A quarter of the bob: from 1 unit above the start (phase 0) down to half a unit; the
    // position a frame behind the phase.
    RunFor(0.5);
    EXPECT_NEAR(model->GetTransform()->GetWorldPosition().y, 1.5f, 0.04f);
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 2.5f, 0.05f);
    RunFor(0.5);
    EXPECT_NEAR(model->GetTransform()->GetWorldPosition().y, 1.0f, 0.02f) << "half a bob: back at the start";
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 5.0f, 0.05f);

    GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(4);
    for (int i = 0; i < 20; ++i)
    {
        auto* box = AddScript<PowerUpIten>(Make("ItemBox", Vector3f(0, -50, 0)));
        RunFrame(0.02);
        EXPECT_GE(box->power, 0);
        EXPECT_LT(box->power, 4);
    }
}
} // namespace racetest
