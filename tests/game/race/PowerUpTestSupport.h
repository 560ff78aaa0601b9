#pragma once
// Race scenes with power-ups: the player's kart and computer-driven ones on a ground, prefabs of
// effects, launchers and track objects under the inactive prefab holder, and a record of the
// screen-overlay events.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/framework/Localization.h"
#include "game/race/PowerUpActive.h"
#include "game/race/PowerUpUser.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/Transform.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using Lines = std::vector<std::string>;

class PowerUpTest : public RaceTest
{
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        plugins::ResetPlugins();
    }
    void TearDown() override
    {
        RaceTest::TearDown();
        plugins::ResetPlugins();
        Game::LocalizationManager::texts = nullptr;
        Game::LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
        // The tests fill the entries themselves: no start-up read of the strings files.
        Game::LocalizationManager::inited = true;
        Game::FontStore::fonts = nullptr;
    }

    // A kart standing on the ground (made on first need), started: the player's one is
    // GM.mainCar. Every kart made joins GM.cars and GM.positionsDic in the order made.
    Kart Racer(const std::string& name, Vector3f position, bool computerDriven)
    {
        if (m_Ground == nullptr)
            m_Ground = MakeGround("RA");
        Kart kart = MakeKart(name, position, computerDriven);
        kart.object->SetLayer(8);
        if (!computerDriven)
            Game::GM::mainCar = kart.car;
        m_Karts.push_back(kart.car);
        auto* cars = brevix::NewArray<Game::Car*>(m_Karts.size());
        auto* places = brevix::Dictionary<Game::Car*, int32_t>::Create();
        for (size_t i = 0; i < m_Karts.size(); ++i)
        {
            (*cars)[i] = m_Karts[i];
            places->set_Item(m_Karts[i], (int32_t)i);
        }
        Game::GM::cars = cars;
        Game::GM::positionsDic = places;
        RunFrame(0.02);
        return kart;
    }
    Kart Player(Vector3f position = Vector3f(0, 0.7f, 0)) { return Racer("Player", position, false); }
    Kart Computer(const std::string& name, Vector3f position) { return Racer(name, position, true); }

    // A script component on a new prefab with the engine components.
    template <class T>
    T* Prefab(const std::string& name, std::initializer_list<ClassID> components = {})
    {
        return AddScript<T>(MakePrefab(name, components));
    }
    // A copy of the prefab's object in the scene, and its component of the prefab's kind.
    template <class T>
    T* Spawn(T* prefab, Vector3f position = Vector3f(0, 0, 0))
    {
        auto* copy = OrmelEngine::StrictCast<OrmelEngine::GameObject>(
            OrmelEngine::Object::Instantiate(prefab->get_gameObject()));
        copy->get_transform()->set_position(OrmelEngine::Vector3{position.x, position.y, position.z});
        return copy->template GetComponent<T>();
    }
    static Ormel::GameObject* NativeObject(OrmelEngine::Component* component)
    {
        return static_cast<Ormel::GameObject*>(PPtrToObject(component->get_gameObject()->GetInstanceID()));
    }
    // Gone, or going at the end of this frame.
    static bool Alive(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }
    // Back in the race's pool of launchers: hidden, without a parent, and not in use.
    static bool Retired(Game::PowerUpUser* launcher)
    {
        if (!Alive(launcher) || launcher->get_gameObject()->get_activeSelf() ||
            launcher->get_transform()->get_parent() != nullptr || Game::PowerUpUser::pool == nullptr)
            return false;
        for (int32_t i = 0; i < Game::PowerUpUser::pool->get_Count(); ++i)
            if (Game::PowerUpUser::pool->get_Item(i).launcher == launcher)
                return !Game::PowerUpUser::pool->get_Item(i).inUse;
        return false;
    }

    // The overlay events as "on N" and "off N" lines of the recorder.
    void RecordOverlays()
    {
        Game::Subscribe(Game::GM::ActivatePowerUpEffect, EventRecorder::Make("on")->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
        Game::Subscribe(Game::GM::DeactivatePowerUpEffect,
                  EventRecorder::Make("off")->Handler<brevix::ActionOf<int32_t>>("OnInt", 1));
    }

    Ormel::GameObject* m_Ground = nullptr;
    std::vector<Game::Car*> m_Karts;
};
} // namespace racetest
