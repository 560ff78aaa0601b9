#include "Runtime/Network/NetworkView.h"

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/StateStreamPacker.h"

NetworkView::Receiver& NetworkView::ReceiverFor(size_t index)
{
    if (m_Receivers.size() <= index)
        m_Receivers.resize(index + 1);
    return m_Receivers[index];
}

void NetworkView::WriteState(NetworkManager& manager, Receiver& receiver, const netkit::SystemAddress& target)
{
    netkit::BitStream& stream = manager.GetWorkStream();
    stream.Reset();
    const bool initial = !receiver.initialSent;
    stream.WriteUInt8(initial ? kNetworkStateUpdateInitial : kNetworkStateUpdate);
    viewID.Write(stream);
    std::vector<uint8_t> newState;
    bool changed;
    if (initial)
    {
        StateStreamPacker packer(stream, false);
        for (float& value : values)
            packer.Serialize(value, maxDelta);
        changed = true;
        // The receiver's previous state is what it now holds.
        netkit::BitStream scratch;
        StateStreamPacker recorder(scratch, nullptr, 0, &newState, false);
        for (float& value : values)
            recorder.Serialize(value, -1.0f);
    }
    else
    {
        // In place: the receiver's last state becomes what this pass sends.
        StateStreamPacker packer(stream, receiver.lastState.data(), static_cast<int>(receiver.lastState.size()),
                                 &receiver.lastState, false);
        for (float& value : values)
            packer.Serialize(value, maxDelta);
        changed = packer.HasChanged();
    }
    if (!changed)
        return;
    // A refused send means the receiver is not connected: its state is set up afresh when it is.
    if (manager.GetPeer().Send(stream, netkit::kHighPriority,
                               initial ? netkit::kReliableOrdered : netkit::kUnreliableSequenced, 0, target, false) &&
        initial)
    {
        receiver.initialSent = true;
        receiver.lastState.swap(newState);
    }
}

void NetworkView::SendState(NetworkManager& manager, const netkit::SystemAddress& target)
{
    WriteState(manager, m_ServerReceiver, target);
}

void NetworkView::SendStateToPlayers(NetworkManager& manager)
{
    for (const ConnectedPlayer& player : manager.GetPlayers())
    {
        if (player.disconnected || player.address == ownerAddress)
            continue;
        WriteState(manager, ReceiverFor(static_cast<size_t>(player.initIndex)), player.address);
    }
}

bool NetworkView::Unpack(netkit::BitStream& stream, const NetworkMessageInfo& info, int messageID)
{
    std::vector<float> received = values;
    std::vector<uint8_t> newState;
    bool ok;
    if (messageID == kNetworkStateUpdateInitial)
    {
        StateStreamPacker packer(stream, true);
        for (float& value : received)
            packer.Serialize(value, maxDelta);
        ok = packer.IsOk();
        netkit::BitStream scratch;
        StateStreamPacker recorder(scratch, nullptr, 0, &newState, false);
        for (float& value : received)
            recorder.Serialize(value, -1.0f);
    }
    else
    {
        StateStreamPacker packer(stream, m_ReceivedState.data(), static_cast<int>(m_ReceivedState.size()), &newState,
                                 true);
        for (float& value : received)
            packer.Serialize(value, maxDelta);
        ok = packer.IsOk();
    }
    if (!ok)
        return false;
    values.swap(received);
    m_ReceivedState.swap(newState);
    ++receivedCount;
    lastInfo = info;
    return true;
}

void NetworkView::ResetNetworkState()
{
    m_Receivers.clear();
    m_ServerReceiver = Receiver();
    m_ReceivedState.clear();
}

void NetworkView::SetupPerPlayer(int initIndex)
{
    if (initIndex >= 0)
        ReceiverFor(static_cast<size_t>(initIndex)) = Receiver();
}
