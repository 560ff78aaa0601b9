#include <gtest/gtest.h>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"

using namespace brevix;

TEST(ObjectModel, StringLayout) {
    String* s = NewStringUtf8("abc");
    EXPECT_EQ(s->length, 3);
    EXPECT_EQ(reinterpret_cast<char*>(s->chars) - reinterpret_cast<char*>(s), 20);
    EXPECT_EQ(ToUtf8(s), "abc");
}
