#pragma once
// A fixture for the 2D physics tests: the engine runs with its 2D module started, a time
// manager and 2D settings sit in the manager context, and the game objects a test makes are
// destroyed after it. MessageRecorder (standing in for a class this program does not link)
// records the messages its game object hears.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

class MessageRecorder : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Light, Behaviour)
public:
    MessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // "<game object> <message>", with the other collider's game object for trigger messages
    // and the change mask for "OnTransformChanged".
    static std::vector<std::string>& Heard();
    // Runs after a message is recorded: the message name and the recorder.
    static std::function<void(const std::string&, MessageRecorder&)>& OnMessage();
};

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active (unless told otherwise) game object with a transform, then the components in
    // order, each added as code adds it.
    Ormel::GameObject* Make(const char* name, std::initializer_list<ClassID> components = {}, bool activate = true);
    // The component made from a stored form and attached as loading attaches it: read, put on
    // the game object, then its after-load step of a file read.
    Object* Load(Ormel::GameObject* gameObject, ClassID classID, const dynamic_array<uint8_t>& stored);
    // The settings in the context read from the stored form, then their after-load step.
    void LoadSettings(const dynamic_array<uint8_t>& stored);
    void Step(int count = 1);

    Physics2DSettings& Settings() { return GetPhysics2DSettings(); }
    b2World& World() { return *GetPhysics2DWorld(); }

private:
    std::vector<InstanceID> m_Made;
};

template <class T>
T* Get(Ormel::GameObject* gameObject)
{
    return static_cast<T*>(gameObject->QueryComponent(T::kClassID));
}

inline Transform* T(Ormel::GameObject* gameObject)
{
    return gameObject->GetTransform();
}

// The library body of the game object's rigid body.
inline b2Body* BodyOf(Ormel::GameObject* gameObject)
{
    return Get<Rigidbody2D>(gameObject)->GetBody();
}

// The float values that are not finite.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// The trigger and collision messages heard since the last call, and forgotten: sorted (each
// side hears its own, in an order the library decides) or in the order heard.
std::vector<std::string> TakeContacts(bool sorted = true);

// A second fixture of a collider, a box of size 1 at the centre in its body's frame, as a
// collider made of several pieces has; destroyed again with this object. A trigger's is a
// trigger too.
class ExtraFixture
{
public:
    ExtraFixture(Collider2D& collider, const b2Vec2& centre);
    ~ExtraFixture();
    ExtraFixture(const ExtraFixture&) = delete;
    ExtraFixture& operator=(const ExtraFixture&) = delete;

private:
    b2Fixture* m_Fixture;
};

// The vertices of a polygon fixture in its body's frame.
std::vector<b2Vec2> PolygonVertices(const b2Fixture* fixture);
// Each expected point matches one vertex within the tolerance, in any order.
::testing::AssertionResult SameVertices(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected,
                                        float tolerance = 1e-4f);
