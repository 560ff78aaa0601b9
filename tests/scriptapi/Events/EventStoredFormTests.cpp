// Events in the stored fields of script components: their type tree, a round trip through a
// behaviour's stored state that binds the persistent calls again, and data written under the
// former field names read into the current fields by its type tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Events/EventTestClasses.h"

namespace event_stored_form
{
using namespace OrmelEngine::Events;
using namespace eventtest;
using Lines = std::vector<std::string>;
using scriptfields::BuildFieldTree;
using scriptfields::Bytes;
using scriptfields::WriteFields;

namespace
{
// The cast is unchecked, so T has to be the class the game object was created with.
template <class T>
T* Twin(Ormel::GameObject* gameObject)
{
    return static_cast<T*>(ScriptObjectFor(bridgetest::ObjectTestScene::BehaviourOf(gameObject)));
}

// Reads the first `size` bytes of the stream into the object by the stored tree; whether the
// read stayed inside them.
bool ReadByTree(const Bytes& stream, size_t size, const TypeTree& tree, ScriptingObject* object)
{
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer;
    // The whole stream is behind the source, but the reader is told to end after `size` bytes, so
    // a cut stream can be tried without copying it. The min keeps that end inside the stream.
    transfer.GetCachedReader().Begin(source, 0, std::min(size, stream.size()));
    // The tree describes the layout the bytes were written in, and the object's class the fields
    // to fill. The two may differ, which is what lets old data be read into current classes.
    ReadScriptFieldsByStoredTree(transfer, tree, object, ScriptObjectClass(object), nullptr);
    transfer.GetCachedReader().End();
    return !transfer.IsOutOfBounds();
}

// A holder's script object without a behaviour behind it, its events made.
EventHolder* HolderWithEvents()
{
    auto* holder = brevix::New<EventHolder>();
    // MakeEvents is called and not ctor, because ctor also runs the constructor of
    // BrevixBehaviour, and this object has no behaviour behind it.
    holder->MakeEvents();
    return holder;
}

class EventStoredForm : public ::testing::Test
{
protected:
    // The journal is one static list for the whole process, so lines left by an earlier test would
    // otherwise end up in this one's comparison.
    void SetUp() override { Journal().clear(); }
    bridgetest::ObjectTestScene m_Scene;
};
} // namespace

TEST_F(EventStoredForm, AnEventRoundTripsWithItsPersistentCallsAndBindsThemAgain)
{
    auto* a = Twin<Listener>(m_Scene.NewGameObject("a", Listener::StaticClass()));
    Ormel::GameObject* source = m_Scene.NewGameObject("source", EventHolder::StaticClass());
    Ormel::GameObject* copy = m_Scene.NewGameObject("copy", EventHolder::StaticClass());
    auto* holder = Twin<EventHolder>(source);
    ASSERT_NE(holder->onValue, nullptr) << "made by the holder's constructor";
    // The object argument is the listener itself, stored with the call. That gives the journal
    // line a.TakeObject(a) and a second reference to check after the read.
    PersistentCall* cached = AddPersistentCall(holder->onValue, a, "TakeObject", PersistentListenerMode::Object);
    cached->m_Arguments->m_ObjectArgument = a;
    cached->m_Arguments->m_ObjectArgumentAssemblyTypeName = S("OrmelEngine.Component, OrmelEngine");
    cached->m_CallState = OrmelEventCallState::EditorAndRuntime;
    PersistentCall* number = AddPersistentCall(holder->onValue, a, "TakeInt", PersistentListenerMode::Int);
    number->m_Arguments->m_IntArgument = -3;
    // In this mode the call has no argument of its own and passes on the one given to Invoke.
    AddPersistentCall(holder->onValue, a, "TakeFloat", PersistentListenerMode::EventDefined);
    // Stored like the others but never called, which is why no Ping line appears in the journal at
    // the end.
    AddPersistentCall(holder->onClick, a, "Ping", PersistentListenerMode::Void)->m_CallState = OrmelEventCallState::Off;

    TypeTree tree;
    BuildTypeTreeOfObject(*bridgetest::ObjectTestScene::BehaviourOf(source), tree, kNoTransferFlags);
    // Paths step into a list through Array.data, which stands for any element. The types are the
    // stored ones: an enum is an int, a bool a UInt8 and an object a PPtr.
    const struct
    {
        const char* path;
        const char* type;
    } nodes[] = {
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_Target", "PPtr<$Object>"},
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_MethodName", "string"},
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_Mode", "int"},
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_Arguments.m_ObjectArgumentAssemblyTypeName", "string"},
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_Arguments.m_BoolArgument", "UInt8"},
        {"onValue.m_PersistentCalls.m_Calls.Array.data.m_CallState", "int"},
        {"onValue.m_TypeName", "string"},
        {"onClick.m_PersistentCalls.m_Calls", "PersistentCall"},
    };
    for (const auto& node : nodes)
    {
        const TypeTree* found = TypeTreeFindFieldByPath(tree, node.path);
        // An ASSERT, because the next check dereferences the node.
        ASSERT_NE(found, nullptr) << node.path;
        EXPECT_EQ(found->m_Type, node.type) << node.path;
    }
    // What an event keeps while it runs is not stored.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "onValue.m_Calls"), nullptr);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "onValue.m_InvokeArray"), nullptr);

    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // The same flag goes to the write and the read, so both sides agree on what the buffer holds.
    WriteObjectToBuffer(*bridgetest::ObjectTestScene::BehaviourOf(source), buffer, kTransferIgnoreHierarchyLinks);
    ReadObjectFromBuffer(*bridgetest::ObjectTestScene::BehaviourOf(copy), buffer, kTransferIgnoreHierarchyLinks);
    auto* read = Twin<EventHolder>(copy);
    brevix::List<PersistentCall*>* calls = read->onValue->m_PersistentCalls->m_Calls;
    ASSERT_EQ(calls->_size, 3);
    PersistentCall* first = (*calls->_items)[0];
    // The reference is kept as a reference: the copy's call points at the same listener, not at a
    // duplicate of it.
    EXPECT_EQ(first->m_Target, a);
    EXPECT_EQ(brevix::ToUtf8(first->m_MethodName), "TakeObject");
    EXPECT_EQ(first->m_Mode, PersistentListenerMode::Object);
    EXPECT_EQ(first->m_CallState, OrmelEventCallState::EditorAndRuntime);
    EXPECT_EQ(first->m_Arguments->m_ObjectArgument, a);
    EXPECT_EQ(brevix::ToUtf8(first->m_Arguments->m_ObjectArgumentAssemblyTypeName),
              "OrmelEngine.Component, OrmelEngine");
    EXPECT_EQ((*calls->_items)[1]->m_Arguments->m_IntArgument, -3);
    // The test never sets this name; the event holds that of its own class.
    EXPECT_EQ(brevix::ToUtf8(read->onValue->m_TypeName), "Tests.FloatEvent, BridgeTests");

    // The 9 reaches only TakeFloat, the call that takes the event's argument. TakeObject and
    // TakeInt use the arguments stored with them, and all three run in the order they were added.
    read->onValue->Invoke(9.0f);
    read->onClick->Invoke();
    EXPECT_EQ(Journal(), (Lines{"a.TakeObject(a)", "a.TakeInt(-3)", "a.TakeFloat(9)"}));
}

TEST_F(EventStoredForm, DataStoredUnderTheFormerNamesFillsTheCurrentFields)
{
    auto* a = Twin<Listener>(m_Scene.NewGameObject("a", Listener::StaticClass()));
    auto* b = Twin<Listener>(m_Scene.NewGameObject("b", Listener::StaticClass()));
    auto* old = brevix::New<OldHolder>();
    // Stored ahead of the event and unknown to EventHolder, so the reader has to step over its
    // bytes before it reaches onValue.
    old->extra = 5;
    old->onValue = brevix::New<OldEvent>();
    // Differs from the current class name on purpose, so the later check can tell a renewed name
    // from one simply copied out of the data.
    old->onValue->m_TypeName = S("Old.FloatEvent, Old");
    old->onValue->m_PersistentListeners = brevix::New<OldPersistentCallGroup>();
    auto* listeners = brevix::List<OldPersistentCall*>::Create();
    old->onValue->m_PersistentListeners->m_Listeners = listeners;
    auto* call = brevix::New<OldPersistentCall>();
    call->methodName = S("TakeInt");
    call->instance = a;
    call->mode = (int32_t)PersistentListenerMode::Int;
    call->m_Enabled = (int32_t)OrmelEventCallState::EditorAndRuntime;
    call->arguments = brevix::New<OldArgumentCache>();
    call->arguments->intArgument = 7;
    call->arguments->stringArgument = S("seven");
    call->arguments->objectArgument = b;
    call->arguments->objectArgumentAssemblyTypeName = S("Tests.Listener, BridgeTests");
    // Not zero, so that the 0 found in the current float field shows the value was skipped and not
    // converted.
    call->arguments->floatArgument = 2.5;
    call->arguments->m_BoolArgument = true;
    call->arguments->note = S("no field takes this");
    listeners->Add(call);
    // This call sets no mode and no argument values. It still ends up passing on Invoke's
    // argument, as the line b.TakeFloat(1.5) shows.
    auto* second = brevix::New<OldPersistentCall>();
    second->methodName = S("TakeFloat");
    second->instance = b;
    second->m_Enabled = (int32_t)OrmelEventCallState::RuntimeOnly;
    second->arguments = brevix::New<OldArgumentCache>();
    listeners->Add(second);

    Bytes stream = WriteFields(old);
    TypeTree tree;
    // Built from the same object as the stream, so its names and order match the bytes exactly.
    BuildFieldTree(old, tree);
    // No constructor is run, so the holder starts without events and the read itself has to make
    // them; the ASSERT on onValue below checks that.
    auto* holder = brevix::New<EventHolder>();
    ASSERT_TRUE(ReadByTree(stream, stream.size(), tree, holder));

    ASSERT_NE(holder->onValue, nullptr);
    brevix::List<PersistentCall*>* calls = holder->onValue->m_PersistentCalls->m_Calls;
    ASSERT_EQ(calls->_size, 2);
    PersistentCall* first = (*calls->_items)[0];
    EXPECT_EQ(first->m_Target, a);
    EXPECT_EQ(brevix::ToUtf8(first->m_MethodName), "TakeInt");
    EXPECT_EQ(first->m_Mode, PersistentListenerMode::Int);
    EXPECT_EQ(first->m_CallState, OrmelEventCallState::EditorAndRuntime);
    ArgumentCache* arguments = first->m_Arguments;
    EXPECT_EQ(arguments->m_IntArgument, 7);
    EXPECT_EQ(brevix::ToUtf8(arguments->m_StringArgument), "seven");
    EXPECT_EQ(arguments->m_ObjectArgument, b);
    EXPECT_EQ(brevix::ToUtf8(arguments->m_ObjectArgumentAssemblyTypeName), "Tests.Listener, BridgeTests");
    EXPECT_TRUE(arguments->m_BoolArgument);
    EXPECT_EQ(arguments->m_FloatArgument, 0.0f) << "stored as a double: another form, skipped";
    EXPECT_EQ((*calls->_items)[1]->m_Target, b);
    // The event was told it was read: its type name is its own again, its calls bind anew.
    EXPECT_EQ(brevix::ToUtf8(holder->onValue->m_TypeName), "Tests.FloatEvent, BridgeTests");
    // TakeInt is called with its stored 7 and TakeFloat with the 1.5 given here.
    holder->onValue->Invoke(1.5f);
    EXPECT_EQ(Journal(), (Lines{"a.TakeInt(7)", "b.TakeFloat(1.5)"}));

    // Cut anywhere, the stream reads what it holds and reports that it ended early.
    LogRecorder log;
    // Tries every length from 0 up to one byte short of the whole. Each try gets a new holder, so
    // nothing read by a longer or shorter cut is left in it.
    for (size_t size = 0; size < stream.size(); ++size)
    {
        auto* partial = brevix::New<EventHolder>();
        EXPECT_FALSE(ReadByTree(stream, size, tree, partial)) << size;
    }
    // At least one message for each cut; a single cut may log more than one.
    EXPECT_GE(log.CountContaining("is corrupted"), stream.size());
}

TEST_F(EventStoredForm, TheCurrentLayoutReadByItsOwnTreeEqualsAPlainRead)
{
    auto* a = Twin<Listener>(m_Scene.NewGameObject("a", Listener::StaticClass()));
    EventHolder* holder = HolderWithEvents();
    AddPersistentCall(holder->onClick, a, "Ping", PersistentListenerMode::Void);
    Bytes stream = WriteFields(holder);
    TypeTree tree;
    BuildFieldTree(holder, tree);
    // This holder already has events, without persistent calls, so here the read fills existing
    // objects, unlike the test above.
    EventHolder* read = HolderWithEvents();
    ASSERT_TRUE(ReadByTree(stream, stream.size(), tree, read));
    Bytes again = WriteFields(read);
    // Writing the result again and comparing bytes covers all the stored fields at once. Both
    // sides become plain vectors so that gtest can compare and print them.
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), std::vector<uint8_t>(stream.begin(), stream.end()));
    // Equal bytes say nothing about binding, so the event is also invoked to show that the call
    // reaches its listener.
    read->onClick->Invoke();
    EXPECT_EQ(Journal(), (Lines{"a.Ping()"}));
}

} // namespace event_stored_form
