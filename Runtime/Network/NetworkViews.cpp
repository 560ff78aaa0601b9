// What the network views need of the manager: the lists of synced and unsynced views and their
// identifiers, the server's view-identifier batches, and objects instantiated and destroyed over
// the network, with the kit-level procedures that carry them.
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StateStreamPacker.h"

namespace
{
// One hook for the whole process, not one per manager; null until SetNetworkInstantiateHook sets
// it, and SendOnNetworkInstantiate then does nothing.
NetworkManager::NetworkInstantiateHook s_InstantiateHook = nullptr;

// The kit-level procedures of network instantiation, destruction and view-ID batches.

// The parameters of a call as a stream of exactly their bits.
void ParametersToStream(const netkit::RPCParameters& parameters, netkit::BitStream& stream)
{
    // The bit count is rounded up to whole bytes, so 33 bits copy 5 bytes. Setting the write
    // offset back to 33 then drops the 7 padding bits; the unread-bit checks made on this stream
    // later rely on that exact count.
    stream.SetData(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    stream.SetWriteOffset(parameters.numberOfBitsOfData);
    stream.ResetReadPointer();
}

// Takes a batch number granted by the server and opens its id range in the allocator. The sender
// is compared with the server's address, so a batch announced by another peer is reported and
// dropped before the allocator changes.
void RPCReceiveViewIDBatch(netkit::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    netkit::BitStream stream;
    ParametersToStream(*parameters, stream);
    int32_t batch = 0;
    // Only the server hands out batches.
    if (!stream.ReadInt32(batch) || batch < 0 || parameters->sender != manager->GetServerAddress())
    {
        manager->NetworkError(0, "Failed receiving RPC batch index");
        return;
    }
    ViewIDBatchAllocator& allocator = manager->GetAllocator();
    allocator.ReceiveBatch(batch);
    // Counts off one outstanding request. The test keeps the count from going below 0 when a batch
    // arrives that was not counted as requested.
    if (allocator.GetBatchesRequested() > 0)
        allocator.SetBatchesRequested(allocator.GetBatchesRequested() - 1);
}

// The server's half of the batch exchange: it gives the asking player the next batch number and
// replies with that number alone. The receiver turns it into ids with its own batch size, so both
// peers must be initialised with the same size.
void RPCRequestViewIDBatch(netkit::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || !manager->IsServer())
        return;
    const int player = manager->GetPlayerIdByAddress(parameters->sender);
    if (player == -1)
    {
        manager->NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // The batch is recorded as the player's before the reply leaves, so FindOwner already knows
    // the owner when the first ids from it come back in an instantiation.
    const int batch = manager->GetAllocator().AssignBatch(player);
    netkit::BitStream reply;
    reply.WriteInt32(batch);
    // A relayed player is answered through the proxy.
    if (manager->SendRPCToPlayer(*manager->FindPlayer(player), "__RPCReceiveViewIDBatch", reply, netkit::kHighPriority,
                                 nullptr))
        manager->NetworkLog(0, "Sent batch %d of size %d to %d\n", batch,
                            static_cast<int>(manager->GetAllocator().GetBatchSize()), player);
    else
        manager->NetworkError(0, "Failed to send RPC batch to client!");
}

// Reads the same parameters up to three times: the group alone to filter the call, the whole call
// to build the object, and the whole call again to relay it. The read pointer must be reset
// between these steps.
void RPCNetworkInstantiate(netkit::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    netkit::BitStream stream;
    ParametersToStream(*parameters, stream);
    int32_t group = 0;
    if (!stream.ReadInt32(group))
    {
        manager->NetworkError(0, "Network.Instantiate from %s is truncated", parameters->sender.ToString().c_str());
        return;
    }
    // Groups are numbered 0 to 31. The range is tested first, so IsReceivingEnabled is not asked
    // about a group outside it.
    if (group < 0 || group > 31 || !manager->IsReceivingEnabled(parameters->sender, group))
    {
        manager->NetworkInfo(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // The remote timestamp is in milliseconds and the rest of the call works in seconds: 12500
    // becomes 12.5.
    const double timestamp = static_cast<double>(parameters->remoteTimestamp) / 1000.0;
    // ReceiveNetworkInstantiate reads the group itself as its first value, so it has to start from
    // the beginning again.
    stream.ResetReadPointer();
    Ormel::GameObject* clone = manager->ReceiveNetworkInstantiate(stream, parameters->sender, timestamp);
    // A server passes on only what it could make itself, with ids from the sender's batches.
    if (manager->IsServer() && clone == nullptr)
        return;
    stream.ResetReadPointer();
    manager->RelayRPC(parameters->functionName, 6, NetworkViewID::Unassigned(), group, parameters->remoteTimestamp,
                      parameters->sender, stream);
}

// Destroys the game object of the named view after checking the sender's right to do so; a server
// then passes the call on. A refused or unreadable call returns early and is not passed on.
void RPCNetworkDestroy(netkit::RPCParameters* parameters)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    netkit::BitStream stream;
    ParametersToStream(*parameters, stream);
    NetworkViewID viewID;
    if (!viewID.Read(stream))
    {
        manager->NetworkError(0, "Network.Destroy from %s holds no view id", parameters->sender.ToString().c_str());
        return;
    }
    manager->NetworkLog(0, "Network destroying view ID '%s'", viewID.ToString().c_str());
    int group = 0;
    if (NetworkView* view = manager->FindNetworkView(viewID))
    {
        // Only the server or the peer that owns the object may destroy it everywhere.
        const int sender = manager->GetPlayerIdByAddress(parameters->sender);
        // A client accepts the server's word for any view. Otherwise the sender must be a known
        // player and the view's owner; testing for -1 separately keeps an unknown sender from
        // matching an owner of -1, which the allocator gives for a batch never handed out.
        const bool fromServer = manager->IsClient() && parameters->sender == manager->GetServerAddress();
        if (!fromServer && (sender == -1 || manager->GetOwner(viewID) != sender))
        {
            manager->NetworkError(view->GetInstanceID(),
                                  "Network.Destroy of view '%s' from %s, which does not own it, was refused",
                                  viewID.ToString().c_str(), parameters->sender.ToString().c_str());
            return;
        }
        // Taken from the view before its object is handed over for destruction, because the relay
        // below still needs the group.
        group = view->GetGroup();
        if (Ormel::GameObject* gameObject = view->GetGameObjectIfResolved())
            DestroyObjectDelayed(gameObject, 0.0f);
    }
    else
        manager->NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                              viewID.ToString().c_str());
    if (manager->IsServer())
    {
        // Reading the view id moved the read pointer; the relayed call has to carry that id from
        // its first bit.
        stream.ResetReadPointer();
        manager->SendRPCToPlayers("__RPCNetworkDestroy", stream, netkit::kHighPriority, parameters->sender, 0, group);
    }
}
} // namespace

// Binds the procedure names that peers call each other by. The names are part of the protocol: the
// handlers above send "__RPCReceiveViewIDBatch" and "__RPCNetworkDestroy" as literal strings, so a
// rename has to be made in both places. The peer must exist before this runs.
void NetworkManager::RegisterKitProcedures()
{
    m_Peer->RegisterRPC("__RPCNetworkInstantiate", RPCNetworkInstantiate);
    m_Peer->RegisterRPC("__RPCReceiveViewIDBatch", RPCReceiveViewIDBatch);
    m_Peer->RegisterRPC("__RPCRequestViewIDBatch", RPCRequestViewIDBatch);
    m_Peer->RegisterRPC("__RPCNetworkDestroy", RPCNetworkDestroy);
    RegisterScriptProcedures();
}

namespace
{
void AppendViewTo(std::vector<NetworkView*>& list, NetworkView& view)
{
    list.push_back(&view);
}

// Erases the first match and keeps the order of the rest. One match is enough, since the manager's
// add methods remove a view before appending it and so leave no duplicates. It returns at once
// because the erase invalidates the iterator; a view not in the list is ignored.
void RemoveViewFrom(std::vector<NetworkView*>& list, NetworkView& view)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == &view)
        {
            list.erase(it);
            return;
        }
}
} // namespace

