#pragma once
// BV_ASSERT(condition): checks what can only be wrong by a fault in our own code or data
// (a scene wired wrong, an index out of its list). On in debug and sanitizer builds, where
// a failure prints the condition with its file and line and aborts; off in release builds.
// Where a release build must go on past the fault, handle the case after the assert, as
// Box2D does: assert, then return.
#include <cstdio>
#include <cstdlib>

#if defined(BV_ASSERTS) || !defined(NDEBUG)
#define BV_ASSERT(condition) ((condition) ? void(0) : ::BvAssertFailed(#condition, __FILE__, __LINE__))
[[noreturn]] inline void BvAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}
#else
#define BV_ASSERT(condition) ((void)0)
#endif
