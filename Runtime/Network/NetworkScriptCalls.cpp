/*
 * Keeps a shared, growing list of remote-call names and an installed table of script callbacks,
 * and handles each arriving script call. Registration can come from several threads, so a mutex
 * guards the names, while the callback table and the generation are atomics. The handler reads the
 * header bits in a fixed order, then either forwards the call to one player or finds its view,
 * checks the group, relays it and last hands it to the scripts.
 */
#include "Runtime/Network/NetworkScriptCalls.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"

namespace
{
// Only the address is kept, so the installed table must outlive every call that may still use it.
std::atomic<const NetworkScriptCalls*> s_ScriptCalls{nullptr};

// Method tables are built on loading threads too.
struct ScriptRPCNames
{
    std::mutex mutex;
    // The vector keeps the order of first naming, and the set beside it turns duplicates away;
    // both change under the mutex.
    std::vector<std::string> names;
    std::unordered_set<std::string> known;
    std::atomic<uint32_t> generation{0};
};

ScriptRPCNames& Names()
{
    // Built on first use, so a name can be registered even during static initialisation.
    static ScriptRPCNames names;
    return names;
}

// The header's mode bits: the low two choose the receivers, 3 meaning one chosen player.
const int kModeOnePlayer = 3;
} // namespace

void SetNetworkScriptCalls(const NetworkScriptCalls* calls)
{
    s_ScriptCalls.store(calls, std::memory_order_release);
}

const NetworkScriptCalls* GetNetworkScriptCalls()
{
    return s_ScriptCalls.load(std::memory_order_acquire);
}

void RegisterScriptRPCName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return;
    ScriptRPCNames& names = Names();
    std::lock_guard<std::mutex> lock(names.mutex);
    if (!names.known.insert(name).second)
        return;
    names.names.emplace_back(name);
    // Raised after the name is stored: a reader that sees the new number and then asks for the
    // names finds that name among them.
    names.generation.fetch_add(1, std::memory_order_release);
}

std::vector<std::string> GetScriptRPCNames()
{
    ScriptRPCNames& names = Names();
    std::lock_guard<std::mutex> lock(names.mutex);
    // Returns a copy made under the lock, since a later registration may reallocate the vector.
    return names.names;
}

uint32_t GetScriptRPCNameGeneration()
{
    return Names().generation.load(std::memory_order_acquire);
}

void ReceiveScriptRPC(netkit::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || parameters == nullptr)
        return;
    const char* name = parameters->functionName != nullptr ? parameters->functionName : "";
    // The sender's text is made only for a line that is written.
    auto tooShort = [&] {
        manager->NetworkError(0, "RPC '%s' from %s is too short for its header", name,
                              parameters->sender.ToString().c_str());
    };
    // The parameters are read where the kit keeps them; only a forwarded call is copied.
    netkit::BitStream stream = netkit::BitStream::OverBits(parameters->input, parameters->numberOfBitsOfData);
    NetworkViewID viewID;
    uint8_t mode = 0;
    if (!viewID.Read(stream) || !stream.ReadBits(&mode, 3))
        return tooShort();
    // Tested here so that the sender's text is not built when the line would be dropped.
    if (manager->GetDebugLevel() >= 2)
        manager->NetworkLog(0, "Received RPC '%s'- mode %d - sender %s", name, mode & kRPCModeReceiversMask,
                            parameters->sender.ToString().c_str());

    // Mode 7 gives 7 & 3 = 3, so a flag bit follows; mode 5 gives 1, and the arguments start at
    // once.
    if ((mode & kRPCModeReceiversMask) == kModeOnePlayer)
    {
        bool hasTarget = false;
        int32_t target = 0;
        if (!stream.ReadBit(hasTarget) || (hasTarget && !stream.ReadInt32(target)))
            return tooShort();
        if (hasTarget)
        {
            // Passed on with the flag cleared, so that the target runs it; not run here.
            netkit::BitStream forwarded;
            viewID.Write(forwarded);
            forwarded.WriteBits(&mode, 3);
            forwarded.Write0();
            const uint32_t restBits = stream.GetNumberOfUnreadBits();
            if (restBits != 0)
            {
                // Rounds up to whole bytes: 13 bits left need (13 + 7) / 8 = 2.
                std::vector<uint8_t> rest((restBits + 7) / 8);
                stream.ReadBits(rest.data(), restBits);
                forwarded.WriteBits(rest.data(), restBits);
            }
            manager->RelayRPCToPlayer(name, forwarded, target);
            return;
        }
    }

    NetworkView* view = manager->FindNetworkView(viewID);
    if (view == nullptr)
    {
        manager->NetworkError(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name,
                              viewID.ToString().c_str());
        return;
    }
    // Comes before the relay, so a call in a disabled group is neither passed on nor run.
    if (!manager->IsReceivingEnabled(parameters->sender, view->GetGroup()))
    {
        manager->NetworkInfo(0, "RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    // The relay sends the whole call as it arrived, whatever the read position.
    manager->RelayRPC(name, mode, viewID, view->GetGroup(), parameters->remoteTimestamp, parameters->sender, stream);
    // Read once, so the null checks and the call use the same table even if another is installed
    // meanwhile.
    const NetworkScriptCalls* calls = GetNetworkScriptCalls();
    Ormel::GameObject* gameObject = view->GetGameObjectIfResolved();
    if (calls != nullptr && calls->deliverRPC != nullptr && gameObject != nullptr)
        calls->deliverRPC(*gameObject, name, stream, parameters->sender, viewID, parameters->remoteTimestamp, *view);
}
