/*
 * Holds two process-wide handlers, one for exceptions nothing caught and one for failed
 * assertions, and passes each event to its handler. With no handler set, an uncaught exception is
 * ignored here, while a failed assertion is logged and thrown as an NSException.
 */
#include "platform/apple/Exception.h"

#include <atomic>

#include "platform/apple/SystemLog.h"

namespace apple
{
namespace
{
std::atomic<NSUncaughtExceptionHandler> s_UncaughtExceptionHandler{nullptr};
std::atomic<AssertionHandler> s_AssertionHandler{nullptr};

void DefaultAssertionHandler(const char* method, const char* file, int line, const char* description)
{
    NSLog("*** Assertion failure in %s, %s:%d", method, file, line);
    // A std::string must not be built from null, so a missing description becomes empty text.
    throw NSException{"NSInternalInconsistencyException", description != nullptr ? description : "", {}};
}
} // namespace

NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler()
{
    return s_UncaughtExceptionHandler.load(std::memory_order_acquire);
}

void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler)
{
    s_UncaughtExceptionHandler.store(handler, std::memory_order_release);
}

void ReportUncaughtException(const NSException& exception)
{
    if (NSUncaughtExceptionHandler handler = NSGetUncaughtExceptionHandler())
        handler(exception);
}

void SetAssertionHandler(AssertionHandler handler)
{
    s_AssertionHandler.store(handler, std::memory_order_release);
}

void HandleAssertionFailure(const char* method, const char* file, int line, const char* description)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread changes the
    // handler meanwhile.
    AssertionHandler handler = s_AssertionHandler.load(std::memory_order_acquire);
    (handler != nullptr ? handler : DefaultAssertionHandler)(method, file, line, description);
}
} // namespace apple
