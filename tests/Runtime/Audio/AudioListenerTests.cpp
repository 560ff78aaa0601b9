// The listener over the kit: its attributes each frame, and which of several is heard.

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// Drives real listener components through the manager's frame and fixed updates and reads back
// what the kit was told. SetUp starts the kit and puts a time manager at 0 s into its slot,
// Listener places a registered listener, and Frame moves the clock and updates the manager. The
// tests then compare KitState with the position, velocity and axes they expect.
class AudioListenerTest : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Time->SetTime(0.0);
    }
    void TearDown() override
    {
        // Objects go in creation order and before the kit does, so in the rigid body test the
        // listener's object is destroyed ahead of the body it hangs under.
        for (Ormel::GameObject* gameObject : m_Made)
            DestroyObjectHighLevel(gameObject);
        // The slot is emptied first, so the context never holds a pointer to a deleted time
        // manager.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        AudioManagerFixture::TearDown();
    }
    AudioListener* Listener(const Vector3f& at)
    {
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponentsAndFlags("Ears", true, 0, "Transform", "AudioListener", nullptr);
        m_Made.push_back(gameObject);
        gameObject->GetTransform()->SetLocalPosition(at);
        auto* listener = static_cast<AudioListener*>(gameObject->QueryComponent(kClassAudioListener));
        // Registered where it stands.
        listener->SetEnabled(false);
        // Switching off and on after the move makes the new place the starting point for velocity.
        // Otherwise the first test's step to x = 2 could be measured from the origin, 2 / 0.02 =
        // 100 instead of 50.
        listener->SetEnabled(true);
        return listener;
    }
    void Frame(double seconds)
    {
        // Time moves before the update, so the manager sees this frame's length when it works out
        // a speed.
        m_Time->SetTime(m_Time->GetCurTime() + seconds);
        m_Manager->Update();
    }

    TimeManager* m_Time = nullptr;
    std::vector<Ormel::GameObject*> m_Made;
};

TEST_F(AudioListenerTest, TheKitHearsWhereTheListenerIsAndHowFastItMoves)
{
    AudioListener* listener = Listener(Vector3f(1, 2, 3));
    ASSERT_EQ(m_Manager->GetFirstListener(), listener);
    listener->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(2, 2, 3));
    Frame(0.02);
    EXPECT_EQ(listener->GetUpdateMode(), 2u) << "no rigid body: the frame's update";
    const FmodTestSystemState state = KitState();
    EXPECT_FLOAT_EQ(state.listenerPosition.x, 2.0f);
    // One unit along x, from 1 to 2, in 0.02 s gives 1 / 0.02 = 50.
    EXPECT_NEAR(state.listenerVelocity.x, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(state.listenerVelocity.y, 0.0f);
    EXPECT_FLOAT_EQ(state.listenerForward.z, 1.0f);
    EXPECT_FLOAT_EQ(state.listenerUp.y, 1.0f);
    Frame(0.02);
    EXPECT_NEAR(KitState().listenerVelocity.x, 0.0f, 1e-6f) << "standing still";
}

TEST_F(AudioListenerTest, UnderARigidBodyTheListenerMovesInTheFixedStep)
{
    AudioListener* listener = Listener(Vector3f(0, 0, 0));
    Ormel::GameObject* body = CreateGameObjectWithComponentsAndFlags("Body", true, 0, "Transform", "Rigidbody", nullptr);
    m_Made.push_back(body);
    // The listener keeps its local position of zero, so its world position becomes the body's and
    // the move to z = 4 carries it along.
    listener->GetGameObject()->GetTransform()->SetParent(body->GetTransform(), kLocalPositionStays);
    body->GetTransform()->SetLocalPosition(Vector3f(0, 0, 4));
    Frame(0.02);
    EXPECT_EQ(listener->GetUpdateMode(), 1u);
    EXPECT_FLOAT_EQ(KitState().listenerPosition.z, 0.0f) << "the frame's update leaves it";
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(KitState().listenerPosition.z, 4.0f);
}

TEST_F(AudioListenerTest, OfTwoListenersTheOneRegisteredLastIsHeardAndMeasuredFrom)
{
    AudioListener* first = Listener(Vector3f(10, 0, 0));
    AudioListener* second = Listener(Vector3f(-5, 0, 0));
    Frame(0.02);
    EXPECT_EQ(m_Manager->GetFirstListener(), second);
    EXPECT_FLOAT_EQ(KitState().listenerPosition.x, -5.0f);
    // Disabling takes the second listener off the list, and the one registered before it is heard
    // again.
    second->SetEnabled(false);
    EXPECT_EQ(m_Manager->GetFirstListener(), first);
    Frame(0.02);
    EXPECT_FLOAT_EQ(KitState().listenerPosition.x, 10.0f);
}
} // namespace
