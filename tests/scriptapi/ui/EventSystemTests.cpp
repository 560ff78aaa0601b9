// Event data, event execution, raycasters, the graphic raycaster and the event system on real
// script behaviours: handler probes write what they hear to the journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"
#include "scriptapi/ui/eventsystems/ExecuteEvents.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace eventsystemtest
{
namespace ES = OrmelEngine::EventSystems;
using OrmelEngine::Vector2;

// A handler of clicks, downs, selection and deselection; it may throw, or select another object
// from its select handler.
struct HandlerProbe : ES::UIBehaviour
{
    // Tests flip this between calls. Note reads it after writing to the journal, so a handler that
    // throws still leaves proof that it was reached.
    bool throws;
    // Null means OnSelect does nothing beyond its note. When it is set, OnSelect makes a nested
    // selection request through the current event system.
    OrmelEngine::GameObject* selectInside;

    void ctor()
    {
        // The base ctor runs first, then each field gets its value here, because the struct has no
        // member initialisers.
        UIBehaviour::ctor();
        throws = false;
        selectInside = nullptr;
    }
    // Writes "name what", and adds " sel=" with the selected object's name, or "-", only when an
    // event system is current. Tests without a system therefore expect "both OnPointerClick",
    // while the selection test expects "A OnSelect sel=A". The selection is read at the moment of
    // the call, which tells whether a handler ran before or after the change.
    void Note(const char* what)
    {
        std::string line = brevix::ToUtf8(get_name()) + " " + what;
        if (ES::EventSystem* current = ES::EventSystem::get_current())
        {
            OrmelEngine::GameObject* selected = current->get_currentSelectedGameObject();
            line += " sel=" + (selected != nullptr ? brevix::ToUtf8(selected->get_name()) : std::string("-"));
        }
        // The line goes in before the possible raise, otherwise a throwing handler would look like
        // one that was never called.
        uitest::Journal().push_back(line);
        if (throws)
            brevix::RaiseInvalidOperation("handler failed");
    }
    void OnPointerClick(ES::PointerEventData*) { Note("OnPointerClick"); }
    void OnPointerDown(ES::PointerEventData*) { Note("OnPointerDown"); }
    void OnSelect(ES::BaseEventData*)
    {
        // The note comes before the nested request, so the journal shows the selection as the
        // outer call set it. The request goes through the current event system without a null
        // check, so a test may set selectInside only while a system is current.
        Note("OnSelect");
        if (selectInside != nullptr)
            ES::EventSystem::get_current()->SetSelectedGameObject(selectInside);
    }
    void OnDeselect(ES::BaseEventData*) { Note("OnDeselect"); }
    BREVIX_CLASS(HandlerProbe)
};

// The interfaces added here decide which events can find the probe. IDragHandler is left out, and
// the hierarchy test relies on that to see a walk that finds no handler.
BREVIX_DEFINE_CLASS(HandlerProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "HandlerProbe", brevix::kTypePublic)
{
    using namespace brevix;
    // The handlers implement interface methods that the base class does not supply, hence a new
    // slot and final. The overrides of ModuleProbe and RaycasterProbe below are registered without
    // these two flags.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(ES::IPointerClickHandler::StaticClass());
    d.AddInterface(ES::IPointerDownHandler::StaticClass());
    d.AddInterface(ES::ISelectHandler::StaticClass());
    d.AddInterface(ES::IDeselectHandler::StaticClass());
    d.AddField("throws", &HandlerProbe::throws, kFieldPublic);
    d.AddField("selectInside", &HandlerProbe::selectInside, kFieldPublic);
    d.AddCtor<&HandlerProbe::ctor>();
    d.AddMethod<&HandlerProbe::OnPointerClick>("OnPointerClick", kImplementation, {"eventData"});
    d.AddMethod<&HandlerProbe::OnPointerDown>("OnPointerDown", kImplementation, {"eventData"});
    d.AddMethod<&HandlerProbe::OnSelect>("OnSelect", kImplementation, {"eventData"});
    d.AddMethod<&HandlerProbe::OnDeselect>("OnDeselect", kImplementation, {"eventData"});
}

// An input module whose support and wish to activate the test sets; it journals its calls.
struct ModuleProbe : ES::BaseInputModule
{
    // Support and the wish to activate are separate: a module that is supported but does not want
    // to activate can still be chosen when no module wants to.
    bool supported;
    bool wants;

    void ctor()
    {
        BaseInputModule::ctor();
        supported = true;
        wants = false;
    }
    // The modules of one event system sit on the same game object, so each of them writes the name
    // "system". The journal proves which calls came and in what order, and the tests ask
    // get_currentInputModule to learn which module is meant.
    void Note(const char* what) { uitest::Journal().push_back(brevix::ToUtf8(get_name()) + " " + what); }
    void Process() { Note("Process"); }
    // This query and IsModuleSupported leave no trace in the journal, so the event system may ask
    // them as often as it likes without upsetting the expected text.
    bool ShouldActivateModule() { return wants; }
    bool IsModuleSupported() { return supported; }
    // Activation and deactivation only journal and do not call the base versions, so switching
    // modules has no other effect in these tests.
    void ActivateModule() { Note("Activate"); }
    void DeactivateModule() { Note("Deactivate"); }
    BREVIX_CLASS(ModuleProbe)
};

BREVIX_DEFINE_CLASS(ModuleProbe, ES::BaseInputModule, bridgetest::kImage, "Tests", "ModuleProbe", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("supported", &ModuleProbe::supported, kFieldPublic);
    d.AddField("wants", &ModuleProbe::wants, kFieldPublic);
    d.AddCtor<&ModuleProbe::ctor>();
    // Registered as virtual overrides so that the event system's calls on a BaseInputModule arrive
    // at the probe. Without these entries the C++ methods would merely hide the base ones.
    d.AddMethod<&ModuleProbe::Process>("Process", kMethodPublic | kMethodVirtual);
    d.AddMethod<&ModuleProbe::ShouldActivateModule>("ShouldActivateModule", kMethodPublic | kMethodVirtual);
    d.AddMethod<&ModuleProbe::IsModuleSupported>("IsModuleSupported", kMethodPublic | kMethodVirtual);
    d.AddMethod<&ModuleProbe::ActivateModule>("ActivateModule", kMethodPublic | kMethodVirtual);
    d.AddMethod<&ModuleProbe::DeactivateModule>("DeactivateModule", kMethodPublic | kMethodVirtual);
}

// A raycaster whose camera, priorities and hits the test sets.
struct RaycasterProbe : ES::BaseRaycaster
{
    OrmelEngine::Camera* camera;
    // Unlike camera, this is not declared as a script field. C++ code sets it directly, and it is
    // read through get_sortOrderPriority.
    int32_t sortPriority;
    void ctor()
    {
        BaseRaycaster::ctor();
        camera = nullptr;
        // Two fresh probes tie on this priority, so a test has to raise one of them before the
        // priority can decide an order.
        sortPriority = kLowestPriority;
    }
    // Adds nothing to the list. The ordering test builds its hits by hand and needs the probe only
    // as their module.
    void Raycast(ES::PointerEventData*, ES::RaycastResultList*) {}
    OrmelEngine::Camera* get_eventCamera() { return camera; }
    int32_t get_sortOrderPriority() { return sortPriority; }
    BREVIX_CLASS(RaycasterProbe)
};

BREVIX_DEFINE_CLASS(RaycasterProbe, ES::BaseRaycaster, bridgetest::kImage, "Tests", "RaycasterProbe", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("camera", &RaycasterProbe::camera, kFieldPublic);
    d.AddCtor<&RaycasterProbe::ctor>();
    d.AddMethod<&RaycasterProbe::Raycast>("Raycast", kMethodPublic | kMethodVirtual, {"eventData", "resultAppendList"});
    d.AddMethod<&RaycasterProbe::get_eventCamera>("get_eventCamera", kMethodPublic | kMethodSpecialName | kMethodVirtual);
    d.AddMethod<&RaycasterProbe::get_sortOrderPriority>("get_sortOrderPriority",
                                                        kMethodPublic | kMethodSpecialName | kMethodVirtual);
}

class EventScene : public uitest::GraphicScene
{
protected:
    // The current system is static and outlives a fixture. Clearing it before and after each test
    // keeps a leftover system from adding " sel=" to journal lines or from making a new system the
    // idle second one.
    EventScene() { ES::EventSystem::set_current(nullptr); }
    ~EventScene() override { ES::EventSystem::set_current(nullptr); }

    // Joins the journal with a newline after each line and then empties it, so every expectation
    // covers only what happened since the previous call. An empty string means that no probe wrote
    // anything.
    static std::string Journaled()
    {
        std::string text;
        for (const std::string& line : uitest::Journal())
            text += line + "\n";
        uitest::Journal().clear();
        return text;
    }
    // Gives the script-side object of a native game object. Make returns native objects, while the
    // event API takes and returns script ones, so comparisons go through this.
    static OrmelEngine::GameObject* Twin(Ormel::GameObject* gameObject)
    {
        return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(gameObject));
    }
};

