#pragma once
// What the network manager needs of a network view: its identifier, group and owner, the
// state it sends and the state it receives. This is the view's least form: it synchronises a
// list of floats of its own. The network view component with its observed components and
// remote procedure calls replaces it.

#include <cstdint>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"
#include "platform/network_kit/NetworkKit.h"

class NetworkManager;

// What a received message carries besides its data.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

class NetworkView
{
public:
    NetworkViewID viewID;
    // 0 to 31.
    int group = 0;
    // Set on the peer that owns the view; unassigned elsewhere.
    netkit::SystemAddress ownerAddress = netkit::SystemAddress::Unassigned();
    // The synchronised state and the largest change that is not sent.
    std::vector<float> values;
    float maxDelta = 0.0f;

    // Received states, for whoever reads them.
    int receivedCount = 0;
    NetworkMessageInfo lastInfo;

    bool HasOwnerAddress() const { return ownerAddress != netkit::SystemAddress::Unassigned(); }
    // Sends the state (127, or 128 the first time to a receiver) to one endpoint.
    void SendState(NetworkManager& manager, const netkit::SystemAddress& target);
    // Sends the state to every connected player but the view's owner.
    void SendStateToPlayers(NetworkManager& manager);
    // Reads a state message's remainder; false (and the state unchanged) when it is damaged.
    bool Unpack(netkit::BitStream& stream, const NetworkMessageInfo& info, int messageID);
    // Forgets what was sent to whom.
    void ResetNetworkState();
    // A player took the init index: its previous state is forgotten.
    void SetupPerPlayer(int initIndex);

private:
    struct Receiver
    {
        bool initialSent = false;
        std::vector<uint8_t> lastState;
    };
    Receiver& ReceiverFor(size_t index);
    void WriteState(NetworkManager& manager, Receiver& receiver, const netkit::SystemAddress& target);

    std::vector<Receiver> m_Receivers;
    Receiver m_ServerReceiver;
    std::vector<uint8_t> m_ReceivedState;
};
