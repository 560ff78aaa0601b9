// The main of a folded test executable: the test programs of an area compiled into one. It runs
// as one of them, named by --ormel_program=<name> (or, for a process the program starts again
// itself, by ORMEL_TEST_PROGRAM in its environment): only the test cases defined in that
// program's source files are selected, narrowed further by any --gtest_filter given, and that
// program's own main is called, as its executable of its own would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/FoldedTestTable.h"
#include "support/TestMain.h"

namespace ormel::test
{
namespace
{
// What the source files of the executable registered from their static initialisers, in order:
// each entry a file and what it gives.
template <class What>
struct FoldedRegistration
{
    const char* file;
    What what;
};

template <class What>
std::vector<FoldedRegistration<What>>& FoldedRegistrations()
{
    static std::vector<FoldedRegistration<What>> registered;
    return registered;
}

// A file as the compiler names it (absolute, or below the source tree, "./" first) is the source
// of the table when it is that path or ends with "/" and that path.
bool IsSource(std::string_view file, std::string_view source)
{
    if (file.size() < source.size() || file.substr(file.size() - source.size()) != source)
        return false;
    return file.size() == source.size() || file[file.size() - source.size() - 1] == '/';
}

bool IsProgramSource(const FoldedProgram& program, const char* file)
{
    if (file == nullptr)
        return false;
    for (const char* const* source = program.sources; *source != nullptr; ++source)
        if (IsSource(file, *source))
            return true;
    return false;
}

// GoogleTest's pattern match: '*' any run of characters, '?' any one.
bool MatchesPattern(const char* pattern, const char* patternEnd, const char* name)
{
    const char* restartPattern = nullptr;
    const char* restartName = nullptr;
    while (*name != '\0' || pattern != patternEnd)
    {
        if (pattern != patternEnd && *pattern == '*')
        {
            restartPattern = ++pattern;
            restartName = name;
            continue;
        }
        if (*name != '\0' && pattern != patternEnd && (*pattern == '?' || *pattern == *name))
        {
            ++pattern;
            ++name;
            continue;
        }
        if (restartPattern == nullptr || *restartName == '\0')
            return false;
        pattern = restartPattern;
        name = ++restartName;
    }
    return true;
}

// Whether any of the ':'-separated patterns of [begin, end) matches.
bool MatchesAny(const char* begin, const char* end, const char* name)
{
    while (begin < end)
    {
        const char* next = static_cast<const char*>(std::memchr(begin, ':', static_cast<size_t>(end - begin)));
        if (next == nullptr)
            next = end;
        if (MatchesPattern(begin, next, name))
            return true;
        begin = next + 1;
    }
    return false;
}

// GoogleTest's filter: positive patterns, then '-' and negative ones; no positive pattern is "*".
bool MatchesFilter(const std::string& filter, const std::string& name)
{
    const char* begin = filter.c_str();
    const char* end = begin + filter.size();
    const char* dash = static_cast<const char*>(std::memchr(begin, '-', filter.size()));
    const char* positiveEnd = dash != nullptr ? dash : end;
    const bool positive = positiveEnd == begin ? true : MatchesAny(begin, positiveEnd, name.c_str());
    return positive && (dash == nullptr || !MatchesAny(dash + 1, end, name.c_str()));
}

const FoldedProgram* FindProgram(std::string_view name)
{
    for (const FoldedProgram* program = kFoldedPrograms; program->name != nullptr; ++program)
        if (name == program->name)
            return program;
    return nullptr;
}

void PrintPrograms(const char* executable)
{
    std::fprintf(stderr, "%s: run as one of its test programs with --ormel_program=<name>:\n", executable);
    for (const FoldedProgram* program = kFoldedPrograms; program->name != nullptr; ++program)
        std::fprintf(stderr, "  %s\n", program->name);
}

// The program's own test cases, of those the caller's filter selects, as a filter of full names.
std::string ProgramFilter(const FoldedProgram& program, const std::string& callerFilter)
{
    std::string filter;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int suiteIndex = 0; suiteIndex < unit.total_test_suite_count(); ++suiteIndex)
    {
        const testing::TestSuite& suite = *unit.GetTestSuite(suiteIndex);
        for (int testIndex = 0; testIndex < suite.total_test_count(); ++testIndex)
        {
            const testing::TestInfo& test = *suite.GetTestInfo(testIndex);
            const std::string name = std::string(test.test_suite_name()) + "." + test.name();
            if (!IsProgramSource(program, test.file()) || !MatchesFilter(callerFilter, name))
                continue;
            if (!filter.empty())
                filter += ':';
            filter += name;
        }
    }
    // No test case at all: a filter that matches none.
    return filter.empty() ? std::string("-*") : filter;
}
} // namespace

FoldedMainRegistration::FoldedMainRegistration(const char* file, FoldedMain main)
{
    FoldedRegistrations<FoldedMain>().push_back({file, main});
}

FoldedEnvironmentRegistration::FoldedEnvironmentRegistration(const char* file, FoldedEnvironment make)
{
    FoldedRegistrations<FoldedEnvironment>().push_back({file, make});
}
} // namespace ormel::test

int main(int argc, char** argv)
{
    using namespace ormel::test;
    static constexpr std::string_view kOption = "--ormel_program=";
    std::string name;
    for (int index = 1; index < argc; ++index)
        if (std::string_view(argv[index]).substr(0, kOption.size()) == kOption)
            name = argv[index] + kOption.size();
    if (name.empty())
        if (const char* fromEnvironment = std::getenv("ORMEL_TEST_PROGRAM"))
            name = fromEnvironment;
    const FoldedProgram* program = FindProgram(name);
    if (program == nullptr)
    {
        if (!name.empty())
            std::fprintf(stderr, "%s: no test program \"%s\" in this executable\n", argv[0], name.c_str());
        PrintPrograms(argv[0]);
        return 2;
    }

    FoldedMain programMain = nullptr;
    for (const FoldedRegistration<FoldedMain>& registered : FoldedRegistrations<FoldedMain>())
    {
        if (!IsProgramSource(*program, registered.file))
            continue;
        if (programMain != nullptr)
        {
            std::fprintf(stderr, "%s: test program \"%s\" has two main functions\n", argv[0], program->name);
            return 2;
        }
        programMain = registered.what;
    }

    // A process the program starts again from its own executable (a death test's, a test's run
    // of itself) runs as the same program.
    setenv("ORMEL_TEST_PROGRAM", program->name, 1);
    // GoogleTest reads its options here, once: the program's main finds it initialised and its
    // arguments without them. The option naming the program stays in the arguments GoogleTest
    // keeps for a death test's process.
    testing::InitGoogleMock(&argc, argv);
    int kept = 1;
    for (int index = 1; index < argc; ++index)
        if (std::string_view(argv[index]).substr(0, kOption.size()) != kOption)
            argv[kept++] = argv[index];
    argv[kept] = nullptr;
    argc = kept;

    GTEST_FLAG_SET(filter, ProgramFilter(*program, GTEST_FLAG_GET(filter)));
    // The program's own environments, in the order its static initialisers registered them;
    // GoogleTest owns them from here.
    for (const FoldedRegistration<FoldedEnvironment>& registered : FoldedRegistrations<FoldedEnvironment>())
        if (IsProgramSource(*program, registered.file))
            testing::AddGlobalTestEnvironment(registered.what());
    // A program without a main of its own links GoogleTest's, which runs every test case.
    return programMain != nullptr ? programMain(argc, argv) : RUN_ALL_TESTS();
}
