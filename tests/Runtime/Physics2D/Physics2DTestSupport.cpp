/*
 * Gives each 2D physics test a known world and checks that the world is empty again afterwards.
 * SetUp supplies missing managers, loads default settings and clears the recorded messages; Make
 * and Load build objects, and TearDown destroys those made by Make, found by instance identifier.
 * Messages reach Record, which turns them into text lines in one static list, and TakeContacts
 * filters and empties that list. The list and the message hook are shared by the whole process, so
 * they must be reset between tests.
 */
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"

using Ormel::GameObject;

std::vector<std::string>& MessageRecorder::Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

std::function<void(const std::string&, MessageRecorder&)>& MessageRecorder::OnMessage()
{
    static std::function<void(const std::string&, MessageRecorder&)> action;
    return action;
}

namespace
{
// The cast holds because this handler is registered for kClassLight alone, the class identifier
// MessageRecorder takes here.
void Record(Object* receiver, int messageID, MessageData& data)
{
    MessageRecorder& recorder = *static_cast<MessageRecorder*>(receiver);
    std::string message = GetMessageRegistry()->GetMessageName(messageID);
    std::string line = std::string(recorder.GetName()) + " " + message;
    // The data type picks the suffix: a collider adds its name, an integer its value, and
    // collision messages, being neither, stay at name and message.
    if (data.type == kClassCollider2D)
        line += std::string(" ") + data.GetData<Collider2D*>()->GetName();
    else if (data.type == kMessageParameterInt)
        line += " " + std::to_string(data.GetData<int32_t>());
    MessageRecorder::Heard().push_back(line);
    // The line is already in the list when the hook runs, so a hook can find its own message
    // there. Calling an empty std::function would throw, hence the test.
    if (MessageRecorder::OnMessage())
        MessageRecorder::OnMessage()(message, recorder);
}

void InitializeRecorder()
{
    for (const MessageIdentifier* message : {&kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D})
        RegisterMessageHandler(kClassLight, *message, Record, kClassCollider2D);
    for (const MessageIdentifier* message : {&kCollisionEnter2D, &kCollisionStay2D, &kCollisionExit2D})
        RegisterMessageHandler(kClassLight, *message, Record, kMessageParameterCollision2D);
    RegisterMessageHandler(kClassLight, kTransformChanged, Record, kMessageParameterInt);
}
}

ORMEL_IMPLEMENT_CLASS(MessageRecorder, InitializeRecorder, nullptr, nullptr);

void Physics2DTest::SetUp()
{
    // The managers are created only while their slots are empty. Later tests reuse them with
    // whatever the previous test left, which is why time and settings are reset below.
    if (GetTimeManagerPtr() == nullptr)
        SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    if (GetPhysics2DSettingsPtr() == nullptr)
        SetManagerInContext(kPhysics2DSettingsSlot, CreateGameManagerFromCode(kClassPhysics2DSettings));
    // One Step then advances the world by 0.02 seconds; tests that work out positions from
    // velocities depend on it.
    GetTimeManager().SetFixedDeltaTime(0.02f);
    GetTimeManager().ResetTime();
    // Every test starts from the default settings, matrix included, applied to the world.
    LoadSettings(StoredPhysics2DSettings(StoredSettings2D()));
    MessageRecorder::Heard().clear();
    MessageRecorder::OnMessage() = nullptr;
}

void Physics2DTest::TearDown()
{
    // Destroying objects can still send messages, and a hook may hold references to locals of a
    // test body that has already ended, so it goes first.
    MessageRecorder::OnMessage() = nullptr;
    // Newest first, so later objects go before those they may have been built on.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        // Looked up by identifier because the test, or the destruction of a parent, may already
        // have removed the object; a kept pointer would dangle.
        GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindObjectByInstanceID(*it));
        if (gameObject != nullptr && !gameObject->IsDestroying())
            DestroyGameObjectHierarchy(*gameObject);
    }
    m_Made.clear();
    // Nothing the test made stays in the world: only the ground body, without fixtures.
    EXPECT_EQ(World().GetBodyCount(), 1);
    // The ground body is shared by colliders without a rigid body, so a fixture left on it would
    // show up in the next test's queries.
    EXPECT_EQ(GetPhysics2DGroundBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(GetCollisionListener2D().GetPairCount(), 0u);
}