// ---- Event data ----------------------------------------------------------------------------

TEST_F(EventScene, PointerPressKeepsThePreviousPressAndResultsClearAllButSorting)
{
    OrmelEngine::GameObject* a = Twin(Make("A", m_Root, {}));
    OrmelEngine::GameObject* b = Twin(Make("B", m_Root, {}));
    ES::PointerEventData* data = ES::PointerEventData::Create(nullptr);
    EXPECT_EQ(data->get_pointerId(), -1);
    EXPECT_TRUE(data->get_useDragThreshold());
    struct Step
    {
        OrmelEngine::GameObject* press;
        OrmelEngine::GameObject* lastPress;
    };
    // Each step names the press to set and the last press expected afterwards. Pressing a, then b,
    // moves a to lastPress. Pressing b again must leave a there rather than overwrite it with b,
    // and releasing to null moves b there.
    for (const Step& step : {Step{a, nullptr}, Step{b, a}, Step{b, a}, Step{nullptr, b}})
    {
        data->set_pointerPress(step.press);
        EXPECT_EQ(data->get_pointerPress(), step.press);
        EXPECT_EQ(data->get_lastPress(), step.lastPress);
    }

    // The middle value is a trap for a test by squared length: 1e-20 squared is 1e-40, below the
    // smallest normal float, and could be flushed to zero. Any component that is not zero has to
    // count as movement.
    for (Vector2 delta : {Vector2{0.0f, 0.0f}, Vector2{1e-20f, 0.0f}, Vector2{0.0f, -3.0f}})
    {
        data->set_delta(delta);
        EXPECT_EQ(data->IsPointerMoving(), delta.x != 0.0f || delta.y != 0.0f) << delta.x << " " << delta.y;
    }

    ES::RaycastResult result{};
    EXPECT_FALSE(result.get_isValid());
    result.m_GameObject = a;
    result.distance = 4.0f;
    result.depth = 2;
    result.sortingLayer = 3;
    result.sortingOrder = 9;
    // Clear drops the object, the distance and the depth but leaves the two sorting values. The
    // fields were given values other than zero first, so that both halves of this can be seen.
    result.Clear();
    EXPECT_EQ(result.m_GameObject, nullptr);
    EXPECT_EQ(result.distance, 0.0f);
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.sortingLayer, 3);
    EXPECT_EQ(result.sortingOrder, 9);
}

// ---- Execution ------------------------------------------------------------------------------

