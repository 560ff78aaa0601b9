/*
 * Provides script classes for the UI tests that write a line into one shared journal when they are
 * called, so a test can compare the order of calls as text. The canvas elements record their
 * rebuild stages and can also change the rebuild queues or raise in the middle of a run. The
 * layout probes, the colour listener and the vertex probe only record. The class definitions
 * describe these types to the script runtime, with the interfaces and method names under which the
 * engine's code can find them.
 */
#include "tests/scriptapi/ui/UITestClasses.h"

#include <cstdio>

#include "platform/script_runtime/Runtime.h"

namespace uitest
{
using OrmelEngine::UI::CanvasUpdate;
using OrmelEngine::UI::CanvasUpdateRegistry;

// Built on first use and returned by reference, so callers can read and clear it. Lines stay for
// the life of the process, so a test that needs an empty journal has to clear it first.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// The names are indexed by the stage's number and must stay in the order of the enum. A value
// outside 0 to 4 gives "?" instead of a read past the array.
const char* StageName(CanvasUpdate stage)
{
    static const char* const kNames[] = {"Prelayout", "Layout", "PostLayout", "PreRender", "LatePreRender"};
    return (int32_t)stage >= 0 && (int32_t)stage < 5 ? kNames[(int32_t)stage] : "?";
}

// Stage 0 is Prelayout, so a zero in these fields would act there; -1 matches no stage and keeps
// both actions off until a test sets them.
void ElementBehaviour::ctor()
{
    UIBehaviour::ctor();
    throwAt = -1;
    queueAt = -1;
}

// The line is written first, so a rebuild that raises still shows in the journal. Queueing comes
// before raising, so one stage can do both.
void ElementBehaviour::Rebuild(CanvasUpdate executing)
{
    Journal().push_back(brevix::ToUtf8(get_name()) + " " + StageName(executing));
    // A stage without a target does nothing, so queueAt alone has no effect.
    if ((int32_t)executing == queueAt && toQueue != nullptr)
    {
        if (queueKind == kForGraphics)
            CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(toQueue);
        else if (queueKind == kForLayout)
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(toQueue);
        else
            CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(toQueue);
    }
    if ((int32_t)executing == throwAt)
        brevix::RaiseInvalidOperation("rebuild failed");
}

// The element carries its own name and derives from the plain script object, so it needs neither a
// scene nor a game object.
PlainElement* PlainElement::Create(const char* text)
{
    auto* element = brevix::New<PlainElement>();
    element->name = brevix::NewStringUtf8(text);
    return element;
}

// Uses the same "name stage" form as ElementBehaviour, so both kinds can be compared in one
// sequence.
void PlainElement::Rebuild(CanvasUpdate executing)
{
    Journal().push_back(brevix::ToUtf8(name) + " " + StageName(executing));
}

// Answers that the element is alive, but the first call after unqueueWhenAsked is set also takes
// that other element out of the rebuild queues. A test can thus change the queues while the
// question is being asked.
bool PlainElement::IsDestroyed()
{
    if (OrmelEngine::UI::ICanvasElement* other = unqueueWhenAsked)
    {
        // Cleared before the call, so the removal happens once even if it leads back here.
        unqueueWhenAsked = nullptr;
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(other);
    }
    return false;
}

BREVIX_DEFINE_CLASS(ElementBehaviour, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests",
                    "ElementBehaviour", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ElementBehaviour;
    // Virtual lets an interface call reach the method, final keeps subclasses from overriding it,
    // and a new slot keeps it from replacing a base method.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::UI::ICanvasElement::StaticClass());
    // The member pointers are checked when this is built, but the strings are not, so a renamed
    // member needs its string changed by hand.
    d.AddField("throwAt", &Self::throwAt, kFieldPrivate);
    d.AddField("queueAt", &Self::queueAt, kFieldPrivate);
    d.AddField("queueKind", &Self::queueKind, kFieldPrivate);
    d.AddField("toQueue", &Self::toQueue, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Rebuild>("Rebuild", kImplementation, {"executing"});
    // The interface's transform and IsDestroyed are the component's and the UI behaviour's.
}

// The format drops trailing zeros, so 1, 0.5, 0, 1 is recorded as "1 0.5 0 1". Four such numbers
// of at most six significant digits fit the buffer with their spaces.
void ColourListener::Heard(OrmelEngine::Color colour)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%g %g %g %g", colour.r, colour.g, colour.b, colour.a);
    Journal().push_back(line);
}

namespace
{
// Gives lines such as "group@panel SetLayoutVertical". The kind comes first so that different
// probes on one object can be told apart.
void NoteCall(OrmelEngine::Component* component, const char* kind, const char* call)
{
    Journal().push_back(std::string(kind) + "@" + brevix::ToUtf8(component->get_name()) + " " + call);
}
} // namespace

void GroupProbe::Note(const char* call)
{
    NoteCall(this, "group", call);
}
void FitterProbe::Note(const char* call)
{
    NoteCall(this, "fitter", call);
}
// With -1 an unset width differs from a real width of zero. The priority is not touched here.
void SizeProbe::ctor()
{
    UIBehaviour::ctor();
    minWidth = -1.0f;
    preferredWidth = -1.0f;
}
void SizeProbe::Note(const char* call)
{
    NoteCall(this, "size", call);
}

BREVIX_DEFINE_CLASS(GroupProbe, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests", "GroupProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GroupProbe;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::UI::ILayoutElement::StaticClass());
    d.AddInterface(OrmelEngine::UI::ILayoutController::StaticClass());
    d.AddInterface(OrmelEngine::UI::ILayoutGroup::StaticClass());
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kImplementation);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kImplementation);
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kImplementation);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kImplementation);
    // One function stands behind all six size properties, so they share a single answer. The
    // special-name flag marks property accessors.
    for (const char* size : {"get_minWidth", "get_preferredWidth", "get_flexibleWidth", "get_minHeight",
                             "get_preferredHeight", "get_flexibleHeight"})
        d.AddMethod<&Self::get_size>(size, kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kImplementation | kMethodSpecialName);
}

