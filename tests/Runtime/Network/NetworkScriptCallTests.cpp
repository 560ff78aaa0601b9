// Remote calls reaching script methods through the network manager over a stand-in peer: the
// names the script cache hands to the peer, the header's forwarding to one player, the group
// check, the walk over a game object's scripts, every parameter type read from the stream and
// the refusals; observed scripts serialising their state through a bit stream, and scripts
// told of a network instantiation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Network/NetworkTypes.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace netscripttest
{
// One log for all script instances, because the script methods have no way to reach the fixture.
// It outlives a test, so SetUp clears it, and tests clear it again between calls whose entries
// must not mix.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// A null string becomes the word "null", which keeps it apart from an empty one in the log. The
// overlong string test depends on this when it expects "Named 3 null".
std::string Text(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : std::string("null");
}

// Takes every parameter type a call carries; records what arrived.
struct Receiver : OrmelEngine::BrevixBehaviour
{
    // Set during OnSerializeNetworkView and used by UseKeptStream after that call has returned,
    // which is the misuse the stream has to detect.
    OrmelEngine::BitStream* keptStream;
    int32_t health;
    OrmelEngine::Vector3 place;

    // The first eight parameters come from the stream in declaration order. The trailing info is
    // not sent as a parameter: the receiving side builds it from the sender, the packet's
    // timestamp and the addressed view. std::to_string prints true as 1 and 0.5 as 0.500000, which
    // is what the expected text contains.
    void Everything(bool flag, int32_t count, float scale, brevix::String* label, OrmelEngine::NetworkPlayer player,
                    OrmelEngine::NetworkViewID view, OrmelEngine::Vector3 where, OrmelEngine::Quaternion turn,
                    OrmelEngine::NetworkMessageInfo info)
    {
        Heard().push_back("Everything " + std::to_string(flag) + " " + std::to_string(count) + " " +
                          std::to_string(scale) + " " + Text(label) + " player " + std::to_string(player.index) +
                          " view " + std::to_string(view.id) + " at " + std::to_string(where.x) + "," +
                          std::to_string(where.y) + "," + std::to_string(where.z) + " turn " + std::to_string(turn.w) +
                          " from " + std::to_string(info.m_Sender.index) + " time " +
                          std::to_string(info.m_TimeStamp) + " on " + std::to_string(info.m_ViewID.id));
    }
    // Logs x and z of a point but not y, so a wrong y would go unnoticed here. The points are read
    // after the numbers, so a wrong length for the first array would also spoil the second.
    void Arrays(brevix::Array<int32_t>* numbers, brevix::Array<OrmelEngine::Vector3>* points)
    {
        std::string text = "Arrays";
        for (int32_t n : *numbers)
            text += " " + std::to_string(n);
        text += " |";
        for (const OrmelEngine::Vector3& p : *points)
            text += " " + std::to_string(p.x) + "," + std::to_string(p.z);
        Heard().push_back(text);
    }
    void Named(int32_t value, brevix::String* label) { Heard().push_back("Named " + std::to_string(value) + " " + Text(label)); }
    // Registered with the attribute, so a call gets past the attribute check and is refused for
    // its double parameter.
    void Wide(double) { Heard().push_back("Wide"); }
    void Unmarked(int32_t) { Heard().push_back("Unmarked"); }
    // The part before co_yield runs inside the delivering call; the rest waits until the delayed
    // call manager is updated in a later frame.
    brevix::Enumerator Later()
    {
        Heard().push_back("Later 1");
        co_yield nullptr;
        Heard().push_back("Later 2");
    }
    // One body serves both directions. Serialize takes its argument by reference and either writes
    // it or overwrites it, so health and place must stay in this order for both sides to agree.
    // The log entry comes last so that a reading script reports the value it has just received.
    void OnSerializeNetworkView(OrmelEngine::BitStream* stream, OrmelEngine::NetworkMessageInfo info)
    {
        keptStream = stream;
        stream->Serialize(health);
        stream->Serialize(place, 0.0f);
        Heard().push_back(std::string(stream->get_isReading() ? "read " : "wrote ") + std::to_string(health) +
                          " view " + std::to_string(info.m_ViewID.id));
    }
    // Harmless while the serialising call is running; outside it the test expects an exception.
    void UseKeptStream() { keptStream->Serialize(health); }
    void OnNetworkInstantiate(OrmelEngine::NetworkMessageInfo info)
    {
        Heard().push_back("Instantiated by " + std::to_string(info.m_Sender.index) + " at " +
                          std::to_string(info.m_TimeStamp) + " view " + std::to_string(info.m_ViewID.id));
    }
    BREVIX_CLASS(Receiver)
};

// Declares "Named" with a parameter no call carries: a call offered to it goes on to the next script.
struct Mismatched : OrmelEngine::BrevixBehaviour
{
    void Named(double) { Heard().push_back("Mismatched"); }
    BREVIX_CLASS(Mismatched)
};

// Answers the name without the attribute.
struct Unmarked : OrmelEngine::BrevixBehaviour
{
    void Named(int32_t, brevix::String*) { Heard().push_back("Unmarked"); }
    BREVIX_CLASS(Unmarked)
};

// Returns the method it was given, so it can wrap an AddMethod expression. The attribute goes into
// the method's own list, which is what the name registration and the delivery check look at.
brevix::Method& MarkRPC(brevix::Method& method)
{
    method.customAttributes.push_back(brevix::Attr<OrmelEngine::RPC>());
    return method;
}

BREVIX_DEFINE_CLASS(Receiver, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "NetTests", "Receiver",
                    brevix::kTypePublic)
{
    using Self = Receiver;
    d.AddField("keptStream", &Self::keptStream, brevix::kFieldPrivate);
    d.AddField("health", &Self::health);
    d.AddField("place", &Self::place);
    // Nine names for nine parameters, in declaration order, info included although it is not part
    // of the sent data.
    MarkRPC(d.AddMethod<&Self::Everything>("Everything", brevix::kMethodPublic,
                                           {"flag", "count", "scale", "label", "player", "view", "where", "turn", "info"}));
    MarkRPC(d.AddMethod<&Self::Arrays>("Arrays", brevix::kMethodPublic, {"numbers", "points"}));
    MarkRPC(d.AddMethod<&Self::Named>("Named", brevix::kMethodPublic, {"value", "label"}));
    MarkRPC(d.AddMethod<&Self::Wide>("Wide", brevix::kMethodPublic, {"value"}));
    // Left without MarkRPC: the first test expects this name to be absent from the peer's
    // procedures.
    d.AddMethod<&Self::Unmarked>("Unmarked", brevix::kMethodPublic, {"value"});
    MarkRPC(d.AddMethod<&Self::Later>("Later"));
    d.AddMethod<&Self::OnSerializeNetworkView>("OnSerializeNetworkView", brevix::kMethodPublic, {"stream", "info"});
    d.AddMethod<&Self::UseKeptStream>("UseKeptStream");
    d.AddMethod<&Self::OnNetworkInstantiate>("OnNetworkInstantiate", brevix::kMethodPublic, {"info"});
}

BREVIX_DEFINE_CLASS(Mismatched, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "NetTests", "Mismatched",
                    brevix::kTypePublic)
{
    // Carries the attribute, so a refusal of this method can come only from its parameter type.
    // Without it the walk would end with the missing attribute error instead of going on.
    MarkRPC(d.AddMethod<&Mismatched::Named>("Named", brevix::kMethodPublic, {"value"}));
}

BREVIX_DEFINE_CLASS(Unmarked, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "NetTests", "Unmarked",
                    brevix::kTypePublic)
{
    // Takes the same parameters as Receiver's method of this name, so the lack of the attribute is
    // the sole reason for a refusal.
    d.AddMethod<&Unmarked::Named>("Named", brevix::kMethodPublic, {"value", "label"});
}

// The addresses differ in port, and SentCall keeps the port to tell who a packet went to. SetUp
// connects A before B, which makes A player 1 and B player 2; the expected sender and target
// numbers rest on that order.
const netkit::SystemAddress kClientA = LoopbackAddress(5001);
const netkit::SystemAddress kClientB = LoopbackAddress(5002);
const netkit::SystemAddress kServer = LoopbackAddress(25000);
// The id Make gives a view by default. Two objects alive at the same time need different ids, as
// in the serialising test.
const NetworkViewID kView = NetworkViewID::Allocated(120);

// A call's header: the view, the mode and, for mode 3, the target flag and player.
void WriteHeader(netkit::BitStream& stream, const NetworkViewID& view, uint8_t mode, int target = -1)
{
    view.Write(stream);
    // The mode takes three bits, so whatever follows is not aligned to a byte. That is why lengths
    // are compared in bits later on.
    stream.WriteBits(&mode, 3);
    // Tests the low two bits. Mode 3 matches; mode 5 is binary 101, whose low bits are 01, so no
    // flag is written for it.
    if ((mode & 3) == 3)
    {
        // The flag bit is written in either case and the player number follows only when it is
        // set. The default target of -1 therefore yields a clear flag with nothing after it.
        stream.WriteBit(target >= 0);
        if (target >= 0)
            stream.WriteInt32(target);
    }
}

// The timestamp is in milliseconds; the default 2500 reaches a script as 2.5 seconds. The bytes
// are copied out because the stream they were built in is local.
std::vector<uint8_t> CallPacket(const char* name, const netkit::BitStream& parameters, uint64_t timestamp = 2500)
{
    netkit::BitStream packet;
    netkit::WriteRPCPacket(name, parameters, &timestamp, packet);
    return std::vector<uint8_t>(packet.GetData(), packet.GetData() + packet.GetNumberOfBytesUsed());
}


// A received call decoded: its name, target port and parameter bits.
struct SentCall
{
    std::string name;
    uint16_t port = 0;
    std::vector<uint8_t> bytes;
    // The number of valid bits in bytes, whose last byte may be partly filled.
    uint32_t bits = 0;
};

// Packets that do not parse as a call are left out, so an empty result means that no call was
// sent, not that the peer was silent. Order follows the peer's sent list.
std::vector<SentCall> SentCalls(const FakePeer& peer)
{
    std::vector<SentCall> calls;
    for (const SentPacket& packet : peer.sent)
    {
        SentCall call;
        std::string error;
        uint64_t timestamp = 0;
        if (netkit::ReadRPCPacket(packet.bytes.data(), static_cast<uint32_t>(packet.bytes.size()), call.name,
                                  timestamp, call.bytes, call.bits, error))
        {
            call.port = packet.target.port;
            calls.push_back(call);
        }
    }
    return calls;
}

class NetworkScriptCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is static and may still hold what the previous test heard.
        Heard().clear();
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        // Gives coroutines a starting time and frame; the coroutine test later moves on to time
        // 2.0 and frame 2 so that the waiting half becomes due.
        m_Calls->SetCurrentTime(1.0, 1);
        manager = MakeManagerOverFakePeer(kServer, peer);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->StartServer(32, 25000));
        // Both requests are handled in the one frame below, A first. Swapping these lines would
        // swap the player numbers used by the tests.
        peer->Queue(kClientA, ClientInitRequest());
        peer->Queue(kClientB, ClientInitRequest());
        Frame();
        ASSERT_EQ(manager->GetPlayerCount(), 2u);
        // Drops the server's answers to the two connections, so that the tests count only what
        // their own calls cause.
        peer->sent.clear();
    }
    void TearDown() override
    {
        // Game objects go while the network manager and the delayed call manager still exist,
        // since their views and scripts may be known to both. The context slot is emptied before
        // the manager is deleted so that it does not point at a deleted object.
        m_Objects.DestroyAll();
        DeleteObject(m_Calls);
        SetManagerInContext(kNetworkManagerSlot, nullptr);
        DeleteObject(manager);
    }
    void Frame() { manager->NetworkFrameUpdate(); }

    // A game object with a network view of the id and script behaviours of the classes (null:
    // a behaviour without a script).
    Ormel::GameObject* Make(const char* name, std::initializer_list<brevix::Class*> scripts,
                            const NetworkViewID& id = kView)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
        auto* view = static_cast<NetworkView*>(CreateAndAddComponent(*gameObject, NetworkView::kClassID, nullptr));
        // The id is in place before Activate below, so the view does not become active under a
        // different one.
        view->SetViewID(id);
        // Scripts are added in list order, which is the order the walk offers them a call. A null
        // class still adds a behaviour, so it takes its place in that walk.
        for (brevix::Class* klass : scripts)
        {
            auto* behaviour =
                static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
            if (klass != nullptr)
                behaviour->SetScript(PPtr<BrevixScript>(m_Objects.ScriptFor(klass)));
        }
        gameObject->Activate();
        m_Objects.Track(gameObject);
        Frame(); // the script cache's new names reach the peer
        return gameObject;
    }
    // The index counts script behaviours, not components. Make adds the transform and the view
    // first, so index 0 finds the third component. Returns null when there are fewer behaviours
    // than asked for.
    static BrevixBehaviour* Behaviour(Ormel::GameObject* gameObject, int index = 0)
    {
        int seen = 0;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(i)))
                if (seen++ == index)
                    return behaviour;
        return nullptr;
    }
    // Queues the packet and runs the frame that receives it, so its effects can be checked as soon
    // as this returns.
    void Call(const netkit::SystemAddress& from, const char* name, const netkit::BitStream& parameters)
    {
        peer->Queue(from, CallPacket(name, parameters));
        Frame();
    }

    DelayedCallManager* m_Calls = nullptr;
    bridgetest::TestObjects m_Objects;
    NetworkManager* manager = nullptr;
    // Filled in by MakeManagerOverFakePeer. Tests queue incoming packets on it and read what the
    // manager sent from its sent list.
    FakePeer* peer = nullptr;
};