TEST_F(EventScene, ExecuteReachesEnabledHandlersAndLogsWhatThrows)
{
    ES::BaseEventData* plain = ES::BaseEventData::Create(nullptr);
    ES::PointerEventData* pointer = ES::PointerEventData::Create(nullptr);
    auto click = ES::ExecuteEvents::get_pointerClickHandler();

    // A null target is an ordinary "not handled" answer and raises nothing.
    EXPECT_FALSE(ES::ExecuteEvents::Execute<ES::IPointerClickHandler>(nullptr, pointer, click));
    // The last argument makes the object inactive. It does carry a click handler, so the false
    // answer below comes from its inactive state and not from a missing handler.
    Ormel::GameObject* inactive = Make("inactive", m_Root, {HandlerProbe::StaticClass()}, Vector2f(10, 10), false);
    EXPECT_FALSE(ES::ExecuteEvents::Execute<ES::IPointerClickHandler>(Twin(inactive), pointer, click));
    EXPECT_EQ(Journaled(), "");

    // Two handlers: the first disabled gets nothing; then enabled and throwing, the second still runs.
    Ormel::GameObject* both = Make("both", m_Root, {HandlerProbe::StaticClass(), HandlerProbe::StaticClass()});
    // The probes are collected in component order, which makes probes[0] the handler that is
    // called first. Components that are not script behaviours fail the dynamic_cast and are
    // skipped.
    std::vector<HandlerProbe*> probes;
    for (int i = 0; i < both->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(both->GetComponentAtIndex(i)))
            probes.push_back(static_cast<HandlerProbe*>(behaviour->GetScriptObject()));
    ASSERT_EQ(probes.size(), 2u);
    probes[0]->set_enabled(false);
    // True means that at least one handler was found. One enabled probe out of two is enough, and
    // the single journal line shows that the disabled one was left out.
    EXPECT_TRUE(ES::ExecuteEvents::Execute<ES::IPointerClickHandler>(Twin(both), pointer, click));
    EXPECT_EQ(Journaled(), "both OnPointerClick\n");

    probes[0]->set_enabled(true);
    probes[0]->throws = true;
    {
        LogRecorder log;
        // The exception of the first handler does not leave Execute. It appears once in the log,
        // the answer stays true, and the two journal lines below come from the thrower, which
        // notes before raising, and from the second probe.
        EXPECT_TRUE(ES::ExecuteEvents::Execute<ES::IPointerClickHandler>(Twin(both), pointer, click));
        EXPECT_EQ(log.CountContaining("handler failed"), 1) << log.Texts();
    }
    EXPECT_EQ(Journaled(), "both OnPointerClick\nboth OnPointerClick\n");
    // Put back so that the log counts below can come only from the check of the event data.
    probes[0]->throws = false;

    // Pointer handlers refuse plain data: logged, not called, still counted.
    {
        LogRecorder log;
        EXPECT_TRUE(ES::ExecuteEvents::Execute<ES::IPointerClickHandler>(Twin(both), plain, click));
        // Two messages, one for each enabled probe: the data is checked per handler and a refusal
        // does not end the loop.
        EXPECT_EQ(log.CountContaining("Invalid type: OrmelEngine.EventSystems.BaseEventData passed to event expecting "
                                      "OrmelEngine.EventSystems.PointerEventData"),
                  2)
            << log.Texts();
    }
    EXPECT_EQ(Journaled(), "");

    // A select with no data is a null reference for each handler: logged, not called, still
    // counted.
    {
        LogRecorder log;
        EXPECT_TRUE(
            ES::ExecuteEvents::Execute<ES::ISelectHandler>(Twin(both), nullptr, ES::ExecuteEvents::get_selectHandler()));
        EXPECT_EQ(log.CountContaining(
                      "No event data passed to an event expecting OrmelEngine.EventSystems.BaseEventData"),
                  2)
            << log.Texts();
    }
    EXPECT_EQ(Journaled(), "");

    try
    {
        ES::ExecuteEvents::GetEventList<ES::IPointerClickHandler>(Twin(both), nullptr);
        // Reached only if the null list was accepted. Without this line a missing exception would
        // pass unnoticed.
        ADD_FAILURE() << "no exception";
    }
    catch (const brevix::ScriptException& thrown)
    {
        // The C++ exception carries the script exception object. The cast is made before the type
        // is known, so the fields are read only after the ASSERT below has confirmed it.
        auto* argument = static_cast<brevix::ArgumentException*>(thrown.object());
        ASSERT_TRUE(brevix::IsInstanceOf(argument, brevix::ArgumentException::StaticClass()));
        EXPECT_EQ(brevix::ToUtf8(argument->_message), "Results array is null");
        EXPECT_EQ(brevix::ToUtf8(argument->get_ParamName()), "results");
    }
}

TEST_F(EventScene, HierarchyWalksStopAtTheFirstHandler)
{
    // Three levels with handlers on the upper two. The child has none, so a walk starting there
    // has to climb once, and the grandparent shows whether it goes on too far.
    Ormel::GameObject* grandparent = Make("grandparent", m_Root, {HandlerProbe::StaticClass()});
    Ormel::GameObject* parent = Make("parent", grandparent, {HandlerProbe::StaticClass()});
    Ormel::GameObject* child = Make("child", parent, {});
    ES::PointerEventData* pointer = ES::PointerEventData::Create(nullptr);

    // The answer is the object that handled the event, not the one the walk started from. The
    // single journal line proves that the grandparent was not called as well.
    EXPECT_EQ(ES::ExecuteEvents::ExecuteHierarchy<ES::IPointerDownHandler>(Twin(child), pointer,
                                                                           ES::ExecuteEvents::get_pointerDownHandler()),
              Twin(parent));
    EXPECT_EQ(Journaled(), "parent OnPointerDown\n");
    EXPECT_EQ(ES::ExecuteEvents::GetEventHandler<ES::IPointerClickHandler>(Twin(parent)), Twin(parent));
    EXPECT_EQ(ES::ExecuteEvents::GetEventHandler<ES::IPointerClickHandler>(Twin(child)), Twin(parent));
    // No object from the child upwards implements the drag interface, so the walk runs out of
    // parents and answers null. ExecuteHierarchy does the same below.
    EXPECT_EQ(ES::ExecuteEvents::GetEventHandler<ES::IDragHandler>(Twin(child)), nullptr);
    EXPECT_EQ(ES::ExecuteEvents::ExecuteHierarchy<ES::IDragHandler>(Twin(child), pointer, ES::ExecuteEvents::get_dragHandler()),
              nullptr);
    // CanHandleEvent looks at the given object alone. The child is refused here although
    // GetEventHandler found its parent for the same interface.
    EXPECT_FALSE(ES::ExecuteEvents::CanHandleEvent<ES::IPointerClickHandler>(Twin(child)));
}

// ---- Event system ---------------------------------------------------------------------------

