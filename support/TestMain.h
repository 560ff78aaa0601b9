#pragma once
// The main function of a test program. Written `ORMEL_TEST_MAIN(int argc, char** argv) { ... }`
// in place of `int main(...)`: on its own it is the program's main; where the test programs of an
// area are compiled into one executable (ORMEL_FOLDED_TESTS, cmake/Ormel.cmake), it registers
// itself under its source file, and that executable's main (support/FoldedTestMain.cpp) calls the
// main of the program it is told to run as, with only that program's test cases selected.

//
// `ORMEL_TEST_ENVIRONMENT(new SomeEnvironment)` at file scope registers a GoogleTest environment
// for the program whose source it is in: folded, only when the executable runs as that program
// (an environment added from a static initialiser would otherwise set up and tear down around
// every program of the executable).

#if defined(ORMEL_FOLDED_TESTS)

namespace testing
{
class Environment;
}

namespace ormel::test
{
using FoldedMain = int (*)(int, char**);
using FoldedEnvironment = ::testing::Environment* (*)();

// Registers an environment made in a source file (its __FILE__) of a folded test executable; its
// main adds it to GoogleTest when it runs as that file's program.
struct FoldedEnvironmentRegistration
{
    FoldedEnvironmentRegistration(const char* file, FoldedEnvironment make);
};

// Registers the main defined in a source file (its __FILE__) of a folded test executable.
struct FoldedMainRegistration
{
    FoldedMainRegistration(const char* file, FoldedMain main);
};

inline int CallFoldedMain(int (*main)(), int, char**)
{
    return main();
}

inline int CallFoldedMain(int (*main)(int, char**), int argc, char** argv)
{
    return main(argc, argv);
}
} // namespace ormel::test

#define ORMEL_TEST_MAIN_JOIN2(a, b) a##b
#define ORMEL_TEST_MAIN_JOIN(a, b) ORMEL_TEST_MAIN_JOIN2(a, b)
#define ORMEL_TEST_MAIN(...) ORMEL_TEST_MAIN_NAMED(ORMEL_TEST_MAIN_JOIN(ormelFoldedMain, __COUNTER__), __VA_ARGS__)
#define ORMEL_TEST_MAIN_NAMED(function, ...)                                                                          \
    static int function(__VA_ARGS__);                                                                                 \
    static const ::ormel::test::FoldedMainRegistration ORMEL_TEST_MAIN_JOIN(function, Registration)(                   \
        __FILE__, [](int argc, char** argv) { return ::ormel::test::CallFoldedMain(&function, argc, argv); });        \
    static int function(__VA_ARGS__)

#define ORMEL_TEST_ENVIRONMENT(...)                                                                                    \
    static const ::ormel::test::FoldedEnvironmentRegistration ORMEL_TEST_MAIN_JOIN(ormelFoldedEnvironment, __COUNTER__)( \
        __FILE__, []() -> ::testing::Environment* { return __VA_ARGS__; })

#else

#define ORMEL_TEST_MAIN(...) int main(__VA_ARGS__)

#define ORMEL_TEST_ENVIRONMENT_JOIN2(a, b) a##b
#define ORMEL_TEST_ENVIRONMENT_JOIN(a, b) ORMEL_TEST_ENVIRONMENT_JOIN2(a, b)
#define ORMEL_TEST_ENVIRONMENT(...)                                                                                    \
    [[maybe_unused]] static ::testing::Environment* const ORMEL_TEST_ENVIRONMENT_JOIN(ormelTestEnvironment, __COUNTER__) = \
        ::testing::AddGlobalTestEnvironment(__VA_ARGS__)

#endif
