#pragma once
// Counts every call to the global operator new in a program that adds
// support/OperatorNewCounter.cpp to its sources (the file replaces operator new and
// delete over malloc and free), so that a test can show a code path allocates nothing,
// whatever container or library it might reach for.

#include <cstdint>

int64_t OperatorNewCount();