class EventSystemScene : public EventScene
{
protected:
    // An event system followed by input modules named by their order.
    ES::EventSystem* MakeSystem(int moduleCount)
    {
        std::initializer_list<brevix::Class*> none = {};
        // The host starts inactive, so the system and all its modules are in place with their
        // scripts before anything is enabled. Activating it first would let the system wake
        // without its modules.
        Ormel::GameObject* host = Make("system", nullptr, none, Vector2f(1, 1), false);
        auto add = [&](brevix::Class* klass) {
            // The behaviour is an empty shell until SetScript gives it its class, so both steps
            // belong together.
            auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*host, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(klass)));
        };
        add(ES::EventSystem::StaticClass());
        for (int i = 0; i < moduleCount; ++i)
            add(ModuleProbe::StaticClass());
        host->Activate();
        // m_Modules describes the latest system only. A second call to MakeSystem replaces the
        // first system's modules, and a test that still needs those must keep them itself.
        m_Modules.clear();
        // Components are visited in the order they were added, so m_Modules[0] is the module
        // directly after the event system. The type check passes over the event system, which is a
        // script behaviour too.
        for (int i = 0; i < host->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(host->GetComponentAtIndex(i)))
                if (brevix::IsInstanceOf(behaviour->GetScriptObject(), ModuleProbe::StaticClass()))
                    m_Modules.push_back(static_cast<ModuleProbe*>(behaviour->GetScriptObject()));
        return Script<ES::EventSystem>(host);
    }
    std::vector<ModuleProbe*> m_Modules;
};

TEST_F(EventSystemScene, ModulesActivateInListOrderAndTheChangingFrameProcessesNothing)
{
    ES::EventSystem* system = MakeSystem(2);
    ASSERT_EQ(ES::EventSystem::get_current(), system);
    ASSERT_EQ(m_Modules.size(), 2u);
    EXPECT_FALSE(system->IsPointerOverGameObject());

    // Modules start out supported, so this has to be done before the first Update, or one of them
    // would be activated.
    for (ModuleProbe* module : m_Modules)
        module->supported = false;
    // Two updates, because a module chosen in the first would show its Process call only in the
    // second.
    system->Update();
    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), nullptr);
    EXPECT_EQ(Journaled(), "");
    // Every line of the text ends with a newline, the last one too.
    EXPECT_EQ(brevix::ToUtf8(system->ToString()), "<b>Selected:</b>\n<b>Last Selected:</b>\n\n\nNo module\n");

    // Nobody wants to: the first supported one takes over, processing from the next frame.
    m_Modules[1]->supported = true;
    // Module 1 is supported but does not want to activate, and module 0 is still unsupported. The
    // fallback therefore has to pass over the first entry of the list.
    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), m_Modules[1]);
    EXPECT_EQ(Journaled(), "system Activate\n");
    system->Update();
    EXPECT_EQ(Journaled(), "system Process\n");

    // Both want to: the earlier wins, and its first frame processes nothing.
    m_Modules[0]->supported = true;
    m_Modules[0]->wants = true;
    m_Modules[1]->wants = true;
    // Module 1 is current and wants to stay, yet module 0 replaces it because it stands earlier in
    // the list. The old module is deactivated before the new one is activated, and no Process line
    // appears in this frame.
    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), m_Modules[0]);
    EXPECT_EQ(Journaled(), "system Deactivate\nsystem Activate\n");
    system->Update();
    EXPECT_EQ(Journaled(), "system Process\n");

    // A second event system stays idle.
    ES::EventSystem* second = MakeSystem(1);
    EXPECT_EQ(ES::EventSystem::get_current(), system);
    // The module is supported by default and now wants to activate, so nothing but its system not
    // being the current one can keep it from being chosen.
    m_Modules[0]->wants = true;
    second->Update();
    EXPECT_EQ(second->get_currentInputModule(), nullptr);
}

TEST_F(EventSystemScene, SelectionSendsDeselectBeforeAndSelectAfterTheChange)
{
    // Selection needs no input module, so the system is made without any, and the journal holds
    // only handler lines.
    ES::EventSystem* system = MakeSystem(0);
    Ormel::GameObject* a = Make("A", m_Root, {HandlerProbe::StaticClass()});
    Ormel::GameObject* b = Make("B", m_Root, {HandlerProbe::StaticClass()});

    // The handler already sees sel=A, so the selection is stored before OnSelect is sent.
    system->SetSelectedGameObject(Twin(a));
    EXPECT_EQ(Journaled(), "A OnSelect sel=A\n");
    // Selecting the selected object again returns early: no deselect, no select, and the last
    // selected object stays null instead of becoming A.
    system->SetSelectedGameObject(Twin(a));
    EXPECT_EQ(Journaled(), "");
    EXPECT_EQ(system->get_lastSelectedGameObject(), nullptr);

    // A is still the selection while its OnDeselect runs, and B already is when its OnSelect runs.
    // The change lies between the two calls.
    system->SetSelectedGameObject(Twin(b));
    EXPECT_EQ(Journaled(), "A OnDeselect sel=A\nB OnSelect sel=B\n");
    EXPECT_EQ(system->get_lastSelectedGameObject(), Twin(a));
    EXPECT_EQ(system->get_currentSelectedGameObject(), Twin(b));

    // A select from inside a select handler is refused.
    Script<HandlerProbe>(a)->selectInside = Twin(b);
    {
        LogRecorder log;
        // B is deselected, A is selected, and A's handler then asks for B. That nested request is
        // logged and dropped, so B hears no second select and A stays selected.
        system->SetSelectedGameObject(Twin(a));
        EXPECT_EQ(log.CountContaining("Attempting to select B (OrmelEngine.GameObject)while already selecting an object."), 1)
            << log.Texts();
    }
    EXPECT_EQ(Journaled(), "B OnDeselect sel=B\nA OnSelect sel=A\n");
    EXPECT_EQ(system->get_currentSelectedGameObject(), Twin(a));
    // The guard has to be released after the refused request too, otherwise every later selection
    // would be turned down.
    EXPECT_FALSE(system->get_alreadySelecting());
}

// ---- Raycasters and hit order -----------------------------------------------------------------

