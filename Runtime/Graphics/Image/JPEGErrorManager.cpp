/*
 * Turns libjpeg's fatal errors into a longjmp and its other messages into logged warnings. Both
 * handlers get from the codec back to the manager through its err pointer.
 */
#include "Runtime/Graphics/Image/JPEGErrorManager.h"

#include <string>

#include "Runtime/Core/Log/LogMessage.h"

namespace
{
JPEGErrorManager& ManagerOf(j_common_ptr info)
{
    // The library's manager is the first member: the codec's err points at the whole.
    return *reinterpret_cast<JPEGErrorManager*>(info->err);
}

void JPEGOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    const char* subject = ManagerOf(info).subject;
    WarningString(subject != nullptr ? (std::string(text) + " (" + subject + ")").c_str() : text);
}

void JPEGErrorExit(j_common_ptr info)
{
    JPEGErrorManager& errors = ManagerOf(info);
    (*info->err->format_message)(info, errors.message);
    // The message is formatted first because nothing after the jump runs here; the caller must
    // have filled jump with setjmp by then.
    longjmp(errors.jump, 1);
}
} // namespace

jpeg_error_mgr* InitJPEGErrorManager(JPEGErrorManager& errors, const char* subject)
{
    // Fills in the library's handlers, so the two replacements must follow it.
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JPEGErrorExit;
    manager->output_message = JPEGOutputMessage;
    errors.message[0] = '\0';
    errors.subject = subject;
    return manager;
}
