// Two peers over loopback: a view observing a legacy animation carries each state's enabled
// flag, weight and time, and the client's states follow the server's.
//
// Sixteen clients on the kit's real peers over 127.0.0.1 with one server: each instantiates a
// kart from its own batches, moves it through 200 state updates and sends 100 buffered calls to
// the kart's script. Every client ends with every other kart in its last place and the others'
// calls in each sender's order; a seventeenth client joining later gets the 16 instantiations and
// the 1,600 calls in the order the server took them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Network/NetworkTypes.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace netloadtest
{
// The server is started with room for one more than this, for the client that joins late.
const int kClients = 16;
const int kMoves = 200;
// Half of kMoves, because a call is sent on even steps only: steps 0 to 198 give sequences 0 to
// 99. The two numbers must be changed together.
const int kCalls = 100;

// What each kart's script heard, by script object: "inst <owner>" and "<sender>:<sequence>".
std::map<const void*, std::vector<std::string>>& Heard()
{
    // All peers live in this one process, so the same kart exists once per manager. Keying by
    // script object keeps what each copy heard apart.
    static std::map<const void*, std::vector<std::string>> heard;
    return heard;
}
// Everything the late client's karts heard, in order.
std::vector<std::string>& Arrivals()
{
    static std::vector<std::string> arrivals;
    return arrivals;
}
// While set, any kart in the process that hears something adds to Arrivals. It is switched on
// after the sixteen clients have caught up, so what is recorded then comes from the late client's
// karts.
bool s_RecordArrivals = false;

struct LoadKart : OrmelEngine::BrevixBehaviour
{
    // Logs per copy for the order check of one sender, and into Arrivals for the order across all
    // senders.
    void Hit(int32_t sender, int32_t sequence)
    {
        const std::string text = std::to_string(sender) + ":" + std::to_string(sequence);
        Heard()[this].push_back(text);
        if (s_RecordArrivals)
            Arrivals().push_back(text);
    }
    void OnNetworkInstantiate(OrmelEngine::NetworkMessageInfo info)
    {
        // Goes into the same list as the calls, so the position of an instantiation among the
        // calls can be checked as well.
        if (s_RecordArrivals)
            Arrivals().push_back("inst " + std::to_string(info.m_ViewID.id));
    }
    BREVIX_CLASS(LoadKart)
};

BREVIX_DEFINE_CLASS(LoadKart, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "NetTests", "LoadKart",
                    brevix::kTypePublic)
{
    // AddMethod returns the method by reference, so the attribute can be added in place. Without
    // it Hit could not be called from the network.
    d.AddMethod<&LoadKart::Hit>("Hit", brevix::kMethodPublic, {"sender", "sequence"})
        .customAttributes.push_back(brevix::Attr<OrmelEngine::RPC>());
    d.AddMethod<&LoadKart::OnNetworkInstantiate>("OnNetworkInstantiate", brevix::kMethodPublic, {"info"});
}

struct Peer
{
    NetworkManager* manager = nullptr;
    int index = -1; // the client's number, -1 for the server
};

void FrameOf(NetworkManager* manager)
{
    // All managers share one context slot, so it has to name the manager whose frame is running.
    // It stays set to that manager afterwards, and code that works for another one sets it again.
    SetManagerInContext(kNetworkManagerSlot, manager);
    manager->NetworkFrameUpdate();
}

// Runs every manager's frame until the condition holds or 30 s have passed.
template <class Condition>
bool RunUntil(std::vector<NetworkManager*>& managers, Condition done)
{
    const uint64_t until = netkit::GetTimeMS() + 30000;
    // The condition is tested before the first frame and again after each round, so one that
    // already holds costs no frame. False is returned only if it still fails after the deadline.
    while (!done())
    {
        if (netkit::GetTimeMS() > until)
            return false;
        // Both ends of a connection advance here in turn on one thread. Waiting for a single
        // client therefore still needs the server in the list.
        for (NetworkManager* manager : managers)
            FrameOf(manager);
        netkit::SleepMS(1);
    }
    return true;
}

// Builds the data of an instantiation call: group, the words of the asset id, an index byte,
// position, rotation, the number of views and their ids. The check of the server's buffer further
// down reads this layout back, so the two have to change together.
netkit::BitStream InstantiatePayload(const NetworkAssetGUID& guid, Vector3f position, const NetworkViewID& id)
{
    netkit::BitStream stream;
    StateStreamPacker packer(stream, false);
    int32_t group = 0;
    packer.Serialize(group);
    for (uint32_t word : guid.data)
    {
        int32_t value = static_cast<int32_t>(word);
        packer.Serialize(value);
    }
    uint8_t index = 255;
    packer.Serialize(index);
    Quaternionf rotation(0, 0, 0, 1);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    // One view id follows, as the kart prefab has one view.
    int32_t count = 1;
    packer.Serialize(count);
    // Serialize needs a reference it could write to, and the parameter is const.
    NetworkViewID copy = id;
    packer.Serialize(copy);
    return stream;
}

TEST(NetworkScriptLoad, SixteenClientsInstantiateMoveAndCallAndALateClientCatchesUp)
{
    LogRecorder log;
    // Both logs are static and the first is keyed by addresses that a later object may reuse, so
    // they start empty.
    Heard().clear();
    Arrivals().clear();
    bridgetest::TestObjects objects;

    // The kart prefab, active as a prefab is but known to no manager: a view observing its
    // transform, and the script.
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    auto* prefab = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    prefab->Reset();
    prefab->SetName("Kart");
    CreateAndAddComponent(*prefab, kClassTransform, nullptr);
    auto* prefabView = static_cast<NetworkView*>(CreateAndAddComponent(*prefab, NetworkView::kClassID, nullptr));
    // With the transform observed, the position travels as view state, separately from the calls
    // to the script.
    prefabView->SetObserved(prefab->GetTransform());
    prefabView->SetStateSynchronization(kSyncReliableDelta);
    auto* script = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*prefab, kClassBrevixBehaviour, nullptr));
    script->SetScript(PPtr<BrevixScript>(objects.ScriptFor(LoadKart::StaticClass())));
    prefab->Activate();
    objects.Track(prefab);
    NetworkAssetGUID guid;
    guid.data[0] = 0x4b617274;

    // Used for the server, the sixteen clients and the late one. Each gets the same asset id
    // mapped to the same prefab, which lets it turn the id in a received payload into a kart.
    auto makeManager = [&]() {
        auto* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
        manager->GetAssetToPrefab()[guid] = PPtr<Ormel::GameObject>(prefab);
        // A thousand sends a second means one per millisecond, in step with the 1 ms sleep in the
        // frame loops.
        manager->SetSendRate(1000.0f);
        return manager;
    };
    NetworkManager* server = makeManager();
    SetManagerInContext(kNetworkManagerSlot, server);
    // Port 0 lets the system pick a free one, so the test does not depend on a fixed port being
    // unused. The clients get the real number from GetOwnPort.
    ASSERT_TRUE(server->StartServer(kClients + 1, 0));
    const uint16_t port = server->GetOwnPort();
    std::vector<NetworkManager*> clients;
    for (int i = 0; i < kClients; ++i)
    {
        // The new client becomes the current manager before it connects, as for the server above.
        clients.push_back(makeManager());
        SetManagerInContext(kNetworkManagerSlot, clients.back());
        ASSERT_EQ(clients.back()->Connect("127.0.0.1", port), 0);
    }
    std::vector<NetworkManager*> all = {server};
    all.insert(all.end(), clients.begin(), clients.end());
    ASSERT_TRUE(RunUntil(all, [&] {
        // Being connected is not enough: the next part takes a view id from the first available
        // range, so each client must have received a batch.
        for (NetworkManager* client : clients)
            if (!client->IsClient() || client->GetAllocator().GetAvailableRanges().empty())
                return false;
        return server->GetPlayerCount() == kClients;
    })) << log.Texts();

    // Each client makes its kart from its own batch and tells the server.
    std::vector<Ormel::GameObject*> karts;
    for (int i = 0; i < kClients; ++i)
    {
        NetworkManager* client = clients[static_cast<size_t>(i)];
        SetManagerInContext(kNetworkManagerSlot, client);
        const NetworkViewID id = NetworkViewID::Allocated(client->GetAllocator().GetAvailableRanges()[0].first);
        // The kart's x is its client's number and does not change while it moves, so a copy can
        // later be checked against the right sender.
        netkit::BitStream payload = InstantiatePayload(guid, Vector3f(static_cast<float>(i), 0, 0), id);
        // Runs the receiving code locally with the client's own address as the sender, so its own
        // kart is made in the same way as the copies elsewhere.
        Ormel::GameObject* kart = client->ReceiveNetworkInstantiate(payload, client->GetOwnAddress(), 0.0);
        ASSERT_NE(kart, nullptr) << log.Texts();
        objects.Track(kart);
        karts.push_back(kart);
        // The local instantiation has read through the payload, so the pointer goes back to the
        // start before the same stream is sent.
        payload.ResetReadPointer();
        const uint64_t now = netkit::GetTimeMS();
        // Sent with the same reliable ordered delivery as the later Hit calls, so a client's
        // instantiation comes before any call addressed to its view.
        ASSERT_TRUE(client->GetPeer().RPC("__RPCNetworkInstantiate", payload, netkit::kHighPriority,
                                          netkit::kReliableOrdered, 0, client->GetServerAddress(), false, &now));
    }
    // Each moves its kart 200 times, a send pass after each move, with its 100 calls in between.
    for (int step = 0; step < kMoves; ++step)
    {
        for (int i = 0; i < kClients; ++i)
        {
            NetworkManager* client = clients[static_cast<size_t>(i)];
            SetManagerInContext(kNetworkManagerSlot, client);
            Transform* transform = karts[static_cast<size_t>(i)]->GetTransform();
            // The y position ends at 0.25 * 200 = 50. Multiples of 0.25 in this range are exact in
            // a float, which allows the comparison without tolerance later.
            transform->SetLocalPosition(Vector3f(static_cast<float>(i), 0.25f * static_cast<float>(step + 1), 0));
            if (step % 2 == 0)
            {
                netkit::BitStream call;
                // The header is written by hand: the view, then three bits of mode. Mode 5 has no
                // target flag, so the two numbers follow at once.
                karts[static_cast<size_t>(i)]->QueryComponent<NetworkView>()->GetViewID().Write(call);
                const uint8_t mode = 5; // the others, buffered
                call.WriteBits(&mode, 3);
                call.WriteInt32(i);
                call.WriteInt32(step / 2);
                const uint64_t now = netkit::GetTimeMS();
                ASSERT_TRUE(client->GetPeer().RPC("Hit", call, netkit::kHighPriority, netkit::kReliableOrdered, 0,
                                                  client->GetServerAddress(), false, &now));
            }
        }
        // All karts have moved before any manager runs, so each step gives every client one pass
        // over its new position.
        for (NetworkManager* manager : all)
            FrameOf(manager);
        netkit::SleepMS(1);
    }

    // Every client sees every other kart at its last place, with that kart's 100 calls in order.
    auto kartOf = [](NetworkManager* manager, const NetworkViewID& id) -> Ormel::GameObject* {
        // The quiet lookup suits polling: a copy may not have arrived yet, and the log is searched
        // for "Couldn't" at the end.
        NetworkView* view = manager->FindNetworkViewQuietly(id);
        return view != nullptr ? view->GetGameObjectIfResolved() : nullptr;
    };
    std::vector<std::string> expectedCalls[kClients];
    for (int i = 0; i < kClients; ++i)
        for (int k = 0; k < kCalls; ++k)
            expectedCalls[i].push_back(std::to_string(i) + ":" + std::to_string(k));
    // True once the client has all fifteen foreign karts at their last place with at least 100
    // calls heard. It checks amounts only; content and order are compared after the wait.
    auto caughtUp = [&](NetworkManager* client, int self) {
        for (int i = 0; i < kClients; ++i)
        {
            // A client's calls go to the others, so its own kart hears none of them and waiting
            // for them would time out.
            if (i == self)
                continue;
            const NetworkViewID id = karts[static_cast<size_t>(i)]->QueryComponent<NetworkView>()->GetViewID();
            Ormel::GameObject* copy = kartOf(client, id);
            if (copy == nullptr)
                return false;
            if (copy->GetTransform()->GetLocalPosition().y != 0.25f * kMoves)
                return false;
            auto* behaviour = copy->QueryComponent<BrevixBehaviour>();
            if (behaviour == nullptr || Heard()[behaviour->GetScriptObject()].size() < kCalls)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(all, [&] {
        for (int j = 0; j < kClients; ++j)
            if (!caughtUp(clients[static_cast<size_t>(j)], j))
                return false;
        return true;
    })) << log.Texts();
    for (int j = 0; j < kClients; ++j)
        for (int i = 0; i < kClients; ++i)
        {
            if (i == j)
                continue;
            // The lookup cannot come back empty here, as the wait above succeeded only with every
            // copy present.
            Ormel::GameObject* copy =
                kartOf(clients[static_cast<size_t>(j)], karts[static_cast<size_t>(i)]->QueryComponent<NetworkView>()->GetViewID());
            auto* behaviour = copy->QueryComponent<BrevixBehaviour>();
            // Comparing whole lists catches a lost, repeated or reordered call from this sender.
            EXPECT_EQ(Heard()[behaviour->GetScriptObject()], expectedCalls[i]) << "client " << j << " kart " << i;
            EXPECT_EQ(copy->GetTransform()->GetLocalPosition().x, static_cast<float>(i));
        }
    // 16 instantiations and 16 * 100 calls, 1616 entries. Nothing may have dropped out of the
    // buffer, or the late client could not rebuild the scene.
    ASSERT_EQ(server->GetRPCBuffer().size(), static_cast<size_t>(kClients + kClients * kCalls));

    // A late client gets the buffer in the order the server took it.
    std::vector<std::string> expectedArrivals;
    // Calls of different senders are interleaved in whatever order they arrived, so the expected
    // list is read from the buffer and not computed.
    for (const BufferedRPC& buffered : server->GetRPCBuffer())
    {
        netkit::BitStream call = netkit::BitStream::OverBits(buffered.parameters.data(), buffered.parameterBits);
        if (buffered.name == "__RPCNetworkInstantiate")
        {
            // The payload up to its one view id.
            StateStreamPacker packer(call, true);
            int32_t skipped = 0;
            // Five 32-bit values are passed over: the group and the four words of the asset id.
            for (int i = 0; i < 5; ++i)
                packer.Serialize(skipped);
            uint8_t index = 0;
            packer.Serialize(index);
            // Three floats of position and four of rotation, read as one block because nothing
            // separates them in the stream.
            float placement[7];
            packer.Serialize(placement, 7, 0.0f);
            int32_t count = 0;
            packer.Serialize(count);
            NetworkViewID id;
            packer.Serialize(id);
            ASSERT_TRUE(packer.IsOk() && count == 1);
            // Must match the text LoadKart logs when it is told of its instantiation.
            expectedArrivals.push_back("inst " + std::to_string(id.id));
            continue;
        }
        NetworkViewID id;
        uint8_t mode = 0;
        int32_t sender = 0, sequence = 0;
        ASSERT_TRUE(id.Read(call) && call.ReadBits(&mode, 3) && call.ReadInt32(sender) && call.ReadInt32(sequence));
        expectedArrivals.push_back(std::to_string(sender) + ":" + std::to_string(sequence));
    }
    s_RecordArrivals = true;
    NetworkManager* late = makeManager();
    SetManagerInContext(kNetworkManagerSlot, late);
    ASSERT_EQ(late->Connect("127.0.0.1", port), 0);
    // RunUntil works on this list, so the late client has to be in it to get any frames.
    all.push_back(late);
    // An expectation and not an assertion, so that a timeout still reaches the comparison and the
    // cleanup below.
    EXPECT_TRUE(RunUntil(all, [&] { return Arrivals().size() >= expectedArrivals.size(); }))
        << Arrivals().size() << " of " << expectedArrivals.size() << "\n" << log.Texts();
    s_RecordArrivals = false;
    // The full comparison also requires each kart's instantiation to arrive ahead of the calls for
    // it, as it does in the buffer.
    EXPECT_EQ(Arrivals(), expectedArrivals);
    EXPECT_EQ(log.CountContaining("Failed"), 0) << log.Texts();
    EXPECT_EQ(log.CountContaining("Couldn't"), 0) << log.Texts();

    // All peers disconnect before the first manager is deleted in the next loop.
    for (NetworkManager* manager : all)
    {
        SetManagerInContext(kNetworkManagerSlot, manager);
        manager->Disconnect(100);
    }
    // Every copy goes while the manager that made it is current.
    for (NetworkManager* manager : all)
    {
        SetManagerInContext(kNetworkManagerSlot, manager);
        // Destroying an object changes the manager's list of views, so the ids are gathered first.
        // Looking each one up again also copes with an object listed twice or already gone.
        std::vector<InstanceID> copies;
        for (NetworkView* view : manager->GetAllViews())
            if (Ormel::GameObject* gameObject = view->GetGameObjectIfResolved())
                copies.push_back(gameObject->GetInstanceID());
        for (InstanceID copy : copies)
            if (Object* gameObject = FindObjectByInstanceID(copy))
                DestroyObjectHighLevel(gameObject);
        DeleteObject(manager);
    }
    objects.DestroyAll();
    SetManagerInContext(kNetworkManagerSlot, nullptr);
}

