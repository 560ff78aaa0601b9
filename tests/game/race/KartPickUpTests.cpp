// What a kart meets on the track, through the physics step: item boxes and the power-up drawn
// for its place, coins and the wallet with its milestones, diamonds, checkpoints, the
// out-of-track zone and camera zones; the hits it takes from hard obstacles, other karts and
// solid ground power-ups; and the turbo.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "game/save/SavedKeys.h"
#include "game/race/PickUpEffectPool.h"
#include "game/race/PlayerAnimation.h"
#include "game/race/PopupInGame.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/PowerUpGround.h"
#include "game/race/PowerUpItems.h"
#include "game/race/PowerUpLaunchers.h"
#include "game/race/RaceRanking.h"
#include "game/race/RaceTwins.h"
#include "game/race/TorqueLook.h"
#include "game/race/VehicleManager.h"
#include "game/online/GameCenterController.h"
#include "game/save/Money.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
class KartPickUpTest : public PowerUpTest
{
protected:
    // A box of the size at the position, a trigger or solid, tagged and on the layer.
    Ormel::GameObject* Box(const char* name, Vector3f at, const char* tag, bool trigger, int layer = 0,
                           Vector3f size = Vector3f(2, 2, 2))
    {
        Ormel::GameObject* box = Make(name, at, {kClassBoxCollider});
        Native<BoxCollider>(box)->SetSize(size);
        Native<BoxCollider>(box)->SetIsTrigger(trigger);
        SetTag(box, tag);
        box->SetLayer(layer);
        return box;
    }
    // The kart put at the place, at rest, for the next physics step to find it there.
    static void MoveTo(const Kart& kart, Vector3f at)
    {
        kart.body->SetPosition(at);
        kart.body->SetVelocity(Vector3f(0, 0, 0));
    }
    // The pick-up effects made from the coin and diamond prefabs: a particle system emitting 50
    // a second and a legacy emitter of as many, its particles living 0.5 to 1 s, as the game's.
    void PickUpEffects()
    {
        auto effect = [this](const char* name) {
            Ormel::GameObject* prefab = MakePrefab(name, {kClassParticleSystem, kClassEllipsoidParticleEmitter});
            Native<ParticleSystem>(prefab)->SetEmissionRate(50.0f);
            auto* emitter = static_cast<ParticleEmitter*>(prefab->QueryComponent(kClassParticleEmitter));
            emitter->SetMinEmission(50.0f);
            emitter->SetMaxEmission(50.0f);
            emitter->SetMinEnergy(0.5f);
            emitter->SetMaxEnergy(1.0f);
            return Twin<OrmelEngine::GameObject>(prefab);
        };
        GM::effectCoin = effect("CoinEffect");
        GM::effectDiamond = effect("DiamondEffect");
    }
    // Enters a coin trigger at a fresh place; answers the coin's identifier.
    InstanceID DriveThroughCoin(const Kart& kart)
    {
        Vector3f at(m_Next, 0.7f, 40);
        m_Next += 10.0f;
        InstanceID coin = Box("Coin", at, "C", true)->GetInstanceID();
        MoveTo(kart, at);
        RunFrame(0.02);
        return coin;
    }
    static bool Exists(InstanceID id) { return FindObjectByInstanceID(id) != nullptr; }
    // The message banner of the scene's HUD; the text it shows.
    static std::string Shown(PopupInGame* banner) { return brevix::ToUtf8(banner->textMessage->get_text()); }
    static int32_t Saved(const char16_t* key) { return Game::GhostPrefs::GetInt(brevix::Intern(key), -1); }

    float m_Next = -100.0f;
};
} // namespace