// Implements the controller interfaces but not ILayoutElement, so it takes part in setting layout
// without offering sizes of its own.
BREVIX_DEFINE_CLASS(FitterProbe, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests", "FitterProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = FitterProbe;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::UI::ILayoutController::StaticClass());
    d.AddInterface(OrmelEngine::UI::ILayoutSelfController::StaticClass());
    d.AddMethod<&Self::SetLayoutHorizontal>("SetLayoutHorizontal", kImplementation);
    d.AddMethod<&Self::SetLayoutVertical>("SetLayoutVertical", kImplementation);
}

// The counterpart of the fitter: it offers sizes and has no controller interface, so no SetLayout
// call is declared for it.
BREVIX_DEFINE_CLASS(SizeProbe, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests", "SizeProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SizeProbe;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::UI::ILayoutElement::StaticClass());
    d.AddField("minWidth", &Self::minWidth, kFieldPrivate);
    d.AddField("preferredWidth", &Self::preferredWidth, kFieldPrivate);
    d.AddField("priority", &Self::priority, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kImplementation);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kImplementation);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kImplementation | kMethodSpecialName);
    // Only the minimum and preferred widths have getters of their own; the other four sizes share
    // one function.
    for (const char* size : {"get_flexibleWidth", "get_minHeight", "get_preferredHeight", "get_flexibleHeight"})
        d.AddMethod<&Self::get_none>(size, kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kImplementation | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(ColourListener, brevix::Object, bridgetest::kImage, "Tests", "ColourListener",
                    brevix::kTypePublic)
{
    // Static, so it can be called without an instance; what it heard is found in the journal.
    d.AddMethod<&ColourListener::Heard>("Heard", brevix::kMethodPublic | brevix::kMethodStatic, {"colour"});
}

// With no UI behaviour as its base, this class has to supply transform and IsDestroyed itself,
// which ElementBehaviour inherits.
BREVIX_DEFINE_CLASS(PlainElement, brevix::Object, bridgetest::kImage, "Tests", "PlainElement", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PlainElement;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(OrmelEngine::UI::ICanvasElement::StaticClass());
    d.AddField("name", &Self::name, kFieldPrivate);
    d.AddField("unqueueWhenAsked", &Self::unqueueWhenAsked, kFieldPrivate);
    d.AddMethod<&Self::Rebuild>("Rebuild", kImplementation, {"executing"});
    d.AddMethod<&Self::get_transform>("get_transform", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::IsDestroyed>("IsDestroyed", kImplementation);
    // Has neither the final nor the new-slot flag, so it overrides the base object's ToString
    // instead of standing beside it.
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
// Records how many vertices arrive and leaves the list as it is, so the count shows the mesh at
// this point in the chain.
void VertexProbe::ModifyVertices(OrmelEngine::UI::VertexList* verts)
{
    Journal().push_back("modify " + std::to_string(verts->get_Count()));
}

// Registers Graphic's own constructor and adds no members here, which gives tests a class of their
// own with Graphic's behaviour.
BREVIX_DEFINE_CLASS(PlainGraphic, OrmelEngine::UI::Graphic, bridgetest::kImage, "Tests", "PlainGraphic",
                    brevix::kTypePublic)
{
    d.AddCtor<&OrmelEngine::UI::Graphic::ctor>();
}

// A behaviour and not a graphic: it takes part in building a mesh only through IVertexModifier.
BREVIX_DEFINE_CLASS(VertexProbe, OrmelEngine::EventSystems::UIBehaviour, bridgetest::kImage, "Tests", "VertexProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddInterface(OrmelEngine::UI::IVertexModifier::StaticClass());
    d.AddMethod<&VertexProbe::ModifyVertices>("ModifyVertices", kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot,
                                              {"verts"});
}
} // namespace uitest