// Moves the view to the end of the synced list, whichever list it was in. Together with
// AddUnsyncedView this keeps a view in at most one of the two lists, and once in it, so changing
// the synchronisation mode needs no separate removal.
void NetworkManager::AddSyncedView(NetworkView& view)
{
    RemoveViewFrom(m_UnsyncedViews, view);
    RemoveViewFrom(m_SyncedViews, view);
    AppendViewTo(m_SyncedViews, view);
}

void NetworkManager::AddUnsyncedView(NetworkView& view)
{
    RemoveViewFrom(m_SyncedViews, view);
    RemoveViewFrom(m_UnsyncedViews, view);
    AppendViewTo(m_UnsyncedViews, view);
}

// This list is independent of the two sync lists: a view can be here while in neither of them.
// NextFreeSceneViewID searches this one, whereas lookups by id search the other two.
void NetworkManager::AddToAllViews(NetworkView& view)
{
    RemoveViewFrom(m_AllViews, view);
    AppendViewTo(m_AllViews, view);
}

// The view stays in the list of all views, so its scene id still counts as used in
// NextFreeSceneViewID, though FindNetworkView no longer finds it.
void NetworkManager::RemoveFromSyncLists(NetworkView& view)
{
    RemoveViewFrom(m_SyncedViews, view);
    RemoveViewFrom(m_UnsyncedViews, view);
}