TEST_F(KartPickUpTest, AnItemBoxGivesTheKartAPowerUpForItsPlaceAndNeverTheTurbo)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    GM::powerUps = brevix::NewArray<OrmelEngine::GameObject*>(3);
    const char* names[] = {"Turbo", "Bubble", "Ice"};
    for (int32_t i = 0; i < 3; ++i)
        (*GM::powerUps)[i] = Prefab<BubblePUUser>(names[i])->get_gameObject();
    Subscribe(GM::SetPowerUpIcon, EventRecorder::Make("icon")->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    auto chances = [](std::initializer_list<float> values) {
        auto* curves = brevix::NewArray<OrmelEngine::AnimationCurve*>(values.size());
        int32_t i = 0;
        for (float value : values)
            (*curves)[i++] = Curve(value, value);
        GM::powerUpChances = curves;
    };
    auto drive = [&](const Kart& kart, float x) {
        Ormel::GameObject* box = Box("ItemBox", Vector3f(x, 0.7f, 30), "PU", true);
        AddScript<PowerUpIten>(box);
        InstanceID id = box->GetInstanceID();
        MoveTo(kart, Vector3f(x, 0.7f, 30));
        RunFrame(0.02);
        return id;
    };
    struct Case
    {
        const char* what;
        std::initializer_list<float> curves;
        const char* held;
    };
    for (const Case& c : {Case{"all curves at 0: number 1", {0, 0, 0}, "Bubble(Clone)"},
                          Case{"the turbo's share goes to number 1", {1, 0, 0}, "Bubble(Clone)"},
                          Case{"only number 2", {0, 0, 3}, "Ice(Clone)"}})
    {
        SCOPED_TRACE(c.what);
        chances(c.curves);
        PowerUpUser* before = player.car->powerUp;
        InstanceID box = drive(player, m_Next += 10.0f);
        ASSERT_NE(player.car->powerUp, nullptr);
        EXPECT_EQ(brevix::ToUtf8(player.car->powerUp->get_gameObject()->get_name()), c.held);
        RunFrame(0.02);
        EXPECT_FALSE(Exists(box)) << "the box goes";
        // The one held before is lost: back in the pool, or taken from it again as a new launcher
        // of its kind, hidden and not yet to be fired.
        if (before != nullptr && before != player.car->powerUp)
            EXPECT_TRUE(Retired(before)) << "the one held before is lost";
        else if (before != nullptr)
            EXPECT_FALSE(before->get_CanRelease()) << "the one held before is lost";
    }
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"icon 1", "icon 1", "icon 2"}));
    // A computer-driven kart draws the same way, without the icon.
    chances({0, 0, 3});
    drive(computer, m_Next += 10.0f);
    ASSERT_NE(computer.car->powerUp, nullptr);
    EXPECT_EQ(EventRecorder::Lines().size(), 3u);
}

TEST_F(KartPickUpTest, ACoinPaysTheMultiplierToTheRaceAndTwiceItToTheWalletWhichIsSaved)
{
    Game::SavedKeys::IsCloudSync = true;
    Kart player = Player();
    PickUpEffects();
    Subscribe(GM::GotCoin, EventRecorder::Make("coin")->Handler<brevix::ActionOf<OrmelEngine::GameObject*>>("OnObject", 1));
    EXPECT_EQ(Money::get_GameMoney(), 1000) << "a fresh installation's";
    InstanceID coin = DriveThroughCoin(player);
    EXPECT_EQ(player.car->get_primaryCoin(), 1);
    EXPECT_EQ(Saved(u"Money"), 1002);
    EXPECT_EQ(PluginWrites(), (Lines{"cloud SetInt Money 1002", "service IsPlayerAuthenticated"}));
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"coin Coin"}));
    EXPECT_FALSE(Exists(coin));
    OrmelEngine::GameObject* effect = OrmelEngine::GameObject::Find(Text("CoinEffect(Clone)"));
    ASSERT_NE(effect, nullptr);
    RunFor(0.9);
    EXPECT_TRUE(effect->get_activeSelf());
    RunFor(0.15);
    EXPECT_FALSE(effect->get_activeSelf()) << "the pick-up effect lasts a second";

    // Under the coin doubler a coin counts 2, and 4 in the wallet.
    Spawn(Prefab<DoubleActive>("Double"))->CallInitPowerUp(player.car);
    DriveThroughCoin(player);
    EXPECT_EQ(player.car->get_primaryCoin(), 3);
    EXPECT_EQ(Saved(u"Money"), 1006);
}