TEST_F(NetworkScriptCallTest, EveryParameterTypeIsReadInOrderAndTheRecordNamesTheSender)
{
    LogRecorder log;
    Make("Target", {Receiver::StaticClass()});
    ASSERT_EQ(peer->procedures.count("Everything"), 1u);
    EXPECT_EQ(peer->procedures.count("Unmarked"), 0u) << "only methods with the attribute are named";

    netkit::BitStream call;
    WriteHeader(call, kView, 0);
    // The packer writes into the same stream as the header, so parameters start at the bit after
    // it. Serialize takes references, which is why each value has a variable of its own.
    StateStreamPacker packer(call, false);
    bool flag = true;
    int32_t count = -7;
    float scale = 0.5f;
    packer.Serialize(flag);
    packer.Serialize(count);
    packer.Serialize(scale, 0.0f);
    // Strings are written to the stream directly between two packer writes. The order of the
    // writes has to match the declaration, as nothing in the stream says which type comes next.
    netkit::EncodeString("kart", netkit::kMaxEncodedStringLength, call);
    int32_t player = 2;
    packer.Serialize(player);
    NetworkViewID view = NetworkViewID::Allocated(77);
    packer.Serialize(view);
    Vector3f where(1, 2, 3);
    Quaternionf turn(0, 0, 0, 1);
    packer.Serialize(where, 0.0f);
    packer.Serialize(turn, 0.0f);
    Call(kClientA, "Everything", call);
    ASSERT_EQ(Heard().size(), 1u) << log.Texts();
    // The record: player 1 (client A), 2500 ms as seconds, the addressed view.
    EXPECT_EQ(Heard()[0], "Everything 1 -7 0.500000 kart player 2 view 77 at 1.000000,2.000000,3.000000 turn "
                          "1.000000 from 1 time 2.500000 on 120");
}

