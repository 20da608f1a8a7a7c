#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// 64-bit FNV-1a: a cheap, stable hash of bytes (journal checksums, frame comparisons).
constexpr uint64_t kFnv1aStart = 1469598103934665603ull;

inline uint64_t Fnv1a(const void* data, size_t n, uint64_t h = kFnv1aStart) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

inline uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnv1aStart) { return Fnv1a(bytes.data(), bytes.size(), h); }