// Makes a looping clip with one curve of two keys and adds its id to made, from which the test
// cleans up at the end.
AnimationClip* NewLoopClip(const char* name, std::vector<InstanceID>& made)
{
    auto* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->SetWrapMode(kLegacyWrapLoop);
    FloatCurve curve;
    curve.attribute = "m_Value";
    curve.classID = 4;
    std::vector<KeyframeTpl<float>> keys(2);
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 2.0f, 1.0f);
    curve.curve.SetKeys(keys.data(), keys.size());
    clip->GetFloatCurves().push_back(curve);
    // Called once the curve is in place, so the clip is prepared with its final content.
    clip->AfterLoad(kAfterLoadDefault);
    made.push_back(clip->GetInstanceID());
    return clip;
}

TEST(NetworkAnimationSync, TheClientsStatesFollowTheServersOverLoopback)
{
    LogRecorder log;
    std::vector<InstanceID> made;
    AnimationClip* walk = NewLoopClip("walk", made);
    AnimationClip* run = NewLoopClip("run", made);

    auto makeManager = [] {
        auto* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
        manager->SetSendRate(1000.0f);
        return manager;
    };
    // The same scene view on both peers, observing the rig's animation.
    auto makeRig = [&](NetworkManager* manager) {
        // The rig is created while its own manager is current, so its view belongs to that peer.
        // Otherwise both views, which share one id, could end up with the same manager.
        SetManagerInContext(kNetworkManagerSlot, manager);
        Ormel::GameObject* rig = CreateGameObjectWithComponents("Rig", "Transform", "Animation", "NetworkView", nullptr);
        // The server's rig is made first and the client's second, which leaves the client's id
        // last in the list; the cleanup relies on that.
        made.push_back(rig->GetInstanceID());
        Animation* animation = rig->QueryComponent<Animation>();
        // Both rigs use the same two clips in the same order, so their states correspond.
        animation->AddClip(walk->GetInstanceID());
        animation->AddClip(run->GetInstanceID());
        NetworkView* view = rig->QueryComponent<NetworkView>();
        view->SetObserved(animation);
        view->SetStateSynchronization(kSyncReliableDelta);
        // A fixed scene id, equal on both sides, pairs the two views without anything being
        // instantiated over the network.
        view->SetViewID(NetworkViewID::Scene(1, 0));
        return animation;
    };
    NetworkManager* server = makeManager();
    SetManagerInContext(kNetworkManagerSlot, server);
    ASSERT_TRUE(server->StartServer(4, 0));
    NetworkManager* client = makeManager();
    SetManagerInContext(kNetworkManagerSlot, client);
    ASSERT_EQ(client->Connect("127.0.0.1", server->GetOwnPort()), 0);
    std::vector<NetworkManager*> both = {server, client};
    // The rigs are made once the connection stands, so the first state is sent to a client that is
    // already known.
    ASSERT_TRUE(RunUntil(both, [&] { return client->IsClient() && server->GetPlayerCount() == 1; })) << log.Texts();
    Animation* source = makeRig(server);
    Animation* copy = makeRig(client);

    struct Step
    {
        bool walkOn;
        float walkWeight;
        double walkTime;
        bool runOn;
        float runWeight;
        double runTime;
    };
    // One state alone, then a switch to the other, then both blended with weights 0.25 and 0.75.
    // Each step changes flags, weights and times from the one before, so a stale copy does not
    // pass.
    const Step steps[] = {{true, 0.7f, 0.3, false, 0.0f, 0.0}, {false, 0.0f, 0.0, true, 1.0f, 0.8},
                          {true, 0.25f, 1.5, true, 0.75f, 0.1}};
    for (const Step& step : steps)
    {
        AnimationState* walkState = source->GetState("walk");
        AnimationState* runState = source->GetState("run");
        walkState->SetEnabled(step.walkOn, 0.0);
        walkState->SetWeightImmediate(false, step.walkWeight);
        walkState->SetTime(step.walkTime);
        runState->SetEnabled(step.runOn, 0.0);
        runState->SetWeightImmediate(false, step.runWeight);
        runState->SetTime(step.runTime);
        // Flags must match exactly; weights and times may be off by less than 0.011, so a weight
        // of 0.7 is accepted at 0.695 but not at 0.68. The wait runs network frames alone, with no
        // animation update to move the source on from the time just set.
        auto follows = [&] {
            AnimationState* walkCopy = copy->GetState("walk");
            AnimationState* runCopy = copy->GetState("run");
            return walkCopy->IsEnabled() == step.walkOn && runCopy->IsEnabled() == step.runOn &&
                   std::fabs(walkCopy->GetWeight() - step.walkWeight) < 0.011f &&
                   std::fabs(runCopy->GetWeight() - step.runWeight) < 0.011f &&
                   std::fabs(walkCopy->GetTime() - step.walkTime) < 0.011 &&
                   std::fabs(runCopy->GetTime() - step.runTime) < 0.011;
        };
        EXPECT_TRUE(RunUntil(both, follows)) << "walk " << copy->GetState("walk")->GetWeight() << " run "
                                             << copy->GetState("run")->GetWeight() << "\n" << log.Texts();
    }
    EXPECT_EQ(log.CountContaining("synchronization error"), 0) << log.Texts();

    for (NetworkManager* manager : both)
    {
        SetManagerInContext(kNetworkManagerSlot, manager);
        manager->Disconnect(100);
    }
    for (InstanceID id : made)
        if (Object* object = FindObjectByInstanceID(id))
        {
            // The last id is the client's rig, so the client must be current while it is
            // destroyed; the server is current for the rest.
            SetManagerInContext(kNetworkManagerSlot, id == made[made.size() - 1] ? client : server);
            // Game objects go through the scene's destruction, which takes their components along;
            // the clips are plain objects and are deleted directly.
            if (dynamic_cast<Ormel::GameObject*>(object) != nullptr)
                DestroyObjectHighLevel(object);
            else
                DeleteObject(object);
        }
    // The managers go after the rigs, whose views they know.
    for (NetworkManager* manager : both)
        DeleteObject(manager);
    SetManagerInContext(kNetworkManagerSlot, nullptr);
}
} // namespace netloadtest