TEST_F(NetworkScriptCallTest, ArraysAreReadAsBlocksAndDamagedCountsAreMismatches)
{
    LogRecorder log;
    Make("Target", {Receiver::StaticClass()});
    // The number count is taken from the vector, but the point count is passed separately, so a
    // call can claim a count that its data does not bear out.
    auto arrays = [](std::vector<int32_t> numbers, int32_t pointCount, std::vector<Vector3f> points) {
        netkit::BitStream call;
        WriteHeader(call, kView, 0);
        StateStreamPacker packer(call, false);
        int32_t n = static_cast<int32_t>(numbers.size());
        packer.Serialize(n);
        // Blocks are measured in bytes: three numbers make 12.
        int length = n * 4;
        packer.Serialize(reinterpret_cast<uint8_t*>(numbers.data()), length, length);
        packer.Serialize(pointCount);
        int pointLength = static_cast<int>(points.size() * sizeof(Vector3f));
        packer.Serialize(reinterpret_cast<uint8_t*>(points.data()), pointLength, pointLength);
        return call;
    };
    Call(kClientA, "Arrays", arrays({4, 5, 6}, 2, {Vector3f(1, 0, 2), Vector3f(3, 0, 4)}));
    ASSERT_EQ(Heard(), std::vector<std::string>{"Arrays 4 5 6 | 1.000000,2.000000 3.000000,4.000000"}) << log.Texts();

    // A negative count and one past the bits left: refused before anything is made.
    for (int32_t damaged : {-1, 1000000})
    {
        Heard().clear();
        // Cleared in each round, so the single message counted below belongs to the count being
        // tried.
        log.Clear();
        // The call holds one point. A count of 1000000 asks for far more data than is left, and -1
        // is no length at all; both end as a parameter mismatch.
        Call(kClientA, "Arrays", arrays({1}, damaged, {Vector3f(1, 1, 1)}));
        EXPECT_TRUE(Heard().empty()) << damaged;
        EXPECT_EQ(log.CountContaining("Failed to invoke arriving RPC method because the parameters didn't match the "
                                      "function declaration. 'Arrays' of 'Receiver'."),
                  1)
            << damaged << "\n" << log.Texts();
    }
}

