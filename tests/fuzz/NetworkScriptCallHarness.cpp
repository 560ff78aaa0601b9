/*
 * Turns a byte string into one remote script call or one state message and has a server over a
 * fake peer receive it. The first byte modulo 20 picks one of eighteen receiver methods or two
 * state messages, the second holds the call's mode bits, and the rest is the payload. A call is
 * packed with the first receiver's view id, queued as if sent by the client and dispatched by a
 * frame update; a state goes straight to a second object's view. Server and objects are built once
 * and shared by later inputs, and the script methods report through one running counter.
 */
#include "tests/fuzz/NetworkScriptCallHarness.h"

#include <memory>
#include <string>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Network/NetworkTypes.h"
#include "support/ScriptProcessStart.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Network/FakePeer.h"
#include "tests/fuzz/FuzzerStart.h"

namespace netcallfuzz
{
// The class definition below and the engine start both use this name, so the script class is
// registered under the image the engine was started with.
const char kImage[] = "NetworkCallFuzz.dll";
// A running total that is never set back. Callers take the difference of two results, reading the
// first with an empty input.
int s_Ran = 0;

// One method per parameter type; each only counts that it ran and touches what it got.
struct FuzzReceiver : OrmelEngine::BrevixBehaviour
{
    // Taking the value by copy is the whole test for single values: the argument has to be
    // unpacked and passed before the count goes up.
    template <class T>
    void Take(T) { ++s_Ran; }
    template <class T>
    void TakeArray(brevix::Array<T>* values)
    {
        // Volatile keeps the compiler from dropping the reads, so an array shorter than its stated
        // length shows up under a memory checker. One byte of each element is enough for that.
        volatile int sum = 0;
        for (const T& value : *values)
            sum = sum + static_cast<int>(reinterpret_cast<const uint8_t*>(&value)[0]);
        ++s_Ran;
    }
    void TakeText(brevix::String* text)
    {
        // A null text counts as a run too, with length 0.
        volatile size_t length = text != nullptr ? text->View().size() : 0;
        (void)length;
        ++s_Ran;
    }
    // Mixes one-bit, fixed-size and variable-length parameters, so a wrong length read for the
    // text shifts what the vector and the array after it are read from.
    void Mixed(bool, int32_t, brevix::String*, OrmelEngine::Vector3, brevix::Array<float>*,
               OrmelEngine::NetworkMessageInfo)
    {
        ++s_Ran;
    }
    // Observed by its view: its state through the bit stream of each value type. Only a state
    // read counts: the server also writes the observed state out whenever its send interval has
    // passed on the real clock, which on a busy machine falls inside one input or another.
    void OnSerializeNetworkView(OrmelEngine::BitStream* stream, OrmelEngine::NetworkMessageInfo)
    {
        // The stream carries no field names, so the order and the tolerances here have to match
        // WriteScriptState; swapping two lines in one place alone makes the values land in the
        // wrong fields.
        stream->Serialize(boosting);
        stream->Serialize(lap);
        stream->Serialize(speed, 0.01f);
        stream->Serialize(place, 0.001f);
        stream->Serialize(heading, 0.001f);
        if (stream->get_isReading())
            ++s_Ran;
    }
    bool boosting = false;
    int32_t lap = 0;
    float speed = 0;
    OrmelEngine::Vector3 place{0, 0, 0};
    OrmelEngine::Quaternion heading{0, 0, 0, 1};
    BREVIX_CLASS(FuzzReceiver)
};

// The methods by input byte.
const char* const kMethods[] = {"TakeBool",    "TakeInt",     "TakeFloat",    "TakeText",     "TakePlayer",
                                "TakeView",    "TakeVector",  "TakeRotation", "TakeInfo",     "TakeBools",
                                "TakeBytes",   "TakeInts",    "TakeFloats",   "TakePlayers",  "TakeViews",
                                "TakeVectors", "TakeRotations", "Mixed"};
// 18 at present. The seeds and stored corpus files name methods by position, so a new method put
// anywhere in the table moves the meaning of later bytes, and even one at the end moves the two
// state kinds.
const size_t kCallMethodCount = sizeof(kMethods) / sizeof(kMethods[0]);
// Past the methods, the two state messages to the view observing the script.
const size_t kInputKindCount = kCallMethodCount + 2;

// Adds the attribute in place and hands back the same method, so it can wrap an AddMethod call.
brevix::Method& MarkRPC(brevix::Method& method)
{
    method.customAttributes.push_back(brevix::Attr<OrmelEngine::RPC>());
    return method;
}

// One fixed pair of addresses: the client that joins during setup is the same one the later calls
// are queued from.
const netkit::SystemAddress kFuzzServer = LoopbackAddress(25000);
const netkit::SystemAddress kFuzzClient = LoopbackAddress(5001);
// Written into each call's parameters, so calls go to the first receiver. The observed one has id
// 61 and gets state instead.
const NetworkViewID kFuzzView = NetworkViewID::Allocated(60);

// What the inputs share, made on the first start and kept until the process ends.
struct Targets
{
    NetworkManager* manager = nullptr;
    FakePeer* peer = nullptr;
    bridgetest::TestObjects objects;
    NetworkView* observing = nullptr;
};

// The script's state as a peer sends it, past the message's header.
void WriteScriptState(netkit::BitStream& body, float speed)
{
    std::vector<uint8_t> none, recorded;
    // The previous state is empty, with length 0, so there is nothing to compare against and the
    // values go out in full. What the packer records for a next comparison is dropped with the
    // local vector.
    StateStreamPacker packer(body, none.data(), 0, &recorded, false);
    bool boosting = true;
    int32_t lap = 2;
    Vector3f place(1, 2, 3);
    Quaternionf heading(0, 0, 0, 1);
    packer.Serialize(boosting);
    packer.Serialize(lap);
    packer.Serialize(speed, 0.01f);
    packer.Serialize(place, 0.001f);
    packer.Serialize(heading, 0.001f);
}
// Null until the first start; it doubles as the flag that setup has been done.
Targets* s_Targets = nullptr;
} // namespace netcallfuzz