// One above the highest scene id in use, without filling gaps: ids 3 and 7 give 8. With no scene
// views the answer is 1, so 0 is not handed out, which ValidateSceneViewID treats as invalid.
// Allocated ids are skipped, as they are numbered separately.
NetworkViewID NetworkManager::NextFreeSceneViewID() const
{
    uint32_t highest = 0;
    for (const NetworkView* view : m_AllViews)
        if (view->GetViewID().type == NetworkViewID::kScene && view->GetViewID().id > highest)
            highest = view->GetViewID().id;
    return NetworkViewID::Scene(highest + 1, 0);
}

// Keeps the proposed id if it is a scene id, is not 0 and belongs to no other view in the sync
// lists; otherwise returns a fresh one. The view itself is left out of the comparison, so checking
// an id it already holds does not count as a clash. The caller has to store the result, since
// nothing is changed here.
NetworkViewID NetworkManager::ValidateSceneViewID(const NetworkView& view, const NetworkViewID& proposed) const
{
    bool taken = false;
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
        for (const NetworkView* other : *list)
            taken = taken || (other != &view && other->GetViewID() == proposed);
    if (proposed.type == NetworkViewID::kScene && proposed.id != 0 && !taken)
        return proposed;
    LogString(("Fixing invalid scene view ID " + proposed.ToString()).c_str());
    return NextFreeSceneViewID();
}

// Must run before a view's memory goes away, because the lists hold plain pointers. During a state
// pass the entry in the copy is set to null rather than erased, so the copy keeps its size and the
// walk over it keeps its place.
void NetworkManager::RemoveView(NetworkView& view)
{
    // A pass walks a copy of the list: a view destroyed meanwhile leaves it too.
    if (m_InStatePass)
        std::replace(m_SendingViews.begin(), m_SendingViews.end(), &view, static_cast<NetworkView*>(nullptr));
    RemoveViewFrom(m_SyncedViews, view);
    RemoveViewFrom(m_UnsyncedViews, view);
    RemoveViewFrom(m_AllViews, view);
}

// A linear search, synced views first, comparing prefix, id and type together. It returns null
// without logging, for callers to whom a missing view is normal; FindNetworkView wraps it and logs
// an error on a miss.
NetworkView* NetworkManager::FindNetworkViewQuietly(const NetworkViewID& viewID)
{
    for (NetworkView* view : m_SyncedViews)
        if (view->GetViewID() == viewID)
            return view;
    for (NetworkView* view : m_UnsyncedViews)
        if (view->GetViewID() == viewID)
            return view;
    return nullptr;
}

NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID)
{
    if (NetworkView* view = FindNetworkViewQuietly(viewID))
        return view;
    ErrorString(("View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur").c_str());
    return nullptr;
}

namespace
{
// Walks an object's components in index order, then its children in order, so peers holding the
// same prefab give the same id to the same view. With assign false it only adds one to remaining
// per view and leaves cursor alone. With assign true it uses up one id per view, and remaining
// tells how it went: 3 ids for 2 views leave 1, 2 ids for 2 views leave 0, 2 ids for 3 views end
// at -1.
void AssignViewIDsDepthFirst(Ormel::GameObject& gameObject, const NetworkViewID*& cursor, int& remaining, bool assign)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Ormel::Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr || !component->IsDerivedFrom(kClassNetworkView))
            continue;
        if (!assign)
        {
            ++remaining;
            continue;
        }
        if (remaining < 1)
        {
            // Marks that the ids ran out. The return leaves this object only; callers further up
            // go on with the siblings, but remaining stays below 1, so no later view reads past
            // the end of the ids.
            remaining = -1;
            return;
        }
        // The cursor is a reference shared by the whole recursion, so a child continues where its
        // parent stopped.
        static_cast<NetworkView*>(component)->AssignViewID(*cursor++);
        --remaining;
    }
    if (Transform* transform = gameObject.GetTransform())
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Ormel::GameObject* child = transform->GetChild(i)->GetGameObject())
                AssignViewIDsDepthFirst(*child, cursor, remaining, assign);
}
} // namespace

// To count, pass assign false with remaining at 0; ids may then be null, as it is not read. To
// assign, remaining must be the number of ids.
void NetworkManager::AssignViewIDsFromStream(Ormel::GameObject& gameObject, const NetworkViewID* ids, int& remaining,
                                             bool assign)
{
    const NetworkViewID* cursor = ids;
    AssignViewIDsDepthFirst(gameObject, cursor, remaining, assign);
}