TEST_F(EventScene, RaycastersRegisterOnceAndPhysicsOnesWithoutCameraCastNothing)
{
    // Inactive until the script is set, so that the raycaster goes through its enabling complete
    // and registers itself then.
    Ormel::GameObject* host = Make("caster", nullptr, {}, Vector2f(1, 1), false);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*host, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(ES::PhysicsRaycaster::StaticClass())));
    host->Activate();
    auto* caster = Script<ES::PhysicsRaycaster>(host);
    brevix::List<ES::BaseRaycaster*>* raycasters = ES::RaycasterManager::GetRaycasters();
    // Taken after activation, so it already counts the caster. Adding it again must not change the
    // number, and its index of before - 1 shows that it was appended at the end.
    const int32_t before = raycasters->get_Count();
    ES::RaycasterManager::AddRaycaster(caster);
    EXPECT_EQ(raycasters->get_Count(), before);
    EXPECT_EQ(raycasters->IndexOf(caster), before - 1);

    // With no camera to narrow it, the mask has all its bits set.
    EXPECT_EQ(caster->get_finalEventMask(), -1);
    EXPECT_EQ(caster->get_depth(), 16777215);
    ES::RaycastResultList* results = ES::RaycastResultList::Create();
    ES::RaycastResult earlier{};
    // A result from some earlier raycaster. The count of 1 after the cast shows both that nothing
    // was added and that the shared list was not cleared.
    results->Add(earlier);
    caster->Raycast(ES::PointerEventData::Create(nullptr), results);
    EXPECT_EQ(results->get_Count(), 1);

    // Disabling takes the raycaster out of the list. The explicit removal that follows finds
    // nothing to remove and must not take out another entry.
    caster->set_enabled(false);
    EXPECT_EQ(raycasters->get_Count(), before - 1);
    ES::RaycasterManager::RemoveRaycasters(caster);
    EXPECT_EQ(raycasters->get_Count(), before - 1);
}

TEST_F(EventScene, HitsOrderByCameraDepthThenSortingThenDistance)
{
    auto makeCaster = [&](const char* name) {
        Ormel::GameObject* host = Make(name, nullptr, {RaycasterProbe::StaticClass()});
        return Script<RaycasterProbe>(host);
    };
    RaycasterProbe* one = makeCaster("one");
    RaycasterProbe* other = makeCaster("other");
    // Sets only the values under test. The rest stay zero and so tie, which leaves the comparison
    // to the next criterion.
    auto hit = [](ES::BaseRaycaster* module, int32_t order, float distance, float index) {
        ES::RaycastResult result{};
        result.module = module;
        result.sortingOrder = order;
        result.distance = distance;
        result.index = index;
        return result;
    };
    struct Case
    {
        const char* what;
        ES::RaycastResult first, second;
    };
    // In each case the first hit has to win. Order 2 at distance 9 beats order 0 at distance 1.
    // Distance 1 with index 1 beats distance 2 with index 0, so distance comes before index. With
    // everything else equal the lower index goes first.
    const Case cases[] = {
        {"sorting order before distance", hit(one, 2, 9.0f, 0), hit(one, 0, 1.0f, 1)},
        {"nearest when all else is equal", hit(one, 0, 1.0f, 1), hit(one, 0, 2.0f, 0)},
        {"index last", hit(one, 0, 1.0f, 0), hit(one, 0, 1.0f, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Negative means that the first argument is sorted ahead. Both directions are checked
        // because a sort needs the comparison to change sign when its arguments are swapped.
        EXPECT_LT(ES::EventSystem::RaycastComparer(c.first, c.second), 0);
        EXPECT_GT(ES::EventSystem::RaycastComparer(c.second, c.first), 0);
    }

    // Cameras of depth 1 and 0: the deeper camera's hit first, whatever the sorting order.
    Ormel::GameObject* cameraHost = Make("cameras", nullptr, {}, Vector2f(1, 1), false);
    auto* deep = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(CreateAndAddComponent(*cameraHost, kClassCamera, nullptr)));
    Ormel::GameObject* cameraHost2 = Make("cameras2", nullptr, {}, Vector2f(1, 1), false);
    auto* shallow =
        static_cast<OrmelEngine::Camera*>(ScriptObjectFor(CreateAndAddComponent(*cameraHost2, kClassCamera, nullptr)));
    deep->set_depth(1.0f);
    shallow->set_depth(0.0f);
    one->camera = deep;
    other->camera = shallow;
    // Sorting order (0 against 7), distance (5 against 1) and index (1 against 0) all favour the
    // other hit, so only the camera depth can give the negative answer.
    EXPECT_LT(ES::EventSystem::RaycastComparer(hit(one, 0, 5.0f, 1), hit(other, 7, 1.0f, 0)), 0);
    // Without cameras the sort priority decides between raycasters.
    one->camera = nullptr;
    other->camera = nullptr;
    other->sortPriority = 3;
    // The other raycaster's priority 3 beats the lowest priority that the first still has. Its hit
    // goes first although the first has order 9, the shorter distance and the lower index, so the
    // comparison is positive.
    EXPECT_GT(ES::EventSystem::RaycastComparer(hit(one, 9, 1.0f, 0), hit(other, 0, 5.0f, 1)), 0);
}

// ---- Graphic raycaster ------------------------------------------------------------------------

class GraphicRaycastScene : public EventScene
{
protected:
    GraphicRaycastScene()
    {
        // The manager is shared by the whole process, so it is made only when no earlier test has
        // done so. The size is set again every time.
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        // The casts at the middle (400, 300) and at the edges depend on this size.
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
        Frame();
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*m_Root, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(OrmelEngine::UI::GraphicRaycaster::StaticClass())));
        // The raycaster sits on the canvas's own object, and Cast uses it for every point.
        m_Caster = Script<OrmelEngine::UI::GraphicRaycaster>(m_Root);
    }
    // Casts at a screen position and answers the names of the new hits in list order. The prior
    // argument puts that many empty results in the list first, as if other raycasters had already
    // run, and they are left out of the answer.
    std::vector<std::string> Cast(Vector2 position, int32_t prior = 0)
    {
        ES::RaycastResultList* results = ES::RaycastResultList::Create();
        for (int32_t i = 0; i < prior; ++i)
            results->Add(ES::RaycastResult{});
        ES::PointerEventData* data = ES::PointerEventData::Create(nullptr);
        data->set_position(position);
        m_Caster->Raycast(data, results);
        std::vector<std::string> names;
        for (int32_t i = prior; i < results->get_Count(); ++i)
        {
            ES::RaycastResult result = results->get_Item(i);
            EXPECT_EQ(result.distance, 0.0f);
            // The index is the position in the shared list, not in this cast. With prior = 2 the
            // first new hit has index 2 and the next has 3.
            EXPECT_EQ(result.index, (float)i);
            EXPECT_EQ(result.module, m_Caster);
            names.push_back(brevix::ToUtf8(result.m_GameObject->get_name()));
        }
        return names;
    }
    OrmelEngine::UI::GraphicRaycaster* m_Caster = nullptr;
};

