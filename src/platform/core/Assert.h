#pragma once
// BV_ASSERT(condition): checks what can only be wrong by a fault in our own code or data
// (a scene wired wrong, an index out of its list). On in debug and sanitizer builds, where
// a failure prints the condition with its file and line and aborts; off in release builds.
// Where a release build must go on past the fault, handle the case after the assert, as
// Box2D does: assert, then return.
// BV_EXPECT(pointer): the same for a pointer the scene guarantees; it asserts the pointer is
// set and gives it back, so the guard after it reads `if (auto* p = BV_EXPECT(Find())) ...`.
#include <cstdio>
#include <cstdlib>

#if defined(BV_ASSERTS) || !defined(NDEBUG)
#define BV_ASSERT(condition) ((condition) ? void(0) : ::BvAssertFailed(#condition, __FILE__, __LINE__))
#define BV_EXPECT(pointer) ::BvExpect((pointer), #pointer, __FILE__, __LINE__)
[[noreturn]] inline void BvAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}
template <class T>
T* BvExpect(T* pointer, const char* text, const char* file, int line) {
    if (!pointer) BvAssertFailed(text, file, line);
    return pointer;
}
#else
#define BV_ASSERT(condition) ((void)0)
#define BV_EXPECT(pointer) (pointer)
#endif
