#pragma once
// A fixture for particle systems on game objects: each made system's game object is destroyed
// after the test, once the frame's jobs are done.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"

class ParticleSceneTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ParticleSystem::SyncJobs();
        for (InstanceID id : m_Made)
            if (Object* object = PPtrToObject(id))
                DestroyObjectHighLevel(object);
        m_Made.clear();
    }

    // A particle system on a new active game object with a transform (and the renderer a new
    // system adds).
    ParticleSystem* Make(const char* name = "Sparks")
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        std::string error;
        auto* system = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
        EXPECT_NE(system, nullptr) << error;
        return system;
    }

    // A playing system that emits nothing by itself: rate 0, start speed 0, lifetime 5, no
    // shape (particles start at the emitter, heading along its z).
    ParticleSystem* MakeQuiet(const char* name = "Embers")
    {
        ParticleSystem* system = Make(name);
        system->GetShapeModule().SetEnabled(false);
        system->GetEmissionModule().rate.scalar = 0.0f;
        system->GetInitialModule().startSpeed.scalar = 0.0f;
        system->GetInitialModule().startLifetime.scalar = 5.0f;
        system->Play();
        return system;
    }

    // The current quality level's "particleRaycastBudget" (the quality settings made when
    // there are none).
    static void SetRayBudget(int32_t budget)
    {
        if (GetQualitySettingsPtr() == nullptr)
            SetManagerInContext(kQualitySettingsSlot, CreateGameManagerFromCode(kClassQualitySettings));
        QualitySettings& quality = GetQualitySettings();
        quality.GetLevels()[(size_t)quality.GetCurrentIndex()].particleRaycastBudget = budget;
    }

    std::vector<InstanceID> m_Made;
};