TEST_F(GraphicRaycastScene, OverlayHitsComeFrontMostFirstAndSkipReversedGraphics)
{
    using Names = std::vector<std::string>;
    // Both cover the whole 800 x 600 screen wherever the canvas stands.
    Make("back", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    Ormel::GameObject* front = Make("front", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    const Vector2 middle{400, 300};
    // Before the canvas placed them they have no depth and are not hit.
    EXPECT_EQ(Cast(middle), Names{});
    // The canvas numbers its renderers in drawing order as it prepares its batches.
    Frame();
    // This step gives the graphics their depth. Without it the cast would go on finding nothing,
    // as in the check above.
    NativeCanvas(m_Root)->PrepareBatches();
    // "front" was made later, so it is drawn over "back" and comes first.
    EXPECT_EQ(Cast(middle, 2), (Names{"front", "back"}));

    // A half turn about the y axis. The rectangle still covers the point, but its face now points
    // away from the viewer.
    front->GetTransform()->SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Cast(middle), Names{"back"});
    // With the check off the turned graphic returns to its old first place, so the rotation did
    // not affect its depth.
    m_Caster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(Cast(middle), (Names{"front", "back"}));

    // Points on the screen's edges are still cast; beyond them nothing is.
    ASSERT_EQ(OrmelEngine::Screen::get_width(), 800);
    ASSERT_EQ(OrmelEngine::Screen::get_height(), 600);
    // Both limits belong to the screen: x = 800 and y = 600 still hit, while one pixel further out
    // the cast is empty even though the graphics reach far beyond.
    EXPECT_EQ(Cast(Vector2{800, 0}).size(), 2u);
    EXPECT_EQ(Cast(Vector2{0, 600}).size(), 2u);
    EXPECT_EQ(Cast(Vector2{0, 0}).size(), 2u);
    EXPECT_EQ(Cast(Vector2{800, 600}).size(), 2u);
    EXPECT_EQ(Cast(Vector2{801, 0}), Names{});
    EXPECT_EQ(Cast(Vector2{-1, 0}), Names{});
}

TEST_F(GraphicRaycastScene, OneNativeCallTestsTheRectanglesOfAWholeCanvas)
{
    using OrmelEngine::RectTransformUtility;
    Ormel::GameObject* large = Make("large", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    Ormel::GameObject* small = Make("small", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(10, 10));
    Frame();
    NativeCanvas(m_Root)->PrepareBatches();
    // Not placed in the drawing order yet.
    Ormel::GameObject* unplaced = Make("unplaced", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    auto renderer = [](Ormel::GameObject* gameObject) {
        return static_cast<OrmelEngine::CanvasRenderer*>(ScriptObjectFor(Renderer(gameObject)));
    };
    auto rect = [](Ormel::GameObject* gameObject) {
        return static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(gameObject->GetTransform()));
    };
    // The rows are large, small, unplaced, and large's rectangle with a null renderer, so that one
    // call covers each kind of answer.
    auto* renderers = brevix::NewArray<OrmelEngine::CanvasRenderer*>(4);
    auto* rects = brevix::NewArray<OrmelEngine::RectTransform*>(4);
    Ormel::GameObject* order[] = {large, small, unplaced, large};
    for (size_t i = 0; i < 4; ++i)
    {
        (*renderers)[i] = i < 3 ? renderer(order[i]) : nullptr;
        (*rects)[i] = rect(order[i]);
    }
    // The count is cut at the shortest array: the fifth answer is never written.
    auto* answers = brevix::NewArray<int32_t>(5);
    // Asks for 9 rows although the inputs hold 4. The answers are filled with -7 beforehand, a
    // value the call does not give, so an entry it leaves alone can be recognised.
    auto answersFor = [&](Vector2 point) {
        std::fill(answers->begin(), answers->end(), -7);
        RectTransformUtility::INTERNAL_CALL_RectanglesUnderScreenPoint(renderers, rects, 9, point, nullptr, answers);
        return std::vector<int32_t>(answers->begin(), answers->end());
    };
    // Answers: 1 under the point, 0 not (or not placed), 2 for a renderer to look for again.
    const Vector3f centre = small->GetTransform()->GetWorldPosition();
    // The point is 100 off the centre of small, whose half size is 5, so only large holds it. The
    // unplaced rectangle covers it too but answers 0, and the last -7 is the untouched fifth
    // entry.
    EXPECT_EQ(answersFor(Vector2{centre.x + 100, centre.y + 100}), (std::vector<int32_t>{1, 0, 0, 2, -7}));
    // An offset of 4 lies inside the half size of 5, so the second answer turns to 1 and the
    // others stay.
    EXPECT_EQ(answersFor(Vector2{centre.x + 4, centre.y - 4}), (std::vector<int32_t>{1, 1, 0, 2, -7}));
    EXPECT_EQ(coretest::RaisedBy([&] {
                  Vector2 point{0, 0};
                  RectTransformUtility::INTERNAL_CALL_RectanglesUnderScreenPoint(nullptr, rects, 1, point, nullptr,
                                                                                 answers);
              }),
              "ArgumentException: The arrays cannot be null and must hold references and 32-bit answers");
}

TEST_F(GraphicRaycastScene, AGraphicWhoseRendererWasReplacedFindsTheNewOne)
{
    using Names = std::vector<std::string>;
    Ormel::GameObject* replaced = Make("replaced", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    Frame();
    NativeCanvas(m_Root)->PrepareBatches();
    const Vector2 middle{400, 300};
    EXPECT_EQ(Cast(middle), Names{"replaced"});

    // The graphic keeps a reference to its renderer, and destroying that renderer leaves the
    // reference dead while a new component takes its place.
    DestroyObjectHighLevel(Renderer(replaced));
    ASSERT_NE(CreateAndAddComponent(*replaced, kClassCanvasRenderer, nullptr), nullptr);
    auto* graphic = Script<uitest::PlainGraphic>(replaced);
    // Makes sure that the kept reference really is dead before the cast, otherwise the test would
    // prove nothing about finding the new renderer.
    ASSERT_FALSE(OrmelEngine::Object::op_Implicit(graphic->m_CanvasRender));
    // The new renderer has no place in the drawing order until the canvas prepares again.
    EXPECT_EQ(Cast(middle), Names{});
    // The cast itself renewed the reference, although it found no hit.
    EXPECT_EQ(graphic->m_CanvasRender, ScriptObjectFor(Renderer(replaced)));
    Frame();
    NativeCanvas(m_Root)->PrepareBatches();
    EXPECT_EQ(Cast(middle), Names{"replaced"});
}

// The cast keeps the screen bounds of a canvas's rectangles from cast to cast. Whatever moves
// between casts, through notifying setters or quiet ones, its hits must be those of testing
// every graphic on its own: placed, its rectangle holding the point, its filters accepting it,
// front-most first.
class CastTableScene : public GraphicRaycastScene
{
protected:
    static constexpr float kCell = 30.0f;
    CastTableScene()
    {
        // Half of the graphics hang under this panel, so that a change to the panel alone moves
        // rectangles whose own transforms were not touched.
        m_Panel = Make("panel", m_Root, {}, Vector2f(200, 150));
        for (int i = 0; i < 24; ++i)
        {
            const std::string name = "g" + std::to_string(i);
            Ormel::GameObject* g = Make(name.c_str(), i < 12 ? m_Root : m_Panel, {uitest::PlainGraphic::StaticClass()},
                                        Vector2f(kCell, kCell));
            // Six cells to a row, each touching its neighbours: g3 lands at (90, 0) under the root
            // and g14 at (60, 60) under the panel. The shared edges put points on the border of
            // two rectangles.
            g->GetTransform()->SetLocalPosition(Vector3f((float)(i % 6) * kCell, (float)(i / 6) * kCell, 0.0f));
            m_Graphics.push_back(g);
        }
        PlaceAll();
    }
    // Frame has to come before PrepareBatches, which then numbers the renderers in drawing order.
    // Graphics added or given a new renderer since the last call have no depth until this runs.
    void PlaceAll()
    {
        Frame();
        NativeCanvas(m_Root)->PrepareBatches();
    }
    static std::vector<std::string> Names(brevix::List<OrmelEngine::UI::Graphic*>* graphics)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < graphics->get_Count(); ++i)
            names.push_back(brevix::ToUtf8(graphics->get_Item(i)->get_gameObject()->get_name()));
        return names;
    }
    // Every graphic of the canvas tested on its own.
    std::vector<std::string> EachOnItsOwn(Vector2 point)
    {
        // Takes the registered graphics afresh for each point and keeps nothing between calls, so
        // this answer cannot go stale the way kept bounds could.
        brevix::List<OrmelEngine::UI::Graphic*>* graphics =
            OrmelEngine::UI::GraphicRegistry::GetGraphicsForCanvas(CanvasOf(m_Root));
        std::vector<std::pair<int32_t, std::string>> hits;
        for (int32_t i = 0; i < graphics->get_Count(); ++i)
        {
            OrmelEngine::UI::Graphic* graphic = graphics->get_Item(i);
            // A depth of -1 marks a graphic that has not been placed in the drawing order. It is
            // tested first, so such graphics are skipped before any geometry is looked at.
            if (graphic->get_depth() != -1 &&
                OrmelEngine::RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), point,
                                                                                nullptr) &&
                graphic->CallRaycast(point, nullptr))
                hits.emplace_back(graphic->get_depth(), brevix::ToUtf8(graphic->get_gameObject()->get_name()));
        }
        // The greatest depth is drawn last and lies in front, so it goes first. The names are
        // compared in order, which makes a wrong order fail just like a wrong hit.
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> names;
        for (const auto& hit : hits)
            names.push_back(hit.second);
        return names;
    }
    // Casts over a grid of points that falls on the cells' edges and corners too; answers the
    // number of hits seen.
    int CompareAt(const char* step)
    {
        SCOPED_TRACE(step);
        // Points are taken relative to the canvas's world position, because the canvas need not
        // stand at the screen's origin.
        const Vector3f origin = m_Root->GetTransform()->GetWorldPosition();
        auto* results = brevix::List<OrmelEngine::UI::Graphic*>::Create();
        int hits = 0;
        // The first cast makes the table, the others take it.
        for (float y = -40.0f; y <= 160.0f; y += 10.0f)
            for (float x = -40.0f; x <= 220.0f; x += 10.0f)
            {
                // The shift by half a cell, 15, puts grid values that are multiples of 30 on the
                // borders of cells centred on multiples of 30. For example x = 30 gives 15, the
                // border between the cells centred at 0 and 30.
                const Vector2 point{origin.x + x - kCell / 2, origin.y + y - kCell / 2};
                // Raycast appends to the list it is given, so hits of the previous point would
                // otherwise stay in it.
                results->Clear();
                OrmelEngine::UI::GraphicRaycaster::Raycast(CanvasOf(m_Root), nullptr, point, results);
                const std::vector<std::string> expected = EachOnItsOwn(point);
                if (Names(results) != expected)
                {
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
                    // Stops at the first wrong point. The grid has 21 by 27 points, and one fault
                    // could otherwise be reported hundreds of times.
                    return hits;
                }
                hits += (int)expected.size();
            }
        return hits;
    }
    Ormel::GameObject* m_Panel = nullptr;
    std::vector<Ormel::GameObject*> m_Graphics;
};