TEST_F(NetworkScriptCallTest, TheWalkOffersTheCallToEachScriptUntilOneRunsIt)
{
    LogRecorder log;
    // The first declares it with a double: a mismatch, so the second runs it.
    Make("Pair", {Mismatched::StaticClass(), Receiver::StaticClass()});
    netkit::BitStream call;
    WriteHeader(call, kView, 0);
    // Both scripts are offered these parameters. The second can read 9 and "lap" only if the
    // refused offer leaves the read position at the first parameter.
    call.WriteInt32(9);
    netkit::EncodeString("lap", netkit::kMaxEncodedStringLength, call);
    Call(kClientA, "Named", call);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Named 9 lap"});
    EXPECT_EQ(log.CountContaining("Failed to invoke arriving RPC method because the parameters didn't match the "
                                  "function declaration. 'Named' of 'Mismatched'."),
              1)
        << log.Texts();

    // A double parameter alone is a mismatch and does not run.
    Heard().clear();
    netkit::BitStream wide;
    WriteHeader(wide, kView, 0);
    // Sends 64 bits, as many as a double needs, so the refusal is due to the type and not to a
    // lack of data.
    wide.WriteUInt64(0);
    Call(kClientA, "Wide", wide);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(log.CountContaining("'Wide' of 'Receiver'."), 1) << log.Texts();
}

