#pragma once
// Which sanitizers the unit is compiled with, as 0 or 1. GCC defines __SANITIZE_ADDRESS__ and
// __SANITIZE_THREAD__; clang answers through __has_feature instead.

#if defined(__SANITIZE_ADDRESS__)
#define ORMEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORMEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORMEL_ADDRESS_SANITIZER
#define ORMEL_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define ORMEL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORMEL_THREAD_SANITIZER 1
#endif
#endif
#ifndef ORMEL_THREAD_SANITIZER
#define ORMEL_THREAD_SANITIZER 0
#endif