TEST_F(CastTableScene, KeptBoundsGiveTheHitsOfEachGraphicTestedOnItsOwn)
{
    PlaceAll();
    const int first = CompareAt("placed");
    // Guards against an empty comparison: if neither side found a hit anywhere, every point would
    // agree and the test would prove nothing.
    EXPECT_GT(first, 0);
    Transform* panel = m_Panel->GetTransform();
    Transform* g3 = m_Graphics[3]->GetTransform();
    Transform* g14 = m_Graphics[14]->GetTransform();
    // The steps build on one another and their order matters. "enabled" undoes "disabled",
    // "flushed" sends what "deferred" held back, and "quiet then told" announces changes made
    // quietly before it. After "destroyed", m_Graphics[9] must not be used again, and g3, g14 and
    // the panel have to live until the end.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"moved", [&] { g3->SetLocalPosition(Vector3f(47.0f, 13.0f, 0.0f)); }},
        {"anchored", [&] { static_cast<UI::RectTransform*>(g14)->SetAnchoredPosition(Vector2f(-17.0f, 61.0f)); }},
        {"panel scaled", [&] { panel->SetLocalScale(Vector3f(1.5f, 0.5f, 1.0f)); }},
        {"panel turned", [&] { panel->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.6f))); }},
        {"resized", [&] { static_cast<UI::RectTransform*>(g3)->SetSizeDelta(Vector2f(90.0f, 12.0f)); }},
        {"re-parented", [&] { g3->SetParent(panel, kWorldPositionStays); }},
        {"re-parented locally", [&] { g14->SetParent(m_Root->GetTransform(), kLocalPositionStays); }},
        {"reordered", [&] { m_Graphics[20]->GetTransform()->SetAsFirstSibling(); }},
        {"disabled", [&] { m_Graphics[7]->Deactivate(kNormalDeactivate); }},
        {"enabled", [&] { m_Graphics[7]->Activate(); }},
        {"renderer replaced",
         [&] {
             DestroyObjectHighLevel(Renderer(m_Graphics[8]));
             CreateAndAddComponent(*m_Graphics[8], kClassCanvasRenderer, nullptr);
         }},
        {"destroyed", [&] { DestroyObjectHighLevel(m_Graphics[9]); }},
        {"added", [&] { Make("late", m_Panel, {uitest::PlainGraphic::StaticClass()}, Vector2f(kCell, kCell)); }},
        // The setters that tell nobody: the cached matrices stay as they were for both.
        {"quiet position", [&] { m_Graphics[0]->GetTransform()->SetLocalPositionQuiet(Vector3f(100, 100, 0)); }},
        {"quiet scale", [&] { panel->SetLocalScaleQuiet(Vector3f(3.0f, 3.0f, 1.0f)); }},
        {"quiet rotation",
         [&] { m_Graphics[1]->GetTransform()->SetLocalRotationQuiet(EulerToQuaternion(Vector3f(0.0f, 0.0f, 1.0f))); }},
        {"quiet world pose",
         [&] {
             m_Graphics[2]->GetTransform()->SetWorldPositionAndRotationNoNotify(Vector3f(5, 5, 0), Quaternionf::identity());
         }},
        {"deferred", [&] { m_Graphics[4]->GetTransform()->SetLocalPositionDeferred(Vector3f(-30, 70, 0)); }},
        {"flushed", [&] { m_Graphics[4]->GetTransform()->FlushChangeMessages(); }},
        {"quiet then told", [&] { panel->SendChanged(kPositionChanged); }},
    };
    for (const auto& step : steps)
    {
        step.second();
        // The first comparison runs before the canvas prepares again, when the bounds kept from
        // earlier casts are most likely to be out of date. The second runs after the drawing order
        // has been renewed.
        CompareAt(step.first);
        PlaceAll();
        CompareAt(step.first);
        // A later step starts from the state this one left, so its failures would only repeat the
        // first.
        if (HasFailure())
            break;
    }
}
} // namespace eventsystemtest

