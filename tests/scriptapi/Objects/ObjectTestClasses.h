#pragma once
// Script behaviours for the object tests, in the bridge tests' image: markers to find by
// type and receivers that record the messages they get.
#include <string>
#include <vector>

#include "scriptapi/Core/Object.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace objecttest
{
// "<game object name>.<method>(<argument class or null>)" in call order.
std::vector<std::string>& Received();

struct Marker : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Marker)
};
struct DerivedMarker : Marker
{
    BREVIX_CLASS(DerivedMarker)
};
struct OtherMarker : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(OtherMarker)
};

struct Receiver : OrmelEngine::BrevixBehaviour
{
    void Ping(brevix::Object* value);
    void Quiet();
    BREVIX_CLASS(Receiver)
};
} // namespace objecttest
