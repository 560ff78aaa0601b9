/*
 * Forces template instantiation by naming each wanted combination of types in ordinary calls. Uses
 * supplies concrete values to the helper templates UseVector, Compare and Order, then exercises
 * strings, sets, maps, matchers and message streaming directly. Only the types and overloads
 * chosen matter, not the results: several expectations contradict each other and would fail if
 * executed. To cover another type, add a call in Uses.
 */
#pragma once
// Part of the tests' precompiled header (cmake/Ormel.cmake): what most test batches instantiate
// of the standard library and of GoogleTest for plain types (the vectors of numbers, bytes and
// strings, the string's own members, the comparisons and printers of EXPECT_EQ and its kin).
// Instantiated here, in a function that nothing calls, their code is generated once into the
// header's object under clang (-fpch-codegen with -fpch-instantiate-templates) instead of again
// in every test batch that uses them. Only standard and GoogleTest types belong here: an engine
// header would make every test program compile again when it changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ormel_test_header_uses
{
template <typename T>
void UseVector(std::vector<T>& v, const T& value, const T* first, const T* last)
{
    std::vector<T> copy(v);
    std::vector<T> ranged(first, last);
    std::vector<T> listed{value, value};
    std::vector<T> sized(4);
    v.push_back(value);
    // A temporary selects the rvalue overload of push_back; the line above selects the const
    // reference one.
    v.push_back(T(value));
    v.emplace_back(value);
    v.insert(v.end(), first, last);
    v.insert(v.end(), copy.begin(), copy.end());
    v.insert(v.begin(), value);
    v.assign(first, last);
    v.resize(v.size() + 1);
    v.reserve(16);
    copy = v;
    // Move assignment, instantiated apart from the copy assignment on the line before.
    ranged = std::move(copy);
    v.erase(v.begin());
    EXPECT_EQ(v, ranged);
    EXPECT_NE(v, listed);
    EXPECT_THAT(v, ::testing::ElementsAreArray(sized));
    (void)::testing::PrintToString(v);
    v.clear();
}

// Needs only equality and printing, so it also takes pairs that have no ordering, such as a
// pointer and nullptr. EXPECT_EQ and EXPECT_NE on the same pair cannot both hold for ordinary
// values. The ASSERT macros return from the enclosing function on failure, which is why these
// helpers return void.
template <typename A, typename B>
void Compare(const A& a, const B& b)
{
    EXPECT_EQ(a, b);
    EXPECT_NE(a, b);
    ASSERT_EQ(a, b);
    (void)::testing::PrintToString(a);
    (void)::testing::PrintToString(b);
}

// Adds the four relational comparisons to those of Compare, so both types must support ordering
// against each other.
template <typename A, typename B>
void Order(const A& a, const B& b)
{
    Compare(a, b);
    EXPECT_LT(a, b);
    EXPECT_LE(a, b);
    EXPECT_GT(a, b);
    EXPECT_GE(a, b);
    ASSERT_LT(a, b);
    ASSERT_LE(a, b);
    ASSERT_GT(a, b);
    ASSERT_GE(a, b);
}

// Inline, so that the header may be included in several translation units without clashing
// definitions.
inline void Uses()
{
    const int numbers[] = {1, 2};
    std::vector<int> ints;
    UseVector(ints, 1, numbers, numbers + 2);
    const unsigned char bytes[] = {1, 2};
    std::vector<unsigned char> byteVector;
    // Passes bytes[0] rather than a literal 1, which would deduce int for T and conflict with the
    // unsigned char vector.
    UseVector(byteVector, bytes[0], bytes, bytes + 2);
    // The count and value form of insert, distinct from the iterator forms in UseVector.
    byteVector.insert(byteVector.end(), 3, bytes[0]);
    std::string text = "a";
    // String iterators make this another instantiation of the range insert, converting each char
    // to unsigned char.
    byteVector.insert(byteVector.end(), text.begin(), text.end());
    byteVector.assign(3, bytes[1]);
    const float floats[] = {1.0f, 2.0f};
    std::vector<float> floatVector;
    UseVector(floatVector, 1.0f, floats, floats + 2);
    const unsigned int units[] = {1u, 2u};
    std::vector<unsigned int> unitVector;
    UseVector(unitVector, 1u, units, units + 2);
    const std::string strings[] = {"a", "b"};
    std::vector<std::string> stringVector;
    UseVector(stringVector, strings[0], strings, strings + 2);
    // emplace_back is instantiated for the literal's array type, while push_back below first
    // converts its literal to a temporary string.
    stringVector.emplace_back("c");
    stringVector.push_back("d");

    text += "b";
    text += 'c';
    text += text;
    // This and the next two lines pick different operator+ overloads: a temporary with a string, a
    // string with a literal, and two strings.
    text = std::string("d") + text;
    text = text + "e";
    text = text + text;
    text.append("f", 1);
    text.append(3, 'g');
    text.insert(0, "h");
    text.replace(0, 1, "i");
    text.erase(0, 1);
    text.assign("j");
    // By now text is "j", so copied is "j" too, and moved ends up as "j" after the two moves. The
    // later substr(1) calls therefore start exactly at the end, which is allowed and yields an
    // empty result.
    std::string copied(text, 0, 1);
    std::string moved(std::move(copied));
    moved = std::move(text);
    (void)moved.find("k");
    (void)moved.rfind("l");
    (void)moved.find_first_of("m");
    (void)moved.find_last_of('n');
    (void)moved.substr(1);
    (void)moved.compare("o");
    (void)moved.starts_with("p");
    (void)moved.ends_with("q");
    (void)std::to_string(1);
    (void)std::to_string(1u);
    (void)std::to_string(std::size_t{1});
    // Views the buffer of moved, so moved must not change while view is in use.
    const std::string_view view = moved;
    (void)view.substr(1);
    (void)view.compare("r");
    (void)view.find("s");
    std::set<std::string> names{"t"};
    names.insert("u");
    (void)names.count("v");
    std::map<std::string, int> counts;
    // operator[] inserts a zero for the absent key, which the increment makes 1.
    ++counts["w"];
    (void)counts.find("x");

    Order(1, 2);
    Order(1u, 2u);
    Order(std::size_t{1}, std::size_t{2});
    // Mixed pairs get their own instantiations, because the comparison templates are keyed on both
    // operand types.
    Order(std::size_t{1}, 2u);
    Order(std::size_t{1}, 2);
    Order(1.0f, 2.0f);
    Order(1.0, 2.0);
    Order(1, std::size_t{2});
    Order(std::int64_t{1}, std::int64_t{2});
    Order(std::uint64_t{1}, std::uint64_t{2});
    Order(std::uint8_t{1}, 2);
    Order(std::uint16_t{1}, 2);
    Order(std::uint32_t{1}, 2);
    Compare(true, false);
    Compare(std::string("y"), std::string("z"));
    Compare(std::string("y"), "z");
    // Literals are deduced as arrays, so "" is char[1] and "z" above is char[2]: two separate
    // instantiations.
    Compare(std::string("y"), "");
    // Uses Compare because a pointer cannot be ordered against nullptr.
    Compare(moved.c_str(), nullptr);
    Compare(static_cast<const void*>(nullptr), nullptr);
    Compare(ints, ints);
    Compare(byteVector, byteVector);
    Compare(stringVector, stringVector);
    Compare(floatVector, floatVector);
    EXPECT_FLOAT_EQ(1.0f, 2.0f);
    EXPECT_DOUBLE_EQ(1.0, 2.0);
    EXPECT_NEAR(1.0, 2.0, 0.5);
    EXPECT_NEAR(1.0f, 2.0f, 0.5f);
    EXPECT_STREQ("a", "b");
    EXPECT_STRNE("a", "b");
    EXPECT_TRUE(moved.empty()) << moved << "a" << 1 << 1u << std::size_t{1} << 1.0f << 1.0;
    EXPECT_FALSE(moved.empty()) << moved.c_str() << view;
    EXPECT_THAT(moved, ::testing::HasSubstr("a"));
    EXPECT_THAT(moved, ::testing::StartsWith("a"));
    EXPECT_THAT(ints, ::testing::ElementsAre(1, 2));
    EXPECT_THAT(stringVector, ::testing::ElementsAre("a", "b"));
    EXPECT_THAT(stringVector, ::testing::Contains("a"));
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    // AssertionResult has its own streaming template, separate from that of Message below, so both
    // are fed strings, literals and numbers.
    result << moved << "a" << moved.c_str() << 1 << std::size_t{1};
    ::testing::Message message;
    message << 1 << 1u << std::size_t{1} << 1.0f << 1.0 << moved << "a" << moved.c_str();
}
} // namespace ormel_test_header_uses