namespace eventsystemtest
{
// A world-space canvas seen by the main camera at z -10 looking along +z, a graphic on each
// side of a box collider at the origin.
class BlockedRaycastScene : public GraphicRaycastScene
{
protected:
    BlockedRaycastScene()
    {
        // The blocking test needs a collider in the physics world, so the manager is made here if
        // the process has none yet.
        if (GetPhysicsManagerPtr() == nullptr)
            SetManagerInContext(kPhysicsManagerSlot, CreateGameManagerFromCode(kClassPhysicsManager));
        // The base constructor has already set up the canvas and its raycaster. Changing the mode
        // here makes the casts go through a camera instead of straight in screen coordinates.
        NativeCanvas(m_Root)->SetRenderMode(UI::kCanvasWorldSpace);
    }
    Ormel::GameObject* MakeAt(const char* name, Vector3f position, ClassID component)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        // The object is moved before the component is added, so a collider is created where it is
        // meant to stand.
        gameObject->GetTransform()->SetWorldPosition(position);
        CreateAndAddComponent(*gameObject, component, nullptr);
        return gameObject;
    }
    // Casts through the centre of the camera's view, which is a ray straight along its axis.
    // Distances are not checked as in Cast, because the graphics of a world-space canvas lie at
    // real distances from the camera.
    std::vector<std::string> CastThroughCamera(OrmelEngine::Camera* camera)
    {
        ES::RaycastResultList* results = ES::RaycastResultList::Create();
        ES::PointerEventData* data = ES::PointerEventData::Create(nullptr);
        data->set_position(camera->get_pixelRect().get_center());
        m_Caster->Raycast(data, results);
        std::vector<std::string> names;
        for (int32_t i = 0; i < results->get_Count(); ++i)
            names.push_back(brevix::ToUtf8(results->get_Item(i).m_GameObject->get_name()));
        return names;
    }
};

TEST_F(BlockedRaycastScene, ThreeDimensionalBlockingDropsGraphicsBehindAColliderOnly)
{
    using Names = std::vector<std::string>;
    Ormel::GameObject* cameraObject = MakeAt("camera", Vector3f(0, 0, -10), kClassCamera);
    // The canvas is given no camera here, so the raycaster has to fall back on the main one, which
    // is found by this tag. The ASSERT below confirms that it did.
    cameraObject->SetTag(StringToTag("MainCamera"));
    auto* camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(cameraObject->QueryComponent(kClassCamera)));
    MakeAt("box", Vector3f(0, 0, 0), kClassBoxCollider);
    Ormel::GameObject* front = Make("front", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    Ormel::GameObject* behind = Make("behind", m_Root, {uitest::PlainGraphic::StaticClass()}, Vector2f(2000, 2000));
    // Seen from the camera at z -10, front is 5 units away, the box 10 and behind 15, all of them
    // on the ray through the middle of the view.
    front->GetTransform()->SetWorldPosition(Vector3f(0, 0, -5));
    behind->GetTransform()->SetWorldPosition(Vector3f(0, 0, 5));
    Frame();
    NativeCanvas(m_Root)->PrepareBatches();
    ASSERT_EQ(m_Caster->CallGetEventCamera(), camera);

    // Without blocking the drawing order decides, not the distance. "behind" was made later and is
    // drawn on top, so it comes first although it is farther away.
    EXPECT_EQ(CastThroughCamera(camera), (Names{"behind", "front"}));
    m_Caster->set_blockingObjects(OrmelEngine::UI::GraphicRaycaster::BlockingObjects::ThreeD);
    // The ray meets the box between the two graphics. The hit at 5 units is nearer than the box
    // and stays, while the one at 15 units is dropped.
    EXPECT_EQ(CastThroughCamera(camera), Names{"front"});
    // 2D blocking finds no 2D collider here.
    m_Caster->set_blockingObjects(OrmelEngine::UI::GraphicRaycaster::BlockingObjects::TwoD);
    EXPECT_EQ(CastThroughCamera(camera), (Names{"behind", "front"}));
}
} // namespace eventsystemtest
