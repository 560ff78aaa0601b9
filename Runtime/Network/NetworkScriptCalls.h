#pragma once
// Remote procedure calls to scripts, the multiplayer layer's half. Script methods marked as
// remote calls are named here (by the scripting bridge, from whatever thread builds a class's
// method table); the network manager hands each name to its peer with `ReceiveScriptRPC` as
// the handler. The handler reads an arriving call's header, forwards a call meant for one
// chosen player, relays and buffers it on the server and hands it to the scripts of the
// addressed view's game object. What the scripts do with it (finding the method, reading the
// arguments, invoking, coroutines) is the scripting bridge's, which installs its calls here;
// so are the scripts' "OnSerializeNetworkView" and "OnNetworkInstantiate".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/network_kit/NetworkKit.h"

namespace Ormel
{
class Component;
class GameObject;
} // namespace Ormel
class NetworkView;
class StateStreamPacker;
struct NetworkMessageInfo;
struct NetworkViewID;

struct NetworkScriptCalls
{
    // Hands a call to the scripts of the game object; the stream's read position is just past
    // the call's header. True when a script ran it.
    bool (*deliverRPC)(Ormel::GameObject& gameObject, const char* name, netkit::BitStream& stream,
                       const netkit::SystemAddress& sender, const NetworkViewID& viewID, uint64_t timestamp,
                       NetworkView& view);
    // Runs an observed script's "OnSerializeNetworkView" with the packer; `handled` is false
    // when the component is not a script behaviour. The answer is whether the script ran.
    bool (*serializeScript)(Ormel::Component& observed, StateStreamPacker& packer, const NetworkMessageInfo& info,
                            bool& handled);
};

// Null removes them; calls then arrive and are dropped, observed scripts cannot synchronise.
void SetNetworkScriptCalls(const NetworkScriptCalls* calls);
const NetworkScriptCalls* GetNetworkScriptCalls();

// Names a script method as a remote call; any thread. A name is kept once.
void RegisterScriptRPCName(const char* name);
// The names so far, in the order they were first named.
std::vector<std::string> GetScriptRPCNames();
// Grows by one with each new name: the manager registers again only when it changed.
uint32_t GetScriptRPCNameGeneration();

// The kit's handler of every script call.
void ReceiveScriptRPC(netkit::RPCParameters* parameters);