// Rebuilds an object from a remote instantiate call. Everything is read and checked before
// anything is created, so a damaged or refused call leaves no object behind and returns null. The
// values must be read in the order they were written: group, four asset id words, component index,
// position, rotation, id count, ids.
Ormel::GameObject* NetworkManager::ReceiveNetworkInstantiate(netkit::BitStream& stream,
                                                              const netkit::SystemAddress& sender, double timestamp)
{
    StateStreamPacker packer(stream, true);
    int32_t group = 0;
    NetworkAssetGUID guid;
    int32_t words[4] = {};
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    int32_t count = 0;
    packer.Serialize(group);
    for (int32_t& word : words)
        packer.Serialize(word);
    packer.Serialize(componentIndex);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    packer.Serialize(count);
    // A count the stream cannot hold (each id takes at least 16 bits) is a damaged call.
    if (!packer.IsOk() || count < 0 || static_cast<uint64_t>(count) * 16 > stream.GetNumberOfUnreadBits())
    {
        NetworkError(0, "Network.Instantiate from %s is damaged and was ignored", sender.ToString().c_str());
        return nullptr;
    }
    // Sized only after the count was held against the bits left: with 40 bits unread, 2 ids pass
    // and 3 are refused. A damaged count therefore cannot cause a huge allocation.
    std::vector<NetworkViewID> ids(static_cast<size_t>(count));
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    // The bound above assumes 16 bits an id, but an id may take 32, so the stream can still run
    // out while the ids are read.
    if (!packer.IsOk())
    {
        NetworkError(0, "Network.Instantiate from %s is damaged and was ignored", sender.ToString().c_str());
        return nullptr;
    }
    // On the server the ids must come from the sender's own batches.
    if (IsServer())
    {
        // An unknown sender gives -1, and so does FindOwner for a batch never handed out. That is
        // why -1 is refused by itself: the two would otherwise compare equal.
        const int player = GetPlayerIdByAddress(sender);
        for (const NetworkViewID& id : ids)
            if (id.IsScene() || player == -1 || m_Allocator.FindOwner(id) != player)
            {
                NetworkError(0, "Network.Instantiate from %s names view id %s, which is not among its batches; "
                                "ignored",
                             sender.ToString().c_str(), id.ToString().c_str());
                return nullptr;
            }
    }
    for (int i = 0; i < 4; ++i)
        guid.data[i] = static_cast<uint32_t>(words[i]);
    auto found = m_AssetToPrefab.find(guid);
    if (found == m_AssetToPrefab.end())
    {
        NetworkError(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                        "project");
        return nullptr;
    }
    Ormel::GameObject* prefab = found->second.Resolve();
    if (prefab == nullptr)
    {
        NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    // 255 means the prefab's game object itself was instantiated; any other value is the index of
    // the component that was.
    if (componentIndex != 255)
    {
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetworkError(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentAtIndex(componentIndex);
    }
    TempRemapTable table;
    Object* copy = InstantiateObject(*source, position, rotation, table);
    // The copy has the kind of its source. For a component, the game object it sits on is what
    // carries the views and is returned.
    Ormel::GameObject* clone = dynamic_pptr_cast<Ormel::GameObject>(copy);
    if (clone == nullptr)
        if (Ormel::Component* component = dynamic_pptr_cast<Ormel::Component>(copy))
            clone = component->GetGameObject();
    if (clone == nullptr)
        return nullptr;
    int remaining = count;
    // The ids are given between copying and activation, so the views already have their network
    // names when the clone becomes active.
    AssignViewIDsFromStream(*clone, ids.data(), remaining, true);
    // Positive when ids were left over, -1 when there were too few. The mismatch is only reported:
    // the clone is still activated and returned, so a server also relays the call.
    if (remaining != 0)
        NetworkError(clone->GetInstanceID(),
                     "Network.Instantiate received non-matching number of view id's as contained in prefab");
    ActivateClonedObjects(table);
    // Comes after activation, so the hook receives an object that is already active and has its
    // ids.
    SendOnNetworkInstantiate(*clone, timestamp, sender);
    return clone;
}

void NetworkManager::SendOnNetworkInstantiate(Ormel::GameObject& gameObject, double timestamp,
                                              const netkit::SystemAddress& sender)
{
    // Scripts hear of it through "OnNetworkInstantiate", which comes with remote calls to
    // scripts; until then the hook is empty.
    if (s_InstantiateHook != nullptr)
        s_InstantiateHook(gameObject, timestamp, GetPlayerIdByAddress(sender));
}

// Replaces the earlier hook; null turns the notification off.
void NetworkManager::SetNetworkInstantiateHook(NetworkInstantiateHook hook)
{
    s_InstantiateHook = hook;
}