BREVIX_DEFINE_CLASS(netcallfuzz::FuzzReceiver, OrmelEngine::BrevixBehaviour, netcallfuzz::kImage, "Fuzz",
                    "FuzzReceiver", brevix::kTypePublic)
{
    using Self = netcallfuzz::FuzzReceiver;
    using namespace OrmelEngine;
    using netcallfuzz::MarkRPC;
    // The string is what a packet calls the method by, so it has to equal the entry in kMethods.
    // One template serves several parameter types, each registered under its own name.
    MarkRPC(d.AddMethod<&Self::Take<bool>>("TakeBool", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<int32_t>>("TakeInt", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<float>>("TakeFloat", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::TakeText>("TakeText", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<NetworkPlayer>>("TakePlayer", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<OrmelEngine::NetworkViewID>>("TakeView", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<Vector3>>("TakeVector", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<Quaternion>>("TakeRotation", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::Take<OrmelEngine::NetworkMessageInfo>>("TakeInfo", brevix::kMethodPublic, {"value"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<bool>>("TakeBools", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<uint8_t>>("TakeBytes", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<int32_t>>("TakeInts", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<float>>("TakeFloats", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<NetworkPlayer>>("TakePlayers", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<OrmelEngine::NetworkViewID>>("TakeViews", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<Vector3>>("TakeVectors", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::TakeArray<Quaternion>>("TakeRotations", brevix::kMethodPublic, {"values"}));
    MarkRPC(d.AddMethod<&Self::Mixed>("Mixed", brevix::kMethodPublic, {"flag", "count", "text", "where", "values", "info"}));
    // Left without the RPC attribute and out of kMethods: it is reached through the view observing
    // the script, not by a remote call.
    d.AddMethod<&Self::OnSerializeNetworkView>("OnSerializeNetworkView", brevix::kMethodPublic, {"stream", "info"});
}

void StartNetworkScriptCallFuzzing()
{
    using namespace netcallfuzz;
    // Makes repeated calls harmless, since the libFuzzer initializer and each input both come
    // through here.
    if (s_Targets != nullptr)
        return;
    StartEngineWithScriptImage(kImage);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    SilenceEngineConsole();
    s_Targets = new Targets();
    // Fills in the peer pointer as well, which the queueing below and the later inputs depend on.
    s_Targets->manager = MakeManagerOverFakePeer(kFuzzServer, s_Targets->peer);
    s_Targets->manager->SetDebugLevel(2);
    s_Targets->manager->StartServer(32, 25000);
    // The join request only waits here; the frame update at the end of setup handles it. Without
    // it the calls would come from an address the server has not accepted as a client.
    s_Targets->peer->Queue(kFuzzClient, ClientInitRequest());

    auto* holder = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    holder->Reset();
    holder->SetName("Receiver");
    CreateAndAddComponent(*holder, kClassTransform, nullptr);
    auto* view = static_cast<NetworkView*>(CreateAndAddComponent(*holder, NetworkView::kClassID, nullptr));
    // The id calls are addressed to; it has to be kFuzzView for them to find this object.
    view->SetViewID(kFuzzView);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*holder, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>(s_Targets->objects.ScriptFor(FuzzReceiver::StaticClass())));
    holder->Activate();
    s_Targets->objects.Track(holder);

    // A second receiver, observed by its own view.
    auto* observed = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    observed->Reset();
    observed->SetName("Observed");
    CreateAndAddComponent(*observed, kClassTransform, nullptr);
    s_Targets->observing = static_cast<NetworkView*>(CreateAndAddComponent(*observed, NetworkView::kClassID, nullptr));
    s_Targets->observing->SetViewID(NetworkViewID::Allocated(61));
    auto* script = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*observed, kClassBrevixBehaviour, nullptr));
    script->SetScript(PPtr<BrevixScript>(s_Targets->objects.ScriptFor(FuzzReceiver::StaticClass())));
    // Ties the view to the script component rather than to the transform, so state received by
    // this view ends up in OnSerializeNetworkView.
    s_Targets->observing->SetObserved(script);
    observed->Activate();
    s_Targets->objects.Track(observed);
    // Takes in the client's queued join request, so the first input already meets a connected
    // client.
    s_Targets->manager->NetworkFrameUpdate();
}

namespace netcallfuzz
{
// A state body read by the observed script's view: an initial state (128), or an update (127)
// against an initial state the harness gives first.
void ReceiveScriptState(bool update, const uint8_t* data, size_t size)
{
    NetworkView& view = *s_Targets->observing;
    NetworkMessageInfo info;
    // The number of the client that joined in setup, so the state claims the same sender as the
    // calls.
    info.sender = 1;
    info.viewID = view.GetViewID();
    if (update)
    {
        // Gives the update a known base, so its result does not hang on the state an earlier input
        // left. This read also runs the script, which is why a good update adds 2 to the count:
        // one for the initial state, one for the update.
        netkit::BitStream initial;
        WriteScriptState(initial, 5.0f);
        view.ReceiveState(initial, info, kNetworkStateUpdateInitial);
    }
    // The size may be 0, when the input is just the two leading bytes; the view then reads from an
    // empty body.
    netkit::BitStream body(data, size);
    view.ReceiveState(body, info, update ? kNetworkStateUpdate : kNetworkStateUpdateInitial);
}
} // namespace netcallfuzz

int RunNetworkScriptCall(const uint8_t* data, size_t size)
{
    using namespace netcallfuzz;
    // The corpus tests call this without the libFuzzer initializer, so setup has to be asked for
    // here too.
    StartNetworkScriptCallFuzzing();
    // Refusals left by earlier inputs would disconnect the client after enough of them, sooner
    // or later by the clock: each input meets the client as the harness set it up.
    s_Targets->manager->ForgetRefusedMessages();
    // Both leading bytes are needed before anything is sent. A null pointer with size 0 is fine
    // here, as the data is not touched, and serves to read the counter.
    if (size < 2)
        return s_Ran;
    // Any byte value is usable: 17 is Mixed, 18 an initial state, 19 an update, and 20 wraps round
    // to TakeBool.
    const size_t kind = data[0] % kInputKindCount;
    if (kind >= kCallMethodCount)
    {
        // The second byte is skipped, not used, so state and call inputs keep their payload at the
        // same offset.
        ReceiveScriptState(kind == kCallMethodCount + 1, data + 2, size - 2);
        return s_Ran;
    }
    // The order is fixed: view id, three mode bits, then the raw payload as arguments. The first
    // two are always well formed, so the input's bytes are spent on the arguments.
    netkit::BitStream parameters;
    kFuzzView.Write(parameters);
    // Mode 3 with a target forwards the call; the client is player 1, anyone else is refused.
    const uint8_t mode = static_cast<uint8_t>(data[1] & 7);
    parameters.WriteBits(&mode, 3);
    parameters.WriteBytes(data + 2, size - 2);
    netkit::BitStream packet;
    // A constant instead of the clock, so the same input makes the same packet on each run.
    const uint64_t timestamp = 1500;
    netkit::WriteRPCPacket(kMethods[kind], parameters, &timestamp, packet);
    s_Targets->peer->Queue(kFuzzClient, packet);
    s_Targets->manager->NetworkFrameUpdate();
    // The fake peer keeps what the server sends, forwarded calls among it; left alone, the list
    // would grow with the number of inputs.
    s_Targets->peer->sent.clear();
    // Buffered calls would pile up across inputs.
    s_Targets->manager->RemoveRPC(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
    return s_Ran;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkScriptCallSeeds()
{
    using namespace netcallfuzz;
    // Builds an input in the layout RunNetworkScriptCall takes apart: method, mode, payload. The
    // packer writes into the same body, so a seed may use either. Whole bytes are copied, so the
    // one-bit bool seed has a payload of one byte.
    auto seed = [](int method, int mode, auto write) {
        netkit::BitStream body;
        StateStreamPacker packer(body, false);
        write(body, packer);
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(method), static_cast<uint8_t>(mode)};
        bytes.insert(bytes.end(), body.GetData(), body.GetData() + body.GetNumberOfBytesUsed());
        return bytes;
    };
    // Writes an element count and then n * elementSize filler bytes: 0, 37, 74 and so on, wrapping
    // at 256. It must not be given a negative n, which would turn into a huge loop bound; the
    // negative_count seed writes its number directly for that reason.
    auto count = [](netkit::BitStream& body, int32_t n, size_t elementSize) {
        body.WriteInt32(n);
        for (size_t i = 0; i < static_cast<size_t>(n) * elementSize; ++i)
            body.WriteUInt8(static_cast<uint8_t>(i * 37));
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("bool", seed(0, 0, [](netkit::BitStream& b, StateStreamPacker&) { b.Write1(); }));
    seeds.emplace_back("int", seed(1, 1, [](netkit::BitStream& b, StateStreamPacker&) { b.WriteInt32(-5); }));
    seeds.emplace_back("float", seed(2, 2, [](netkit::BitStream& b, StateStreamPacker&) { b.WriteFloat(1.5f); }));
    seeds.emplace_back("text", seed(3, 5, [](netkit::BitStream& b, StateStreamPacker&) {
                           netkit::EncodeString("lap two", netkit::kMaxEncodedStringLength, b);
                       }));
    seeds.emplace_back("player", seed(4, 0, [](netkit::BitStream& b, StateStreamPacker&) { b.WriteInt32(1); }));
    // Goes through the packer because a single view id has its own encoding there; the array seed
    // below uses 12 plain bytes for each id instead.
    seeds.emplace_back("view", seed(5, 0, [](netkit::BitStream&, StateStreamPacker& p) {
                           NetworkViewID id = NetworkViewID::Scene(4, 1);
                           p.Serialize(id);
                       }));
    seeds.emplace_back("vector", seed(6, 0, [](netkit::BitStream& b, StateStreamPacker&) {
                           for (float f : {1.0f, 2.0f, 3.0f})
                               b.WriteFloat(f);
                       }));
    seeds.emplace_back("rotation", seed(7, 0, [](netkit::BitStream& b, StateStreamPacker&) {
                           for (float f : {0.0f, 0.0f, 0.0f, 1.0f})
                               b.WriteFloat(f);
                       }));
    // The payload is empty: message info takes nothing from the call's arguments. The mixed seed
    // likewise writes nothing for its last parameter.
    seeds.emplace_back("info", seed(8, 0, [](netkit::BitStream&, StateStreamPacker&) {}));
    // Bytes per element on the wire, in step with arrayNames and with methods 9 to 16. Three
    // rotations, for example, make 3 * 16 = 48 bytes after the count.
    const size_t elementSizes[] = {1, 1, 4, 4, 4, 12, 12, 16};
    const char* arrayNames[] = {"bools", "bytes", "ints", "floats", "players", "views", "vectors", "rotations"};
    for (int i = 0; i < 8; ++i)
        seeds.emplace_back(arrayNames[i], seed(9 + i, 0, [&](netkit::BitStream& b, StateStreamPacker&) {
                               count(b, 3, elementSizes[i]);
                           }));
    seeds.emplace_back("mixed", seed(17, 4, [&](netkit::BitStream& b, StateStreamPacker&) {
                           b.Write0();
                           b.WriteInt32(9);
                           netkit::EncodeString("pit", netkit::kMaxEncodedStringLength, b);
                           for (float f : {1.0f, 0.0f, -1.0f})
                               b.WriteFloat(f);
                           count(b, 2, 4);
                       }));
    // Mode 3 followed by a set bit and player number 1 names a target, so the server passes the
    // call on and its own script does not run; 77 is the argument for TakeInt.
    seeds.emplace_back("forward_to_player_1", seed(1, 3, [](netkit::BitStream& b, StateStreamPacker&) {
                           b.Write1();
                           b.WriteInt32(1);
                           b.WriteInt32(77);
                       }));
    // TakeInts with a count of -3. The call is refused before the method runs, so the counter
    // stays as it was.
    seeds.emplace_back("negative_count", seed(11, 0, [](netkit::BitStream& b, StateStreamPacker&) {
                           b.WriteInt32(-3);
                       }));
    // State for the observed script: an initial state in full, and an update against the
    // harness's initial state with only the speed moved.
    {
        netkit::BitStream initial;
        WriteScriptState(initial, 9.0f);
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(kCallMethodCount), 0};
        bytes.insert(bytes.end(), initial.GetData(), initial.GetData() + initial.GetNumberOfBytesUsed());
        seeds.emplace_back("script_initial_state", bytes);
        netkit::BitStream update;
        // Bit by bit: boosting is still true, lap is unchanged, and speed has changed, with 12.5
        // following in place of the base's 5. The seven zeros mark the three parts of place and
        // the four of heading as unchanged.
        update.Write1();
        update.Write0();
        update.Write1();
        update.WriteFloat(12.5f);
        update.WriteZeros(7);
        bytes = {static_cast<uint8_t>(kCallMethodCount + 1), 0};
        bytes.insert(bytes.end(), update.GetData(), update.GetData() + update.GetNumberOfBytesUsed());
        seeds.emplace_back("script_state_update", bytes);
    }
    // Claims a length of 60000 with only four bytes behind it. The corpus test still expects
    // TakeText to run once.
    seeds.emplace_back("overlong_text", seed(3, 0, [](netkit::BitStream& b, StateStreamPacker&) {
                           b.WriteUInt16(60000);
                           b.WriteUInt32(0x41414141);
                       }));
    return seeds;
}