TEST_F(NetworkScriptCallTest, RefusedDeliveriesNameTheirCause)
{
    struct Case
    {
        // An initializer_list does not own its elements. The arrays behind these live as long as
        // the local cases array, so a Case should not be copied out of this scope.
        std::initializer_list<brevix::Class*> scripts;
        const char* method;
        const char* message;
    };
    // In the first two cases Receiver stands second and could run the call, yet nothing may be
    // heard: a missing attribute or a missing script ends the walk, whereas a parameter mismatch
    // lets it go on. In the third no script has a method of that name.
    const Case cases[] = {
        {{Unmarked::StaticClass(), Receiver::StaticClass()}, "Named",
         "RPC call failed because the function 'Named' in 'Unmarked' does not have the RPC attribute. You need to add "
         "the RPC attribute in front of the function declaration"},
        {{nullptr, Receiver::StaticClass()}, "Named",
         "RPC call failed because the script couldn't be loaded. The function was 'Named'."},
        {{Mismatched::StaticClass()}, "Everything",
         "RPC call failed because the function 'Everything' does not exist in any script attached to'Holder'"},
    };
    for (const Case& c : cases)
    {
        LogRecorder log;
        Heard().clear();
        Ormel::GameObject* holder = Make("Holder", c.scripts);
        netkit::BitStream call;
        WriteHeader(call, kView, 0);
        call.WriteInt32(1);
        netkit::EncodeString("x", netkit::kMaxEncodedStringLength, call);
        Call(kClientA, c.method, call);
        EXPECT_TRUE(Heard().empty()) << c.message;
        EXPECT_EQ(log.CountContaining(c.message), 1) << log.Texts();
        // The next case makes another object with the same view id, so this one must be gone
        // before the call is addressed.
        DestroyObjectHighLevel(holder);
    }

    // An unknown view: logged, neither run nor relayed.
    LogRecorder log;
    Make("Target", {Receiver::StaticClass()});
    netkit::BitStream call;
    // Mode 5 asks for relaying and buffering, so the empty sent list and buffer below show that
    // the unknown view stops the call before either happens.
    WriteHeader(call, NetworkViewID::Allocated(999), 5);
    call.WriteInt32(1);
    Call(kClientA, "Named", call);
    EXPECT_EQ(log.CountContaining("Could't invoke RPC function 'Named' because the networkView 'AllocatedID: 999' "
                                  "doesn't exist"),
              1)
        << log.Texts();
    EXPECT_TRUE(SentCalls(*peer).empty());
    EXPECT_TRUE(manager->GetRPCBuffer().empty());
}

