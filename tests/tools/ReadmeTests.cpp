// README.md against what runs: its demo level table names exactly the data builder's levels,
// every command it shows is an executable script that answers --help with a usage naming the
// options the README gives it, every file of the project it names exists, and its picture is
// byte for byte the play-through's golden capture it names (renewing that capture renews the
// picture); and docs/README.md has a line for every note of docs/.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/databuilder/DemoDataLevels.h"

namespace readme_tests
{
// Paths in these tests are joined as kRoot + "/" + a path relative to the project's folder, so
// README.md's own spelling of a path can be appended as it stands.
const std::string kRoot = ORMEL_SOURCE_ROOT;

// Binary mode keeps each byte as stored, which the picture comparison below relies on. An empty
// file succeeds with an empty text; a file that cannot be opened returns false and leaves `text`
// untouched.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Splits at each '\n' and drops it. Empty lines are kept, but a final newline adds none:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Trimmed(const std::string& s)
{
    // Spaces and tabs count as blank. A wholly blank string has to return early, since substr()
    // throws when it starts at npos.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The first cell of each row of the table in the section that starts with `heading`, its
// backticks removed; the header row and the rule below it are skipped.
std::vector<std::string> FirstCells(const std::vector<std::string>& lines, const std::string& heading)
{
    std::vector<std::string> cells;
    bool inSection = false;
    int rows = 0;
    for (const std::string& line : lines)
    {
        // "### " does not start with "## ", so a subsection's heading neither ends nor opens a
        // section, and a table below it still belongs to the section around it.
        if (line.rfind("## ", 0) == 0)
        {
            inSection = line == heading;
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0)
            continue;
        // The header is row 0 and the rule row 1, so cells are taken from row 2 on. The count runs
        // over the whole section, which is therefore expected to hold a single table.
        if (rows++ < 2)
            continue;
        // For "| `Kart` | fast |" the second bar is at 9, so the eight characters from 1 are
        // trimmed to "`Kart`" and the backticks then come off. The size check below keeps a lone
        // backtick from counting as both ends.
        std::string cell = Trimmed(line.substr(1, line.find('|', 1) - 1));
        if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
            cell = cell.substr(1, cell.size() - 2);
        cells.push_back(cell);
    }
    return cells;
}

// The lines of the README's ```sh blocks.
std::vector<std::string> ShellLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> commands;
    bool inBlock = false;
    for (const std::string& line : lines)
    {
        // A fence inside a sh block closes it. A block of another language leaves the flag false
        // at both of its fences, as neither line equals "```sh", so its lines are passed over.
        if (line.rfind("```", 0) == 0)
            inBlock = !inBlock && line == "```sh";
        else if (inBlock && !Trimmed(line).empty())
            commands.push_back(Trimmed(line));
    }
    return commands;
}

// Runs a command line through the shell; its standard output and error, and its exit status.
int RunShell(const std::string& command, std::string& output)
{
    output.clear();
    // With /dev/null as input, a script that reads gets an end of file instead of waiting on the
    // terminal. Standard error is merged into the one pipe, as a script may print its usage to
    // either stream.
    FILE* pipe = popen((command + " </dev/null 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    // The pipe is read to its end before pclose(), which waits for the child: a child still
    // writing could otherwise block on a full pipe or be cut off.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    // -1 lies outside the exit codes 0 to 255, so a shell that did not exit normally cannot be
    // taken for one that returned a status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Readme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes gtest skip the test's body, so the tests can rely on
        // `text` and `lines` being filled.
        ASSERT_TRUE(ReadFile(kRoot + "/README.md", text)) << "cannot read " << kRoot << "/README.md";
        lines = Lines(text);
    }

    std::string text;
    std::vector<std::string> lines;
};

TEST_F(Readme, TheDemoLevelTableNamesEveryLevelOfTheDataBuilderAndNoOther)
{
    // The comparison goes both ways: each name in the table must be a level, and each level must
    // have been seen in the table. A changed heading yields no cells, and every level is then
    // reported missing.
    const std::vector<std::string> named = FirstCells(lines, "## The demo levels");
    std::set<std::string> levels;
    for (const databuilder::DemoLevel& level : databuilder::GetDemoLevels())
        levels.insert(level.name);
    ASSERT_FALSE(levels.empty());

    std::set<std::string> seen;
    for (const std::string& name : named)
    {
        EXPECT_TRUE(levels.count(name)) << "README.md's demo level table names \"" << name
                                        << "\", which tools/databuilder/DemoDataLevels.cpp does not have";
        EXPECT_TRUE(seen.insert(name).second) << "README.md's demo level table names \"" << name << "\" twice";
    }
    for (const std::string& level : levels)
        EXPECT_TRUE(seen.count(level)) << "the data builder's level \"" << level
                                       << "\" is missing from README.md's demo level table";
}

TEST_F(Readme, EveryCommandIsAnExecutableScriptWhoseUsageHasTheOptionsShown)
{
    const std::vector<std::string> commands = ShellLines(lines);
    ASSERT_FALSE(commands.empty()) << "README.md shows no command";
    for (const std::string& command : commands)
    {
        SCOPED_TRACE(command);
        // A command without arguments has no space; find() then gives npos and substr() takes the
        // whole line.
        const std::string script = command.substr(0, command.find(' '));
        // These two checks are fatal because the path is executed next: nothing outside tools/
        // gets run, and the remaining commands are left alone.
        ASSERT_EQ(script.rfind("tools/", 0), 0u) << "a README command that is not one of tools/' scripts";
        const std::string path = kRoot + "/" + script;
        ASSERT_EQ(access(path.c_str(), X_OK), 0) << path << " is not an executable file";

        std::string usage;
        // The single quotes hold a source folder with spaces together as one word. The README's
        // own arguments are not passed; the script gets --help alone.
        EXPECT_EQ(RunShell("'" + path + "' --help", usage), 0) << usage;
        // The usage must come first and spell the script as the README does. As both streams are
        // merged, a warning printed ahead of it fails here too.
        EXPECT_EQ(usage.rfind("usage: " + script, 0), 0u) << script << " --help answered: " << usage;
        // Each option the README gives the script is one its usage names.
        std::istringstream words(command.substr(script.size()));
        for (std::string word; words >> word;)
        {
            // The dash is looked for anywhere in the word, which steps over an opening bracket: in
            // "[--fast]" it is at 1 and the "]" at 7, so the six characters "--fast" are checked.
            // A word starting with '<' is a placeholder, even with a dash in it.
            const size_t start = word.find('-');
            if (start == std::string::npos || word[0] == '<')
                continue;
            const std::string option = word.substr(start, word.find_first_of("]|", start) - start);
            EXPECT_NE(usage.find(option), std::string::npos)
                << "README.md gives " << script << " the option " << option << ", which its usage does not name";
        }
    }
}

TEST_F(Readme, EveryFileOfTheProjectItNamesExists)
{
    // The path must follow a space, a backtick, an opening parenthesis or the start, so a folder
    // name in the middle of a longer path or web address does not match.
    const std::regex named(R"((?:^|[\s`(])((?:docs|tools|tests|\.ci)/[A-Za-z0-9_./-]+))");
    int checked = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
    {
        std::string path = (*it)[1].str();
        // The pattern allows dots, so a sentence ending in "docs/README.md." brings its full stop
        // along.
        while (!path.empty() && (path.back() == '.' || path.back() == ','))
            path.pop_back();
        // Measured from the full match, not from the shortened path, as it has to index the
        // character that follows in `text`.
        const size_t after = (*it).position(1) + (*it)[1].length();
        if (after < text.size() && text[after] == '<')
            continue; // a pattern such as tests/data/play/<Language>/
        ++checked;
        EXPECT_TRUE(std::filesystem::exists(kRoot + "/" + path)) << "README.md names " << path << ", which does not exist";
    }
    // Without this the test would pass on a README in which the pattern finds nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(Readme, ThePictureIsTheGoldenCaptureItNames)
{
    const std::regex image(R"(!\[[^\]]*\]\(([^)]+)\))");
    const std::regex golden(R"(tests/data/play/[A-Za-z0-9_./-]+\.png)");
    std::smatch imageMatch, goldenMatch;
    ASSERT_TRUE(std::regex_search(text, imageMatch, image)) << "README.md shows no picture";
    const std::string picture = imageMatch[1].str();
    // The caption below the picture names the capture it is a copy of.
    const std::string after = imageMatch.suffix().str();
    // The caption reaches to the next "## " heading, or to the end of the text when there is none.
    // It is a named string because goldenMatch keeps iterators into it.
    const std::string caption = after.substr(0, after.find("\n## "));
    ASSERT_TRUE(std::regex_search(caption, goldenMatch, golden))
        << "the caption of README.md's picture names no golden capture of tests/data/play";
    const std::string capture = goldenMatch[0].str();

    std::string pictureBytes, captureBytes;
    ASSERT_TRUE(ReadFile(kRoot + "/" + picture, pictureBytes)) << "cannot read " << picture;
    ASSERT_TRUE(ReadFile(kRoot + "/" + capture, captureBytes)) << "cannot read " << capture;
    // EXPECT_TRUE on the comparison keeps a mismatch from printing both pictures' bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(pictureBytes == captureBytes)
        << picture << " differs from its golden capture " << capture << ": copy the capture over " << picture
        << " when it is renewed";
}
} // namespace readme_tests

namespace readme_tests
{
TEST(DocsIndex, NamesEveryNoteOfDocsAndNoOther)
{
    std::string index;
    ASSERT_TRUE(ReadFile(kRoot + "/docs/README.md", index)) << "cannot read docs/README.md";
    std::set<std::string> linked;
    // The name class has no slash and no '#': "](Fonts.md)" counts as a note's line, while a link
    // into another folder or to a heading within a note does not.
    const std::regex link(R"(\]\(([A-Za-z0-9_.-]+\.md)\))");
    for (std::sregex_iterator it(index.begin(), index.end(), link), end; it != end; ++it)
        linked.insert((*it)[1].str());
    std::set<std::string> notes;
    // The iterator does not descend into subfolders, so notes are the .md files directly in docs/,
    // the index itself left out.
    for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/docs"))
        if (entry.path().extension() == ".md" && entry.path().filename() != "README.md")
            notes.insert(entry.path().filename().string());
    ASSERT_FALSE(notes.empty());
    for (const std::string& note : notes)
        EXPECT_TRUE(linked.count(note)) << "docs/" << note << " has no line in docs/README.md";
    // As README.md is not among the notes, an index that links to itself is reported here as well.
    for (const std::string& name : linked)
        EXPECT_TRUE(notes.count(name)) << "docs/README.md names " << name << ", which is not a note in docs/";
}
} // namespace readme_tests