// The script objects the race makes before its frames (a placed coin's, the scene's colliders')
// are the ones the pick-up's message and its receiver meet: a coin made ready, with an inactive
// collider on a child, keeps the very objects through its pick-up, which counts as before, and
// they read as destroyed once the coin is taken.
TEST_F(KartPickUpTest, ScriptObjectsMadeBeforeThePickUpAreTheOnesItMeets)
{
    Kart player = Player();
    PickUpEffects();
    Vector3f at(m_Next, 0.7f, 40);
    Ormel::GameObject* coin = Box("Coin", at, "C", true);
    Ormel::GameObject* inner = Make("Inner", at, {kClassBoxCollider}, coin);
    inner->Deactivate(kNormalDeactivate);
    Ormel::GameObject* checkpoint = Box("Checkpoint", Vector3f(-300, 0.7f, 40), "CP", true);
    auto twins = [](Ormel::GameObject* object) {
        return std::vector<ScriptingObject*>{Native<BoxCollider>(object)->GetScriptObject(), object->GetScriptObject(),
                                             object->GetTransform()->GetScriptObject()};
    };
    const std::vector<ScriptingObject*> none(3, nullptr);
    ASSERT_EQ(twins(coin), none) << "met by no script yet";
    ASSERT_EQ(twins(inner), none);
    ASSERT_EQ(twins(checkpoint), none);

    racetwins::MakeForColliders(Twin<OrmelEngine::GameObject>(coin));
    const std::vector<ScriptingObject*> made = twins(coin);
    for (Ormel::GameObject* object : {coin, inner})
        for (ScriptingObject* twin : twins(object))
            EXPECT_NE(twin, nullptr) << object->GetName();
    EXPECT_EQ(twins(checkpoint), none) << "only the object's own";
    racetwins::MakeForSceneColliders();
    for (ScriptingObject* twin : twins(checkpoint))
        EXPECT_NE(twin, nullptr);
    EXPECT_EQ(twins(coin), made);

    const InstanceID id = coin->GetInstanceID();
    MoveTo(player, at);
    RunFrame(0.02);
    EXPECT_EQ(player.car->get_primaryCoin(), 1);
    EXPECT_FALSE(Exists(id));
    for (ScriptingObject* twin : made)
        EXPECT_FALSE(OrmelEngine::Object::op_Implicit(static_cast<OrmelEngine::Object*>(twin)));
}

// The race's pick-up effects are made once: a pick-up shows a hidden one at its place, which
// plays from its beginning; two at once take two, and the pool keeps them for the next ones.
TEST_F(KartPickUpTest, APickUpShowsAPooledEffectFromItsBeginningAndThePoolGrowsToThoseShownAtOnce)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    PickUpEffects();
    PickUpEffectPool* pool = PickUpEffectPool::get_Instance();
    pool->Prepare(GM::effectCoin, 1);
    ASSERT_EQ(pool->CountOf(GM::effectCoin), 1);
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("CoinEffect(Clone)")), nullptr) << "made hidden";
    auto shown = [pool] {
        int32_t count = 0;
        for (int32_t i = 0; i < pool->effects->get_Count(); ++i)
            if (pool->effects->get_Item(i).effect->get_activeSelf())
                ++count;
        return count;
    };
    auto native = [](OrmelEngine::GameObject* effect) {
        return static_cast<Ormel::GameObject*>(PPtrToObject(effect->GetInstanceID()));
    };
    auto legacyParticles = [&](OrmelEngine::GameObject* effect) {
        return static_cast<ParticleEmitter*>(native(effect)->QueryComponent(kClassParticleEmitter))->GetParticleCount();
    };
    auto expectAt = [](OrmelEngine::GameObject* effect, float x) {
        OrmelEngine::Vector3 at = effect->get_transform()->get_position();
        EXPECT_NEAR(at.x, x, 1e-4f);
        EXPECT_NEAR(at.z, 40.0f, 1e-4f);
    };

    float x = m_Next;
    DriveThroughCoin(player);
    OrmelEngine::GameObject* effect = OrmelEngine::GameObject::Find(Text("CoinEffect(Clone)"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(pool->CountOf(GM::effectCoin), 1) << "the prepared one is shown";
    expectAt(effect, x);
    RunFor(0.5);
    ParticleSystem* particles = Native<ParticleSystem>(native(effect));
    EXPECT_GT(particles->GetTime(), 0.4f);
    EXPECT_GT(particles->GetParticleCount(), 10u);
    EXPECT_GT(legacyParticles(effect), 10);
    RunFor(0.55);
    EXPECT_FALSE(effect->get_activeSelf());

    // The next coin shows the same effect at its place, from its beginning.
    x = m_Next;
    DriveThroughCoin(player);
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("CoinEffect(Clone)")), effect);
    EXPECT_EQ(pool->CountOf(GM::effectCoin), 1);
    expectAt(effect, x);
    EXPECT_LT(particles->GetTime(), 0.05f);
    EXPECT_LT(particles->GetParticleCount(), 5u);
    EXPECT_LT(legacyParticles(effect), 5) << "the last showing's particles are gone";

    // Two karts through two coins in one frame while the first is still shown: three effects,
    // then no more for as many again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        float left = m_Next;
        float right = m_Next + 10.0f;
        m_Next += 20.0f;
        Box("Coin", Vector3f(left, 0.7f, 40), "C", true);
        Box("Coin", Vector3f(right, 0.7f, 40), "C", true);
        MoveTo(player, Vector3f(left, 0.7f, 40));
        MoveTo(computer, Vector3f(right, 0.7f, 40));
        RunFrame(0.02);
        EXPECT_EQ(pool->CountOf(GM::effectCoin), 3);
        EXPECT_EQ(shown(), 3);
        RunFor(1.05);
        EXPECT_EQ(shown(), 0);
        // The first one shown again for the next round.
        DriveThroughCoin(player);
    }
    EXPECT_EQ(pool->CountOf(GM::effectDiamond), 0) << "a diamond's effects are its own";
}