TEST_F(NetworkScriptCallTest, TheServerForwardsACallForOnePlayerAndRelaysByGroup)
{
    LogRecorder log;
    Make("Target", {Receiver::StaticClass()});
    // Mode 3 with target 2: passed on to player 2 with the flag cleared, not run here.
    netkit::BitStream call;
    WriteHeader(call, kView, 3, 2);
    call.WriteInt32(4);
    netkit::EncodeString("pit", netkit::kMaxEncodedStringLength, call);
    Call(kClientA, "Named", call);
    EXPECT_TRUE(Heard().empty());
    std::vector<SentCall> sent = SentCalls(*peer);
    ASSERT_EQ(sent.size(), 1u) << log.Texts();
    EXPECT_EQ(sent[0].name, "Named");
    EXPECT_EQ(sent[0].port, kClientB.port);
    netkit::BitStream expected;
    // The expected header has a clear flag and no player number, so the forwarded call is shorter
    // than the one received. Everything after the header must be unchanged.
    WriteHeader(expected, kView, 3);
    expected.WriteInt32(4);
    netkit::EncodeString("pit", netkit::kMaxEncodedStringLength, expected);
    // Compared before the bytes, because two streams of different bit lengths can still fill the
    // same number of bytes.
    ASSERT_EQ(sent[0].bits, expected.GetNumberOfBitsUsed());
    EXPECT_EQ(std::vector<uint8_t>(sent[0].bytes.begin(), sent[0].bytes.end()),
              std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()));

    // Mode 3 with the flag clear runs here like any other call, and is not relayed.
    peer->sent.clear();
    netkit::BitStream here;
    WriteHeader(here, kView, 3);
    here.WriteInt32(5);
    netkit::EncodeString("box", netkit::kMaxEncodedStringLength, here);
    Call(kClientA, "Named", here);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Named 5 box"});
    EXPECT_TRUE(SentCalls(*peer).empty());

    // Mode 5 (others, buffered): relayed to player 2, buffered with sender 1, and run.
    Heard().clear();
    netkit::BitStream buffered;
    WriteHeader(buffered, kView, 5);
    buffered.WriteInt32(6);
    netkit::EncodeString("flag", netkit::kMaxEncodedStringLength, buffered);
    Call(kClientA, "Named", buffered);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Named 6 flag"});
    // The relay leaves out the sender: A made the call, so B is the one receiver.
    sent = SentCalls(*peer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].port, kClientB.port);
    ASSERT_EQ(manager->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager->GetRPCBuffer()[0].sender, 1);

    // Mode 1 from a player whose receive mask lacks the view's group: neither relayed nor run.
    Heard().clear();
    peer->sent.clear();
    manager->FindNetworkView(kView)->SetGroup(2);
    // Clears bit 2 and sets all others, so player 1 is shut out of group 2 alone, the group the
    // view has just been given.
    manager->FindPlayer(1)->receiveGroupMask = ~(1u << 2);
    manager->SetDebugLevel(1);
    netkit::BitStream masked;
    WriteHeader(masked, kView, 1);
    masked.WriteInt32(7);
    netkit::EncodeString("no", netkit::kMaxEncodedStringLength, masked);
    Call(kClientA, "Named", masked);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(SentCalls(*peer).empty());
    EXPECT_EQ(log.CountContaining("RPC Named is ignored since the group of the network view is disabled."), 1)
        << log.Texts();
}

