#pragma once
// The users of an asset that hold it without being components: the intermediate renderers
// that draw a mesh for one frame. Each keeps a node it links into the asset's user list when
// it takes the asset and unlinks when it lets go; the asset tells the list when its bounds
// change and when it goes away.
//
// Walking a user list tolerates users that unlink themselves, or one another, while they
// are told: each node is moved back into the list just before its user is told, so what a
// handler unlinks is simply not visited, and users linked meanwhile wait for the next notice.

#include "Runtime/Core/Containers/LinkedList.h"

class IntermediateUser
{
public:
    IntermediateUser() : m_UserNode(this) {}
    virtual ~IntermediateUser() = default;
    IntermediateUser(const IntermediateUser&) = delete;
    IntermediateUser& operator=(const IntermediateUser&) = delete;

    // The asset is being destroyed: the user lets go of it.
    virtual void OnAssetDeleted() = 0;
    // The asset changed (its bounds).
    virtual void OnAssetChanged() = 0;

    ListNode<IntermediateUser>& GetUserNode() { return m_UserNode; }

private:
    ListNode<IntermediateUser> m_UserNode;
};

typedef List<IntermediateUser> IntermediateUserList;

enum UserListNotice
{
    kUserNoticeDeleted = 0,
    kUserNoticeChanged = 1
};

// Calls visit(owner) for every member of the list in order, as described above.
template <class T, class Visit>
void VisitUserList(List<T>& users, Visit&& visit)
{
    List<T> pending;
    while (!users.IsEmpty())
        pending.PushBack(*users.Begin());
    while (!pending.IsEmpty())
    {
        ListNode<T>& node = *pending.Begin();
        users.PushBack(node);
        visit(*node.GetOwner());
    }
}

// Tells every user of the list: OnAssetChanged for kind 1, OnAssetDeleted for kind 0; other
// kinds tell nothing.
void SendUserListNotice(IntermediateUserList& users, int kind);