TEST_F(KartPickUpTest, EachCoinPassesAtMostOneMilestoneAndAFlagKeepsItFromComingBack)
{
    Game::SavedKeys::IsCloudSync = true;
    Kart player = Player();
    PickUpEffects();
    PopupInGame* banner = MakeBanner();
    plugins::GameServiceSetPlayerAuthenticated(true);
    // Past 1200: the first message, broken into lines of 40.
    Money::set_GameMoney(1199);
    DriveThroughCoin(player);
    EXPECT_EQ(Saved(u"M1200"), 1);
    EXPECT_EQ(Shown(banner), "Congratulations, you got more than 1200\ncoins. You can buy better equipment.");
    // Nothing more until 1600 is passed, then the next message waits behind the first.
    DriveThroughCoin(player);
    EXPECT_EQ(Saved(u"M1600"), -1);
    Money::set_GameMoney(1599);
    DriveThroughCoin(player);
    EXPECT_EQ(Saved(u"M1600"), 1);
    RunFor(5.1);
    EXPECT_EQ(Shown(banner), "Congratulations, you got more than 600\ncoins. You can buy better equipment.");
    // A flag already set is skipped and the next milestone is examined in the same pick-up.
    RunFor(5.1);
    Game::GhostPrefs::SetInt(brevix::Intern(u"M1200"), 1);
    Money::set_GameMoney(1899);
    DriveThroughCoin(player);
    EXPECT_EQ(Saved(u"M1900"), 1);
    EXPECT_EQ(Shown(banner), "Congratulations, you got more than 900\ncoins. You can buy better equipment.");
    // Past 10000: the big-bank achievement, and no message.
    RunFor(5.1);
    plugins::ResetPlugins();
    plugins::GameServiceSetPlayerAuthenticated(true);
    auto* records = brevix::List<Game::GameCenterAchievement*>::Create();
    auto* bank = brevix::New<Game::GameCenterAchievement>();
    bank->identifier = brevix::NewString(Money::kBigBank);
    records->Add(bank);
    Game::GameCenterController::achievementList = records;
    Money::set_GameMoney(9999);
    DriveThroughCoin(player);
    EXPECT_EQ(Saved(u"M10000"), 1);
    // Every change of the balance reports the progress while the service holds the achievements.
    EXPECT_EQ(PluginWrites(), (Lines{"cloud SetInt Money 9999", "service IsPlayerAuthenticated",
                                     "service ReportAchievement com.tressvik.wobbet.bigbank 99.99",
                                     "cloud SetInt Money 10001", "service IsPlayerAuthenticated",
                                     "service ReportAchievement com.tressvik.wobbet.bigbank 100",
                                     "service IsPlayerAuthenticated"}));
    EXPECT_EQ(Shown(banner), "Congratulations, you got more than 900\ncoins. You can buy better equipment.");
    // With every flag set nothing more happens.
    plugins::ResetPlugins();
    DriveThroughCoin(player);
    EXPECT_EQ(PluginWrites(), (Lines{"cloud SetInt Money 10003", "service IsPlayerAuthenticated"}));
    Game::GameCenterController::achievementList = nullptr;
}