TEST_F(NetworkScriptCallTest, AnOverlongStringArrivesAsNullAndAnEnumeratorRunsOnAsACoroutine)
{
    LogRecorder log;
    Make("Target", {Receiver::StaticClass()});
    netkit::BitStream call;
    WriteHeader(call, kView, 0);
    call.WriteInt32(3);
    // A length of 5000 followed by that many bytes, written by hand because EncodeString is given
    // a maximum length. The string is dropped but the call still runs, and the number before it
    // arrives intact.
    call.WriteUInt16(5000);
    for (int i = 0; i < 5000; ++i)
        call.WriteUInt8('a');
    Call(kClientA, "Named", call);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Named 3 null"}) << log.Texts();

    Heard().clear();
    netkit::BitStream later;
    WriteHeader(later, kView, 0);
    Call(kClientA, "Later", later);
    // The first half has already run when the call returns; the second must not have.
    EXPECT_EQ(Heard(), std::vector<std::string>{"Later 1"});
    // Moves both time and frame on before the update, which is what resumes the coroutine.
    m_Calls->SetCurrentTime(2.0, 2);
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Later 1", "Later 2"})) << log.Texts();
}

TEST_F(NetworkScriptCallTest, AnObservedScriptSerialisesThroughABitStreamValidOnlyDuringItsCall)
{
    LogRecorder log;
    Ormel::GameObject* sender = Make("Sender", {Receiver::StaticClass()});
    Ormel::GameObject* target = Make("Target", {Receiver::StaticClass()}, NetworkViewID::Allocated(121));
    auto* from = static_cast<Receiver*>(Behaviour(sender)->GetScriptObject());
    auto* to = static_cast<Receiver*>(Behaviour(target)->GetScriptObject());
    from->health = 42;
    from->place = OrmelEngine::Vector3{1, 2, 3};
    // The script functions are called directly, without a send pass of the manager, so the test
    // decides the packer, the record and the moment.
    const ::NetworkScriptCalls* calls = GetNetworkScriptCalls();
    ASSERT_NE(calls, nullptr);
    NetworkMessageInfo info;
    // The same record goes to both calls, so both log view 120 although the reading object's own
    // view is 121.
    info.viewID = kView;

    netkit::BitStream stream;
    bool handled = false;
    {
        // The inner scopes end each packer's life right after its call. The writer must be
        // finished before the reader starts on the same stream, and the later exception check
        // needs the reading packer to be gone.
        StateStreamPacker packer(stream, false);
        EXPECT_TRUE(calls->serializeScript(*Behaviour(sender), packer, info, handled));
        EXPECT_TRUE(handled);
        EXPECT_TRUE(packer.HasChanged());
    }
    {
        StateStreamPacker packer(stream, true);
        EXPECT_TRUE(calls->serializeScript(*Behaviour(target), packer, info, handled));
    }
    EXPECT_EQ(to->health, 42);
    EXPECT_EQ(to->place.z, 3.0f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"wrote 42 view 120", "read 42 view 120"}));

    // Kept past its call, the stream raises instead of reaching a packer that is gone.
    ScriptingObject* exception = nullptr;
    // The target's kept stream comes from the reading call above. Invoke hands the raised
    // exception back through its last argument.
    brevix::Invoke(brevix::ClassFindMethod(Receiver::StaticClass(), "UseKeptStream", 0, 0), to, nullptr, &exception);
    EXPECT_NE(exception, nullptr);

    // Not a script: not handled; a script on an inactive object does not run.
    StateStreamPacker packer(stream, false);
    // The flag was left true by the call before, so finding it false shows that it is written for
    // a component that is no script.
    EXPECT_FALSE(calls->serializeScript(*target->GetTransform(), packer, info, handled));
    EXPECT_FALSE(handled);
    target->Deactivate(kNormalDeactivate);
    Heard().clear();
    // The two results answer different questions: handled says the component is a script, the
    // return value whether it serialised anything. An inactive script gives true and false.
    EXPECT_FALSE(calls->serializeScript(*Behaviour(target), packer, info, handled));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(NetworkScriptCallTest, ScriptsOfAnInstantiationHearOfItAndAMissingScriptIsReported)
{
    LogRecorder log;
    // The second behaviour has no script. The first must still be told, and the missing one must
    // be reported once.
    Ormel::GameObject* made = Make("Clone", {Receiver::StaticClass(), nullptr}, NetworkViewID::Allocated(300));
    // The address belongs to player 2, which is the sender number the script sees.
    manager->SendOnNetworkInstantiate(*made, 2.25, kClientB);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Instantiated by 2 at 2.250000 view 300"});
    EXPECT_EQ(log.CountContaining("Network instantiated object, Clone, has a missing script component attached"), 1)
        << log.Texts();
}
} // namespace netscripttest