GameObject* Physics2DTest::Make(const char* name, std::initializer_list<ClassID> components, bool activate)
{
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    // Recorded before the components are added, so the object is cleaned up even if adding one
    // fails.
    m_Made.push_back(gameObject->GetInstanceID());
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    // EXPECT rather than ASSERT, since a fatal googletest assertion cannot be used in a function
    // that returns a value.
    for (ClassID classID : components)
        EXPECT_NE(CreateAndAddComponent(*gameObject, classID, nullptr), nullptr) << ClassIDToClassName(classID);
    // Activation comes last, so the components listed are in place when the object becomes active.
    if (activate)
        gameObject->Activate();
    return gameObject;
}

Object* Physics2DTest::Load(GameObject* gameObject, ClassID classID, const dynamic_array<uint8_t>& stored)
{
    Ormel::Component* component =
        static_cast<Ormel::Component*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    // The values are read before the component joins the game object, so it is never attached in
    // its unread state.
    ReadObjectFromBuffer(*component, stored, kNoTransferFlags);
    gameObject->AppendComponent(component);
    component->AfterLoad(kAfterLoadFromDisk);
    gameObject->UpdateSupportedMessages();
    return component;
}

void Physics2DTest::LoadSettings(const dynamic_array<uint8_t>& stored)
{
    // The live settings object is overwritten in place, so the loaded values last until the next
    // load, at the latest the one in the next SetUp.
    ReadObjectFromBuffer(Settings(), stored, kNoTransferFlags);
    Settings().AfterLoad(kAfterLoadFromDisk);
}

void Physics2DTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        GetPhysics2DManager().FixedUpdate();
}

std::vector<std::string> TakeContacts(bool sorted)
{
    std::vector<std::string> lines;
    // Collision and trigger messages are told apart from transform changes by the text "2D". The
    // search covers the whole line, game object names included.
    for (const std::string& line : MessageRecorder::Heard())
        if (line.find("2D") != std::string::npos)
            lines.push_back(line);
    // The whole list is emptied, so transform lines that were filtered out are lost as well.
    MessageRecorder::Heard().clear();
    if (sorted)
        std::sort(lines.begin(), lines.end());
    return lines;
}

ExtraFixture::ExtraFixture(Collider2D& collider, const b2Vec2& centre)
{
    // The collider must already have a fixture: its body and sensor flag are copied for the new
    // piece.
    b2Fixture* first = collider.GetFixture(0);
    b2PolygonShape shape;
    // SetAsBox takes half extents, so 0.5 gives a side of 1.
    shape.SetAsBox(0.5f, 0.5f, centre, 0.0f);
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.isSensor = first->IsSensor();
    // Both fixtures point at the same collider, which is how hits on either piece can be traced to
    // one collider.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    // CreateFixture clones the shape, so the local polygon may go out of scope.
    m_Fixture = first->GetBody()->CreateFixture(&definition);
}

ExtraFixture::~ExtraFixture()
{
    // The fixture and its body must still exist here. For a collider without a rigid body that is
    // the ground body, which outlives the collider's game object.
    m_Fixture->GetBody()->DestroyFixture(m_Fixture);
}

std::vector<b2Vec2> PolygonVertices(const b2Fixture* fixture)
{
    std::vector<b2Vec2> vertices;
    // A missing fixture or another shape gives an empty list, so a comparison fails with a message
    // instead of crashing.
    if (fixture == nullptr || fixture->GetType() != b2Shape::e_polygon)
        return vertices;
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // The library keeps vertices in a fixed-size array of which only the first m_count are valid.
    vertices.assign(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
    return vertices;
}

::testing::AssertionResult SameVertices(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected, float tolerance)
{
    auto describe = [](const std::vector<b2Vec2>& points) {
        std::string text;
        for (const b2Vec2& p : points)
            text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
        return text;
    };
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "vertices " << describe(actual) << "expected " << describe(expected);
    for (const b2Vec2& point : expected)
    {
        bool found = false;
        // A NaN coordinate fails both comparisons and so matches nothing. Order is ignored because
        // the library rebuilds a polygon's hull and may start it at another vertex.
        for (const b2Vec2& vertex : actual)
            found = found || (std::fabs(vertex.x - point.x) <= tolerance && std::fabs(vertex.y - point.y) <= tolerance);
        if (!found)
            return ::testing::AssertionFailure() << "vertices " << describe(actual) << "expected " << describe(expected);
    }
    return ::testing::AssertionSuccess();
}
