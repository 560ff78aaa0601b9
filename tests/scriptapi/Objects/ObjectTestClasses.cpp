/*
 * Defines the script behaviours that the object tests attach and search for, and the log of the
 * calls a Receiver gets. Receiver's methods go through Record, which appends one line to the
 * process-wide list behind Received(); ScriptScene empties that list before each test. An
 * environment registered here deletes the behaviours' run-time script assets after the tests have
 * run.
 */
#include "tests/scriptapi/Objects/ObjectTestClasses.h"

#include <gtest/gtest.h>

#include "Runtime/Brevix/BrevixScript.h"
#include "support/TestMain.h"

namespace objecttest
{
namespace
{
void Record(OrmelEngine::Component* self, const char* method, brevix::Object* value)
{
    // A null value is written out as "null", so on an object named Cube, Quiet gives
    // "Cube.Quiet(null)" and Ping(nullptr) gives "Cube.Ping(null)".
    std::string name = brevix::ToUtf8(self->get_gameObject()->get_name());
    Received().push_back(name + "." + method + "(" + (value != nullptr ? value->klass->name : "null") + ")");
}

// The run-time script assets that adding the behaviours made live for the process; they
// go before the engine shuts down.
class RuntimeScripts : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // A run of selected tests may not have added every class, so a class without a script
        // asset is skipped.
        for (ScriptingClassPtr klass : {Marker::StaticClass(), DerivedMarker::StaticClass(),
                                        OtherMarker::StaticClass(), Receiver::StaticClass()})
            if (BrevixScript* script = FindRuntimeScript(klass))
                DeleteObject(script);
    }
};
ORMEL_TEST_ENVIRONMENT(new RuntimeScripts);
} // namespace

std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

void Receiver::Ping(brevix::Object* value)
{
    Record(this, "Ping", value);
}

void Receiver::Quiet()
{
    Record(this, "Quiet", nullptr);
}

BREVIX_DEFINE_CLASS(Marker, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "ObjectTests", "Marker", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(DerivedMarker, Marker, bridgetest::kImage, "ObjectTests", "DerivedMarker", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(OtherMarker, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "ObjectTests", "OtherMarker",
                    brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(Receiver, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "ObjectTests", "Receiver",
                    brevix::kTypePublic)
{
    d.AddMethod<&Receiver::Ping>("Ping", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Receiver::Quiet>("Quiet", brevix::kMethodPublic);
}
} // namespace objecttest
