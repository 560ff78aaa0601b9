#pragma once
// What the clip and animator-asset tests share: the animators that received
// "OnDidModifyMotion", in order, and those that received "OnDidModifyAvatar" or
// "OnDidModifyAnimatorController", with a hook that runs as each of those arrives.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

std::vector<InstanceID>& MotionModifiedReceivers();

struct AssetMessage
{
    InstanceID receiver;
    std::string message;
    bool operator==(const AssetMessage& other) const { return receiver == other.receiver && message == other.message; }
};
std::vector<AssetMessage>& AssetMessages();
// Called with the receiver and the message's name; empty for none.
std::function<void(Object&, const std::string&)>& AssetMessageHook();
