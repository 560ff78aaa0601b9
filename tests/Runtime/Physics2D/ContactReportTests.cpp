// The contact reports as far as the step and the colliders drive them: enter, stay and exit
// of a touching pair, and what rebuilding or disabling a collider does to a pair.

#include <algorithm>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

using Ormel::GameObject;

namespace
{
// The contact messages heard since the last call, sorted: each side hears its own.
std::vector<std::string> TakeContacts()
{
    std::vector<std::string> lines;
    for (const std::string& line : MessageRecorder::Heard())
        if (line.find("2D") != std::string::npos)
            lines.push_back(line);
    MessageRecorder::Heard().clear();
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Both(const std::string& message)
{
    return {"Ball " + message, "Floor " + message};
}
}

class ContactReportTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        floor = Make("Floor", {kClassBoxCollider2D, kClassLight});
        Get<BoxCollider2D>(floor)->SetSize(Vector2f(10.0f, 1.0f));
        ball = Make("Ball");
        T(ball)->SetLocalPosition(Vector3f(0.0f, 0.95f, 0.0f));
        for (ClassID classID : {kClassRigidbody2D, kClassCircleCollider2D, kClassLight})
            CreateAndAddComponent(*ball, classID, nullptr);
        MessageRecorder::Heard().clear();
    }

    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(ContactReportTest, ATouchingPairEntersStaysAndExits)
{
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionEnter2D"));
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionStay2D"));
    const ContactRecord2D* record = GetCollisionListener2D().FindPair(*Get<BoxCollider2D>(floor), *Get<CircleCollider2D>(ball));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->contactCount, 1);
    EXPECT_GE(record->pointCount, 1);
    EXPECT_FALSE(record->isTrigger);

    // Lifted away by a script: one exit, then nothing.
    T(ball)->SetLocalPosition(Vector3f(0.0f, 10.0f, 0.0f));
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionExit2D"));
    Step();
    EXPECT_TRUE(TakeContacts().empty());
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
}

TEST_F(ContactReportTest, FixturesRebuiltWhileTouchingStayWithoutExitOrEnter)
{
    Step(2);
    TakeContacts();
    Get<BoxCollider2D>(floor)->SetSize(Vector2f(12.0f, 1.0f));
    Get<CircleCollider2D>(ball)->SetIsTrigger(true);
    Step();
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"Ball OnTriggerStay2D Floor", "Floor OnTriggerStay2D Ball"}));
}

TEST_F(ContactReportTest, ADisabledColliderNeverSendsAnExit)
{
    Step(2);
    TakeContacts();
    Get<BoxCollider2D>(floor)->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(TakeContacts().empty());
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);

    // Enabled again under the resting ball: a fresh enter.
    T(ball)->SetLocalPosition(Vector3f(0.0f, 0.95f, 0.0f));
    Get<BoxCollider2D>(floor)->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeContacts(), Both("OnCollisionEnter2D"));
}