TEST_F(KartPickUpTest, AMilestoneMessageTakesTheLocalisedEntryAndItsFont)
{
    Kart player = Player();
    PickUpEffects();
    PopupInGame* banner = MakeBanner();
    LocationText* entry = NewObject<LocationText>();
    entry->text = Text("Bravo! You have more than 1200 coins in the bank now.");
    entry->font = Text("Missing");
    LocalizationManager::texts = brevix::Dictionary<brevix::String*, LocationText*>::Create();
    LocalizationManager::texts->set_Item(Text("cong200"), entry);
    LocalizationManager::lang = OrmelEngine::SystemLanguage::Arabic;
    Money::set_GameMoney(1199);
    DriveThroughCoin(player);
    // Lines of 40, in reverse order for Arabic; a font the store has not got shows in the
    // banner's own.
    EXPECT_EQ(Shown(banner), "the bank now.\nBravo! You have more than 1200 coins in");
    EXPECT_EQ(banner->textMessage->get_font(), nullptr);
    EXPECT_EQ(FontStore::GetFont(Text("")), nullptr);
    EXPECT_EQ(FontStore::GetFont(nullptr), nullptr);
}

// Over the line the player's kart drives on while the end screens count its race: a coin it
// passes goes off the track uncounted and a diamond stays, the wallet as the screens count it.
TEST_F(KartPickUpTest, AfterItsFinishThePlayersKartTakesCoinsUncountedAndLeavesDiamonds)
{
    Kart player = Player();
    PickUpEffects();
    player.car->finishedRace = true;
    InstanceID coin = DriveThroughCoin(player);
    EXPECT_FALSE(Exists(coin)) << "off the track";
    EXPECT_EQ(player.car->get_primaryCoin(), 0);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    InstanceID diamond = Box("Diamond", Vector3f(-30, 0.7f, 40), "D", true)->GetInstanceID();
    MoveTo(player, Vector3f(-30, 0.7f, 40));
    RunFrame(0.02);
    EXPECT_TRUE(Exists(diamond)) << "left where it is";
    EXPECT_EQ(player.car->get_secondaryCoin(), 0);
    EXPECT_EQ(Money::get_GameDiamonds(), 50);
}

TEST_F(KartPickUpTest, AComputerDriverTakesCoinsUncountedAndLeavesDiamonds)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    PickUpEffects();
    Subscribe(GM::GotCoin, EventRecorder::Make("coin")->Handler<brevix::ActionOf<OrmelEngine::GameObject*>>("OnObject", 1));
    InstanceID coin = DriveThroughCoin(computer);
    EXPECT_FALSE(Exists(coin)) << "off the track";
    EXPECT_NE(OrmelEngine::GameObject::Find(Text("CoinEffect(Clone)")), nullptr);
    EXPECT_EQ(computer.car->get_primaryCoin(), 0);
    EXPECT_EQ(Money::get_GameMoney(), 1000);
    EXPECT_TRUE(EventRecorder::Lines().empty());
    EXPECT_TRUE(plugins::PluginCalls().empty());

    InstanceID diamond = Box("Diamond", Vector3f(-30, 0.7f, 40), "D", true)->GetInstanceID();
    MoveTo(computer, Vector3f(-30, 0.7f, 40));
    RunFrame(0.02);
    EXPECT_TRUE(Exists(diamond)) << "left where it is";
    EXPECT_EQ(Money::get_GameDiamonds(), 50);

    // The player's kart takes it: one in the race, two in the wallet.
    Subscribe(player.car->_gotSecondaryCoin,
              EventRecorder::Make("diamond")->Handler<brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>>("OnCountObject", 2));
    MoveTo(player, Vector3f(-30, 0.7f, 40));
    RunFrame(0.02);
    EXPECT_EQ(player.car->get_secondaryCoin(), 1);
    EXPECT_EQ(Money::get_GameDiamonds(), 52);
    EXPECT_EQ(Saved(u"Diamonds"), 52);
    EXPECT_FALSE(Exists(diamond));
    EXPECT_NE(OrmelEngine::GameObject::Find(Text("DiamondEffect(Clone)")), nullptr);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"diamond 1 Diamond"}));
}

