/*
 * Describes the script class of the obsolete marker, with its three constructors and two getters,
 * and gives native class descriptions a helper that packs a message into an attribute record.
 */
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"

#include "platform/script_runtime/corlib/AttributeUsage.h"

namespace brevix {

CustomAttribute ObsoleteFor(const char* message) {
    // The message is the one value passed on; the remaining lists stay empty, so no error flag
    // goes with it.
    return CustomAttribute{ObsoleteAttribute::StaticClass(), {message}, {}, {}, {}};
}

BREVIX_DEFINE_CLASS(ObsoleteAttribute, Attribute, kCorlibImageName, "System", "ObsoleteAttribute",
                    kTypePublic | kTypeSealed | kTypeSerializable) {
    d.AddField("_message", &ObsoleteAttribute::_message, kFieldPrivate);
    d.AddField("_error", &ObsoleteAttribute::_error, kFieldPrivate);
    // The first two constructors leave _error untouched; the two-argument one sets it.
    d.AddCtor<&ObsoleteAttribute::ctor>();
    d.AddCtor<&ObsoleteAttribute::ctor_message>(kMethodPublic, {"message"});
    d.AddCtor<&ObsoleteAttribute::ctor_error>(kMethodPublic, {"message", "error"});
    d.AddMethod<&ObsoleteAttribute::get_Message>("get_Message", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&ObsoleteAttribute::get_IsError>("get_IsError", kMethodPublic | kMethodSpecialName);
    // The targets are bit flags, so allowing a further kind takes one more term.
    constexpr int32_t kTargets = (int32_t)AttributeTargets::Class | (int32_t)AttributeTargets::Struct |
                                 (int32_t)AttributeTargets::Enum | (int32_t)AttributeTargets::Constructor |
                                 (int32_t)AttributeTargets::Method | (int32_t)AttributeTargets::Property |
                                 (int32_t)AttributeTargets::Field | (int32_t)AttributeTargets::Event |
                                 (int32_t)AttributeTargets::Interface | (int32_t)AttributeTargets::Delegate;
    d.AddAttribute(AttributeUsageFor(kTargets, false, false));
}

} // namespace brevix
