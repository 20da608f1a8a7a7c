#pragma once
// The table behind Tr: one entry a key, in the order of Str, its texts in the order of Lang.
#include <cstddef>

#include "store/Strings.h"

struct StringEntry {
    Str key;
    const char* text[size_t(Lang::Count)];
};

extern const StringEntry kStringTable[size_t(Str::Count)];
