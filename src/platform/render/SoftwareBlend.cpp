#include "platform/render/SoftwareBlend.h"

#include <cstring>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

// Four pixels, one in each lane; the compiler's vector extension, which GCC and Clang both
// lower to the target's SIMD instructions.
typedef uint32_t u32x4 __attribute__((vector_size(16)));
typedef int32_t i32x4 __attribute__((vector_size(16)));

bool AllZero(u32x4 v) {
#ifdef __wasm_simd128__
    v128_t w;
    std::memcpy(&w, &v, sizeof w);
    return !wasm_v128_any_true(w);
#else
    return (v[0] | v[1] | v[2] | v[3]) == 0;
#endif
}

// v / 255 rounded down, as SDL's division gives it, exact for v up to 255 * 255.
u32x4 Div255(u32x4 v) { return (v + 1 + (v >> 8)) >> 8; }

// The blend of four source pixels p (0xRRGGBBAA) onto four frame pixels q (0x00BBGGRR),
// tinted by k when `tinted`: SDL's per-pixel alpha blit, d + (s - d) * a / 255 rounded toward
// 0, or its tinting blit, each channel times alpha plus what was there times the rest, each
// rounded down. Both give the frame's pixel where alpha is 0 and the source's where it is 255.
// False when every alpha is 0 (nothing to write).
bool Blend4(u32x4 p, u32x4& q, bool tinted, u32x4 ka, u32x4 kr, u32x4 kg, u32x4 kb) {
    u32x4 a = p & 0xFFu;
    u32x4 s[3] = {p >> 24, (p >> 16) & 0xFFu, (p >> 8) & 0xFFu};  // r, g, b
    if (tinted) {
        a = Div255(a * ka);
        s[0] = Div255(s[0] * kr), s[1] = Div255(s[1] * kg), s[2] = Div255(s[2] * kb);
    }
    if (AllZero(a)) return false;
    if (AllZero(a ^ 0xFFu)) {  // opaque: the source itself
        q = 0xFF000000u | s[2] << 16 | s[1] << 8 | s[0];
        return true;
    }
    const u32x4 d[3] = {q & 0xFFu, (q >> 8) & 0xFFu, (q >> 16) & 0xFFu};
    u32x4 out[3];
    if (tinted) {
        const u32x4 ia = 255 - a;
        for (int c = 0; c < 3; ++c) out[c] = Div255(s[c] * a) + Div255(d[c] * ia);
    } else {
        for (int c = 0; c < 3; ++c) {
            const i32x4 t = (i32x4)(s[c] - d[c]) * (i32x4)a;
            const i32x4 neg = t >> 31;                                // -1 where negative
            const i32x4 m = (i32x4)Div255((u32x4)((t ^ neg) - neg));  // |t| / 255
            out[c] = (u32x4)((i32x4)d[c] + ((m ^ neg) - neg));
        }
    }
    q = 0xFF000000u | out[2] << 16 | out[1] << 8 | out[0];
    return true;
}

}  // namespace

void BlendOnto(SDL_Surface* frame, SDL_Rect clip, const uint8_t* src, int pitch, int x, int y, int w, int h,
               SDL_Color k) {
    SDL_Rect all{0, 0, frame->w, frame->h}, to{x, y, w, h}, in;
    if (!SDL_IntersectRect(&clip, &all, &clip) || !SDL_IntersectRect(&to, &clip, &in)) return;
    src += (in.y - y) * pitch + (in.x - x) * 4;
    auto* row = static_cast<uint8_t*>(frame->pixels) + in.y * frame->pitch + in.x * 4;
    const bool tinted = k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255;
    const u32x4 ka = u32x4{} + k.a, kr = u32x4{} + k.r, kg = u32x4{} + k.g, kb = u32x4{} + k.b;
    const int whole = in.w & ~3;
    for (int j = 0; j < in.h; ++j, src += pitch, row += frame->pitch) {
        u32x4 p, q;
        for (int i = 0; i < whole; i += 4) {
            std::memcpy(&p, src + i * 4, 16);
            std::memcpy(&q, row + i * 4, 16);
            if (Blend4(p, q, tinted, ka, kr, kg, kb)) std::memcpy(row + i * 4, &q, 16);
        }
        if (whole == in.w) continue;
        const size_t n = size_t(in.w - whole) * 4;  // the last one to three
        p = u32x4{}, q = u32x4{};
        std::memcpy(&p, src + whole * 4, n);
        std::memcpy(&q, row + whole * 4, n);
        if (Blend4(p, q, tinted, ka, kr, kg, kb)) std::memcpy(row + whole * 4, &q, n);
    }
}

void MakeOpaque(SDL_Surface* frame, SDL_Rect part) {
    SDL_Rect all{0, 0, frame->w, frame->h}, in;
    if (!SDL_IntersectRect(&part, &all, &in)) return;
    auto* row = static_cast<uint8_t*>(frame->pixels) + in.y * frame->pitch + in.x * 4;
    for (int j = 0; j < in.h; ++j, row += frame->pitch) {
        auto* px = reinterpret_cast<uint32_t*>(row);
        for (int i = 0; i < in.w; ++i) px[i] |= 0xFF000000u;
    }
}
