#pragma once
// Script classes for the canvas UI tests, in the bridge tests' image: a UI behaviour that is a
// canvas element and writes each rebuild to the journal as "<game object> <stage>" (and may be
// told to throw in a stage, or to queue or unqueue another element while it rebuilds), and an element
// that is no engine object.
#include <string>
#include <vector>

#include "scriptapi/Math/Color.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace uitest
{
std::vector<std::string>& Journal();

struct ElementBehaviour : OrmelEngine::EventSystems::UIBehaviour
{
    enum QueueKind : int32_t
    {
        kForLayout = 0,
        kForGraphics = 1,
        kUnregister = 2
    };
    // Stage to throw in (-1: none); at the stage queueAt, what to do with the other element.
    int32_t throwAt;
    int32_t queueAt;
    int32_t queueKind;
    OrmelEngine::UI::ICanvasElement* toQueue;

    void ctor();
    void Rebuild(OrmelEngine::UI::CanvasUpdate executing);
    BREVIX_CLASS(ElementBehaviour)
};

struct PlainElement : brevix::Object
{
    brevix::String* name;

    static PlainElement* Create(const char* name);
    void Rebuild(OrmelEngine::UI::CanvasUpdate executing);
    OrmelEngine::Transform* get_transform() { return nullptr; }
    bool IsDestroyed() { return false; }
    brevix::String* ToString() { return name; }
    BREVIX_CLASS(PlainElement)
};

// Writes each colour it hears to the journal as "r g b a".
struct ColourListener : brevix::Object
{
    static void Heard(OrmelEngine::Color colour);
    BREVIX_CLASS(ColourListener)
};

const char* StageName(OrmelEngine::UI::CanvasUpdate stage);
} // namespace uitest