TEST_F(KartPickUpTest, CheckpointsTheOutOfTrackZoneAndCameraZones)
{
    Kart player = Player();
    Kart computer = Computer("Computer", Vector3f(8, 0.7f, 0));
    EventRecorder* recorder = EventRecorder::Make("race");
    Subscribe(GM::carInCheckpoint, recorder->Handler<brevix::ActionOf2<Car*, OrmelEngine::Collider*>>("OnCheckpoint", 2));
    Subscribe(GM::FarCamZoom, recorder->Handler<brevix::ActionOf<Zoom>>("OnZoom", 1));
    Box("CP07", Vector3f(-50, 0.7f, 0), "CP", true);
    Box("Far", Vector3f(-40, 0.7f, 0), "CZO", true);
    Box("Close", Vector3f(-30, 0.7f, 0), "CZI", true);
    Box("Normal", Vector3f(-20, 0.7f, 0), "CZN", true);
    Box("Slick", Vector3f(-10, 0.7f, 0), "Oil", true);
    for (float x : {-50.0f, -40.0f, -30.0f, -20.0f, -10.0f})
    {
        MoveTo(player, Vector3f(x, 0.7f, 0));
        RunFrame(0.02);
        MoveTo(computer, Vector3f(x, 0.7f, 0.5f));
        RunFrame(0.02);
    }
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"race Player CP07", "race Computer CP07", "race zoom 2", "race zoom 0",
                                             "race zoom 1"}))
        << "camera zones for the player's kart only; oil does nothing";

    // Out of the track: back on the last checkpoint passed; a kart that passed none stays.
    Ormel::GameObject* node = Make("CP02", Vector3f(60, 0.7f, 0));
    Box("Out", Vector3f(-60, 0.7f, 0), "OUT", true);
    MoveTo(computer, Vector3f(-60, 0.7f, 0));
    RunFrame(0.02);
    EXPECT_NEAR(computer.object->GetTransform()->GetWorldPosition().x, -60.0f, 0.5f);
    computer.car->set_currentNode(Node::Create(Twin<OrmelEngine::Transform>(node->GetTransform())));
    MoveTo(computer, Vector3f(-65, 0.7f, 0));
    RunFrame(0.02);
    MoveTo(computer, Vector3f(-60, 0.7f, 0));
    RunFrame(0.02);
    EXPECT_NEAR(computer.object->GetTransform()->GetWorldPosition().x, 60.0f, 0.5f);
}

TEST_F(KartPickUpTest, AHardObstacleThrowsTheKartBackSlowsItAndHurtsIt)
{
    Kart player = Player(Vector3f(0, 50, 0));
    player.body->SetUseGravity(false);
    player.wheels->CancelInvoke(brevix::Intern(u"Calculate"));
    Box("Wall", Vector3f(0, 50, 4), "Untagged", false, 15, Vector3f(10, 10, 1));
    MoveTo(player, Vector3f(0, 50, 2));
    player.body->SetVelocity(Vector3f(0, 0, 2.5f));
    player.car->sVel = player.car->cVel = 100.0f;
    player.car->set_health(1.0f);
    int frames = 0;
    while (player.car->get_health() == 1.0f && frames++ < 50)
        RunFrame(0.02);
    EXPECT_FLOAT_EQ(player.car->get_health(), 1.0f - 0.0011f);
    EXPECT_FLOAT_EQ(player.car->sVel, 75.0f) << "a quarter of the smoothed speed cap goes";
    RunFrame(0.02);
    EXPECT_LT(player.body->GetVelocity().z, -1.0f) << "thrown back";
}

