#pragma once
// Script classes for the canvas UI tests, in the bridge tests' image: a UI behaviour that is a
// canvas element and writes each rebuild to the journal as "<game object> <stage>" (and may be
// told to throw in a stage, or to queue or unqueue another element while it rebuilds), and an element
// that is no engine object.
#include <string>
#include <vector>

#include "scriptapi/Math/Color.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/Graphic.h"
#include "scriptapi/ui/LayoutRebuilder.h"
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
    // Taken out of the rebuild queues the first time the registry asks whether this element is
    // destroyed (as a script's IsDestroyed may while the queues are purged); null: nothing.
    OrmelEngine::UI::ICanvasElement* unqueueWhenAsked;

    static PlainElement* Create(const char* name);
    void Rebuild(OrmelEngine::UI::CanvasUpdate executing);
    OrmelEngine::Transform* get_transform() { return nullptr; }
    bool IsDestroyed();
    brevix::String* ToString() { return name; }
    BREVIX_CLASS(PlainElement)
};

// Writes each colour it hears to the journal as "r g b a".
struct ColourListener : brevix::Object
{
    static void Heard(OrmelEngine::Color colour);
    BREVIX_CLASS(ColourListener)
};

// Layout roles for the rebuilder's walks, each writing "<kind>@<game object> <call>" to the
// journal: a group (element, controller and group, priority 0), a fitter (controller and
// self-controller), and a sized element whose sizes and priority the test sets.
struct GroupProbe : OrmelEngine::EventSystems::UIBehaviour
{
    void Note(const char* call);
    void CalculateLayoutInputHorizontal() { Note("CalcH"); }
    void CalculateLayoutInputVertical() { Note("CalcV"); }
    void SetLayoutHorizontal() { Note("SetH"); }
    void SetLayoutVertical() { Note("SetV"); }
    float get_size() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }
    BREVIX_CLASS(GroupProbe)
};

struct FitterProbe : OrmelEngine::EventSystems::UIBehaviour
{
    void Note(const char* call);
    void SetLayoutHorizontal() { Note("SetH"); }
    void SetLayoutVertical() { Note("SetV"); }
    BREVIX_CLASS(FitterProbe)
};

struct SizeProbe : OrmelEngine::EventSystems::UIBehaviour
{
    float minWidth;
    float preferredWidth;
    int32_t priority;

    void ctor();
    void Note(const char* call);
    void CalculateLayoutInputHorizontal() { Note("CalcH"); }
    void CalculateLayoutInputVertical() { Note("CalcV"); }
    float get_minWidth() { return minWidth; }
    float get_preferredWidth() { return preferredWidth; }
    float get_none() { return -1.0f; }
    int32_t get_layoutPriority() { return priority; }
    BREVIX_CLASS(SizeProbe)
};

// A graphic that draws the base class's quad.
struct PlainGraphic : OrmelEngine::UI::Graphic
{
    BREVIX_CLASS(PlainGraphic)
};

// A vertex modifier that writes "modify <vertex count>" to the journal.
struct VertexProbe : OrmelEngine::EventSystems::UIBehaviour
{
    void ModifyVertices(OrmelEngine::UI::VertexList* verts);
    BREVIX_CLASS(VertexProbe)
};

const char* StageName(OrmelEngine::UI::CanvasUpdate stage);
} // namespace uitest
