#include "tests/fuzz/NetworkPacketHarness.h"

#include <memory>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace
{
const netkit::SystemAddress kFuzzServer = LoopbackAddress(25000);
const netkit::SystemAddress kFuzzClient = LoopbackAddress(5001);

void ReadPackedValues(const uint8_t* data, size_t size, NetworkFuzzReport& report)
{
    // The first half is the previous state, the rest the stream.
    const size_t half = size / 2;
    netkit::BitStream stream(data + half, size - half);
    std::vector<uint8_t> next;
    StateStreamPacker packer(stream, data, static_cast<int>(half), &next, true);
    bool flag = false;
    int8_t small = 0;
    int32_t whole = 0;
    float real = 0;
    Vector3f vector;
    Quaternionf rotation;
    NetworkViewID viewID;
    uint8_t block[16];
    int length = 16;
    packer.Serialize(flag);
    packer.Serialize(small);
    packer.Serialize(whole);
    packer.Serialize(real, 0.5f);
    packer.Serialize(vector, 0.0f);
    packer.Serialize(rotation, 1.0f);
    packer.Serialize(viewID);
    packer.Serialize(block, length, 16);
    report.valuesRead += packer.IsOk() ? 8 : 0;
    // Without delta too.
    netkit::BitStream plain(data, size);
    StateStreamPacker direct(plain, true);
    direct.Serialize(whole);
    direct.Serialize(viewID);
    report.valuesRead += direct.IsOk() ? 2 : 0;
}

void DispatchPacket(bool asServer, const uint8_t* data, size_t size, NetworkFuzzReport& report)
{
    FakePeer* peer = nullptr;
    NetworkManager* manager = MakeManagerOverFakePeer(asServer ? kFuzzServer : kFuzzClient, peer);
    manager->SetDebugLevel(2);
    // A game object whose view observes its transform.
    Ormel::GameObject* holder =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    holder->Reset();
    CreateAndAddComponent(*holder, kClassTransform, nullptr);
    NetworkView* view = static_cast<NetworkView*>(CreateAndAddComponent(*holder, kClassNetworkView, nullptr));
    holder->Activate();
    view->SetObserved(holder->GetTransform());
    view->SetViewID(NetworkViewID::Allocated(60));
    // The object doubles as the prefab of asset {1, 2, 3, 4}.
    NetworkAssetGUID guid;
    guid.data[0] = 1;
    guid.data[1] = 2;
    guid.data[2] = 3;
    guid.data[3] = 4;
    manager->GetAssetToPrefab()[guid] = PPtr<Ormel::GameObject>(holder);
    const netkit::SystemAddress from = asServer ? kFuzzClient : kFuzzServer;
    if (asServer)
    {
        manager->StartServer(8, 25000);
        netkit::BitStream request;
        request.WriteUInt8(kNetworkClientInitRequest);
        request.WriteInt32(1);
        peer->Queue(from, request);
    }
    else
    {
        manager->Connect("127.0.0.1", 25000);
        peer->Queue(from, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
    }
    manager->NetworkFrameUpdate();
    peer->Queue(from, std::vector<uint8_t>(data, data + size));
    manager->NetworkFrameUpdate();
    report.packets += 1;
    // Copies the input made leave with the manager's views.
    std::vector<Ormel::GameObject*> made;
    for (NetworkView* other : manager->GetAllViews())
        if (other != view && other->GetGameObjectIfResolved() != nullptr)
            made.push_back(other->GetGameObjectIfResolved());
    for (Ormel::GameObject* copy : made)
        DestroyObjectHighLevel(copy);
    DestroyObjectHighLevel(holder);
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(manager);
}
} // namespace

NetworkFuzzReport DispatchNetworkInput(const uint8_t* data, size_t size)
{
    NetworkFuzzReport report;
    if (size == 0)
        return report;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    if (mode == 0)
    {
        netkit::BitStream stream(data, size);
        NetworkViewID viewID;
        while (viewID.Read(stream))
            ++report.valuesRead;
    }
    else if (mode == 1)
        ReadPackedValues(data, size, report);
    else
        DispatchPacket(mode == 2, data, size, report);
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkSeeds()
{
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;
    auto bytesOf = [](uint8_t mode, const netkit::BitStream& stream) {
        std::vector<uint8_t> bytes{mode};
        bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return bytes;
    };
    netkit::BitStream ids;
    for (const NetworkViewID& id : {NetworkViewID::Scene(5, 3), NetworkViewID::Scene(2000, 40),
                                    NetworkViewID::Allocated(70), NetworkViewID::Allocated(100000)})
        id.Write(ids);
    seeds.push_back({"view_ids", bytesOf(0, ids)});

    netkit::BitStream previous, packed;
    {
        std::vector<uint8_t> state;
        netkit::BitStream scratch;
        StateStreamPacker seed(scratch, nullptr, 0, &state, false);
        bool flag = true;
        int8_t small = 3;
        int32_t whole = 40;
        float real = 1.0f;
        Vector3f vector(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID viewID = NetworkViewID::Allocated(61);
        uint8_t block[16] = {1, 2, 3};
        int length = 16;
        seed.Serialize(flag);
        seed.Serialize(small);
        seed.Serialize(whole);
        seed.Serialize(real, 0.5f);
        seed.Serialize(vector, 0.0f);
        seed.Serialize(rotation, 1.0f);
        seed.Serialize(viewID);
        seed.Serialize(block, length, 16);
        previous.WriteBytes(state.data(), state.size());
        std::vector<uint8_t> next;
        StateStreamPacker writer(packed, state.data(), static_cast<int>(state.size()), &next, false);
        whole = 41;
        vector.y = 5;
        writer.Serialize(flag);
        writer.Serialize(small);
        writer.Serialize(whole);
        writer.Serialize(real, 0.5f);
        writer.Serialize(vector, 0.0f);
        writer.Serialize(rotation, 1.0f);
        writer.Serialize(viewID);
        writer.Serialize(block, length, 16);
        // Previous state and stream of equal length, as the harness splits them.
        while (packed.GetNumberOfBytesUsed() < previous.GetNumberOfBytesUsed())
            packed.WriteUInt8(0);
        while (previous.GetNumberOfBytesUsed() < packed.GetNumberOfBytesUsed())
            previous.WriteUInt8(0);
    }
    std::vector<uint8_t> packer{1};
    packer.insert(packer.end(), previous.GetData(), previous.GetData() + previous.GetNumberOfBytesUsed());
    packer.insert(packer.end(), packed.GetData(), packed.GetData() + packed.GetNumberOfBytesUsed());
    seeds.push_back({"packer", packer});

    netkit::BitStream reply;
    reply.WriteUInt8(kNetworkClientInitReply);
    for (int value : {1, 0, 4, 50, 2, 6, 9})
        reply.WriteInt32(value);
    seeds.push_back({"client_init_reply", bytesOf(3, reply)});
    netkit::BitStream state;
    state.WriteUInt8(netkit::kIDTimestamp);
    state.WriteUInt64(1000);
    state.WriteUInt8(kNetworkStateUpdateInitial);
    NetworkViewID::Allocated(60).Write(state);
    {
        // A transform's initial state as a reliable-delta view sends it: against nothing.
        std::vector<uint8_t> none, recorded;
        StateStreamPacker packer(state, none.data(), 0, &recorded, false);
        Vector3f position(4, 5, 6), scale(1, 1, 1);
        Quaternionf rotation(0, 0, 0, 1);
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
        packer.Serialize(scale, 0.00001f);
    }
    seeds.push_back({"state_update", bytesOf(3, state)});
    netkit::BitStream request;
    request.WriteUInt8(kNetworkClientInitRequest);
    request.WriteInt32(1);
    seeds.push_back({"client_init_request", bytesOf(2, request)});
    netkit::BitStream remove;
    remove.WriteUInt8(kNetworkRemoveRPCs);
    remove.WriteInt32(1);
    NetworkViewID::Allocated(60).Write(remove);
    remove.WriteUInt32(0xFFFFFFFFu);
    seeds.push_back({"remove_rpcs", bytesOf(2, remove)});
    netkit::BitStream rpc, batch;
    batch.WriteInt32(3);
    netkit::WriteRPCPacket("__RPCReceiveViewIDBatch", batch, nullptr, rpc);
    seeds.push_back({"view_id_batch", bytesOf(3, rpc)});
    // An instantiation of the prefab with ids from the sender's first batch, as the server
    // and as a client receive it.
    netkit::BitStream payload;
    {
        StateStreamPacker packer(payload, false);
        int32_t group = 0, words[4] = {1, 2, 3, 4}, count = 1;
        uint8_t index = 255;
        Vector3f position(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID id = NetworkViewID::Allocated(10);
        packer.Serialize(group);
        for (int32_t& word : words)
            packer.Serialize(word);
        packer.Serialize(index);
        packer.Serialize(position, 0.0f);
        packer.Serialize(rotation, 0.0f);
        packer.Serialize(count);
        packer.Serialize(id);
    }
    netkit::BitStream instantiate;
    const uint64_t time = 1234;
    netkit::WriteRPCPacket("__RPCNetworkInstantiate", payload, &time, instantiate);
    seeds.push_back({"instantiate_on_server", bytesOf(2, instantiate)});
    seeds.push_back({"instantiate_on_client", bytesOf(3, instantiate)});
    netkit::BitStream nat;
    nat.WriteUInt8(kNATTargetNotConnected);
    nat.WriteUInt64(0x1234);
    seeds.push_back({"nat_event", bytesOf(3, nat)});
    return seeds;
}