TEST_F(KartPickUpTest, HitsFasterThanTwoAreReportedAndFasterThanFiveAndAHalfShakeTheDriver)
{
    Kart player = Player();
    auto* driver = AddScript<PlayerAnimation>(player.object);
    player.car->animationController = driver;
    Subscribe(player.car->hardCollision, EventRecorder::Make("hit")->Handler<HardCollision>("OnHit", 2));
    Ormel::GameObject* wall = Box("Wall", Vector3f(0, 0.7f, 4), "Untagged", false, 15, Vector3f(10, 10, 1));
    // The collision as the physics step hands it to the kart: the wall ahead, met head-on.
    auto hit = [&](float speed) {
        auto* collision = brevix::New<OrmelEngine::Collision>();
        collision->m_RelativeVelocity = OrmelEngine::Vector3{0, 0, -speed};
        collision->m_Collider = Twin<OrmelEngine::Collider>(Native<BoxCollider>(wall));
        collision->m_Contacts = brevix::NewArray<OrmelEngine::ContactPoint>(1);
        (*collision->m_Contacts)[0].m_Point = OrmelEngine::Vector3{0.2f, 0.7f, 3.5f};
        (*collision->m_Contacts)[0].m_Normal = OrmelEngine::Vector3{0, 0, -1};
        player.car->OnCollisionEnter(collision);
    };
    struct Case
    {
        float speed;
        bool reported, impact;
    };
    for (const Case& c : {Case{6.0f, true, true}, Case{2.5f, true, false}, Case{1.0f, false, false}})
    {
        SCOPED_TRACE(c.speed);
        EventRecorder::Lines().clear();
        driver->state = PlayerAnimation::State::front;
        player.car->set_health(1.0f);
        player.car->sForce = 8.0f;
        player.car->sVel = 4.0f;
        hit(c.speed);
        EXPECT_FLOAT_EQ(player.car->get_health(), 1.0f - 0.0011f);
        EXPECT_FLOAT_EQ(player.car->sForce, 6.0f);
        EXPECT_FLOAT_EQ(player.car->sVel, 3.0f);
        EXPECT_EQ(driver->state == PlayerAnimation::State::damage, c.impact);
        char line[64];
        snprintf(line, sizeof(line), "hit %.1f at (0.2, 0.7, 3.5)", c.speed);
        EXPECT_EQ(EventRecorder::Lines(), c.reported ? Lines{line} : Lines{});
    }
}

TEST_F(KartPickUpTest, OtherKartsHurtALittleAndSolidGroundPowerUpsAct)
{
    Kart player = Player(Vector3f(0, 50, 0));
    Kart computer = Computer("Computer", Vector3f(0, 50, 3));
    for (const Kart* kart : {&player, &computer})
    {
        kart->body->SetUseGravity(false);
        kart->wheels->CancelInvoke(brevix::Intern(u"Calculate"));
        kart->car->sVel = kart->car->cVel = 100.0f;
        kart->car->set_health(1.0f);
    }
    player.body->SetVelocity(Vector3f(0, 0, 2));
    int frames = 0;
    while (computer.car->get_health() == 1.0f && frames++ < 50)
        RunFrame(0.02);
    EXPECT_FLOAT_EQ(computer.car->get_health(), 1.0f - 0.00022f);
    EXPECT_FLOAT_EQ(player.car->get_health(), 1.0f - 0.00022f);

    // A solid object on layer 18 tagged "PUA" acts through the collision; untagged it does not.
    Ormel::GameObject* solid = Box("Slick", Vector3f(20, 50, 4), "PUA", false, 18, Vector3f(4, 4, 1));
    AddScript<OilSlick>(solid)->powerUp = Prefab<OilActive>("Oil")->get_gameObject();
    Ormel::GameObject* untagged = Box("Plain", Vector3f(40, 50, 4), "Untagged", false, 18, Vector3f(4, 4, 1));
    AddScript<OilSlick>(untagged)->powerUp = Prefab<OilActive>("Oil")->get_gameObject();
    for (float x : {40.0f, 20.0f})
    {
        player.body->SetPosition(Vector3f(x, 50, 2));
        player.body->SetVelocity(Vector3f(0, 0, 3));
        RunFor(0.3);
        EXPECT_EQ(player.car->get_powerUpEffect() != nullptr, x == 20.0f) << x;
    }
}

