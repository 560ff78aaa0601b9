/*
 * Passes an asset's notice to its users in list order, returning before the walk for an unknown
 * kind.
 */
#include "Runtime/Graphics/IntermediateUsers.h"

void SendUserListNotice(IntermediateUserList& users, int kind)
{
    if (kind != kUserNoticeDeleted && kind != kUserNoticeChanged)
        return;
    VisitUserList(users, [kind](IntermediateUser& user) {
        if (kind == kUserNoticeDeleted)
            user.OnAssetDeleted();
        else
            user.OnAssetChanged();
    });
}
