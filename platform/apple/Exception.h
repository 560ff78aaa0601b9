#pragma once
// The platform's exceptions and its assertion handler. A platform exception is thrown as a
// C++ exception; one that nothing catches reaches the uncaught-exception handler, which the
// run loop calls before the process ends. A failed assertion goes to the assertion handler:
// by default it logs the failure to the system log and throws
// "NSInternalInconsistencyException"; tests put their own handler in its place.

#include <string>
#include <vector>

namespace apple
{
struct NSException
{
    std::string name;
    std::string reason;
    std::vector<std::string> callStackSymbols;
};

typedef void (*NSUncaughtExceptionHandler)(const NSException& exception);
NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler();
// Null removes the handler.
void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler);
// What the platform does with an exception nothing caught, short of ending the process:
// the handler, when there is one, gets it.
void ReportUncaughtException(const NSException& exception);

// The failure of an assertion in a method, at a line of a file, with its description.
typedef void (*AssertionHandler)(const char* method, const char* file, int line, const char* description);
// Null restores the default handler.
void SetAssertionHandler(AssertionHandler handler);
void HandleAssertionFailure(const char* method, const char* file, int line, const char* description);
} // namespace apple

// A platform assertion: the condition false sends the description to the assertion handler.
#define ORMEL_PLATFORM_ASSERT(condition, method, file, line, description)         \
    do                                                                            \
    {                                                                             \
        if (!(condition))                                                         \
            ::apple::HandleAssertionFailure((method), (file), (line), (description)); \
    } while (0)