TEST_F(KartPickUpTest, ATurboJumpsTheSpeedCapRunsItsTimeAndEndsWithItsTimer)
{
    Kart player = Player();
    Car* car = player.car;
    car->properties->turboTime = 1.5f;
    car->_turboVel = 1.2f;
    car->_turboForce = 2.0f;
    EventRecorder* recorder = EventRecorder::Make("turbo");
    Subscribe(car->activateTurbo, recorder->Handler<ActivateTurbo>("OnAction", 0));
    Subscribe(car->deactivateTurbo, EventRecorder::Make("end")->Handler<DeactivateTurbo>("OnAction", 0));
    Raise(GM::Start);

    // The count: 2 gives 1 and true, 1 gives 0 and false, 0 stays 0 and answers false.
    struct Case
    {
        uint8_t before, after;
        bool answer;
    };
    for (const Case& c : {Case{2, 1, true}, Case{1, 0, false}, Case{0, 0, false}})
    {
        car->set_turbos(c.before);
        EXPECT_EQ(car->ActivateTurboFunction(), c.answer) << (int)c.before;
        EXPECT_EQ(car->get_turbos(), c.after) << (int)c.before;
        car->StopAllCoroutines();
    }
    EventRecorder::Lines().clear();
    car->ActivateTurboFunction();
    EXPECT_FLOAT_EQ(car->sVel, 1.2f * 8.0f) << "the speed cap jumps at once";
    EXPECT_FLOAT_EQ(car->cVel, 1.2f * 8.0f);
    EXPECT_FLOAT_EQ(car->sForce, 2.0f * 15.0f);
    EXPECT_FLOAT_EQ(car->cForce, 1.0f * 8.0f) << "falling back to the kart's own force";
    EXPECT_TRUE(car->get_inTurbo());
    RunFrame(0.02);
    EXPECT_LT(car->sForce, 30.0f);
    EXPECT_GT(car->sForce, 8.0f);
    RunFor(1.4);
    EXPECT_TRUE(car->get_inTurbo());
    RunFor(0.15);
    EXPECT_FALSE(car->get_inTurbo());
    EXPECT_FLOAT_EQ(car->cVel, 5.0f);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"turbo", "end"}));

    // A second turbo within the first one's time ends with the first one's timer.
    car->ActivateTurboFunction();
    RunFor(1.0);
    car->ActivateTurboFunction();
    RunFor(0.55);
    EXPECT_FALSE(car->get_inTurbo()) << "cut short";
    RunFor(1.0);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"turbo", "end", "turbo", "turbo", "end", "end"}));
}

TEST_F(KartPickUpTest, ATurboEffectKeepsANonRemovableEffectAndTakesItsFactor)
{
    Kart player = Player();
    Car* car = player.car;
    car->properties->turboTime = 5.0f;
    ShieldActive* shield = Spawn(Prefab<ShieldActive>("Shield"));
    shield->CallInitPowerUp(car);
    BoostActive* boost = Spawn(Prefab<BoostActive>("Boost"));
    boost->CallInitPowerUp(car);
    boost->descriptor->maxVel = 1.5f;
    car->AddPowerUpEffect(boost);
    EXPECT_EQ(car->get_powerUpEffect(), shield);
    EXPECT_FLOAT_EQ(car->cVel, 1.0f * 8.0f * 1.5f) << "turbo speed times the turbo's factor";
    // The boost ends after its 2 s, the turbo with it.
    RunFor(2.1);
    EXPECT_EQ(car->get_powerUpTurbo(), nullptr);
    EXPECT_FALSE(car->get_inTurbo());
    EXPECT_FLOAT_EQ(car->cVel, 5.0f);
    EXPECT_EQ(car->get_powerUpEffect(), shield);
}
} // namespace racetest
