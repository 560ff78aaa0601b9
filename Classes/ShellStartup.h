#pragma once
// The process's start: before the application object exists the shell prepares its
// environment (the uncaught-exception handler, the system-version flags, the console's way to
// the system log when standard output is no file, the config folder in the application's
// Documents, the game-controller framework), starts the engine's process-wide services and the
// script runtime, and then hands the process to the application's main function with the name
// of the delegate class. Main thread only.

#include <cstdarg>

namespace apple
{
struct NSException;
}

// The delegate class's name: "OrmelAppController" unless a subclass took over
// (OverrideAppDelegate, apple/Application.h).
const char* GetDelegateClassName();
void PrepareShellEnvironment();
void InstallUncaughtExceptionHandler();
// Logs "Uncaught exception: <name>: <reason>\n<call stack>" and then calls the handler that was
// installed before, if any.
void LogUncaughtException(const apple::NSException& exception);
// The console hook when standard output is no file: the line goes to the system log, and the
// answer 1 lets the console writer print it to standard output as well.
int ForwardConsoleToSystemLog(int type, const char* format, va_list arguments);
// The engine's process set-up and the command line; 1, or 0 when the engine cannot start.
int StartEngineProcess(int argc, char** argv);

// The application's main function: takes over the process with an instance of the delegate
// class and answers the exit status when the application ends.
typedef int (*ApplicationMainFunction)(int argc, char** argv, const char* delegateClassName);
// The start-up sequence, then the application's main function: 0 when it returns 0, -1 when
// the engine does not start, otherwise the status it answers.
int OrmelMain(int argc, char** argv, ApplicationMainFunction applicationMain);
