#include "platform/core/put_modes_wide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VORN_AVX2 1
#endif

namespace {

#if defined(__SSE2__)
// Two pixels' bytes as 16-bit lanes: (d * (256 - a) + s * a) / 256 never exceeds 65280, so
// 16-bit multiplies give the same bytes as blendAlpha.
__m128i blendAlphaLanes(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, a)), 8);
}
#endif

#if defined(VORN_AVX2)
// blendAlpha on eight pixels, for processors that have AVX2. Each pixel is two 16-bit lanes,
// blue with red and green with alpha, each byte moved to the low half of its lane. A lane
// computes 256 * d + a * (s - d): the product alone may not fit 16 bits, but the sum is
// d * (256 - a) + s * a, at most 65280, so the lanes' wrapping arithmetic gives it exactly
// and its high byte is the result. Byte shuffles, not shifts, move the bytes, since the
// processors that split 256-bit work in two run shifts on one unit and shuffles on two.
__attribute__((target("avx2"))) std::size_t alphaRowAvx2(Colour* d, const Colour* s,
                                                         std::size_t count) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i highBytes = _mm256_set1_epi16(std::int16_t(0xFF00));
    const __m256i alphaBytes = _mm256_set1_epi32(std::int32_t(0xFF000000));
    // Into the low bytes of both lanes: the pixel's alpha; its green and alpha. Into the high
    // bytes: its blue and red. -1 gives a zero byte.
    const __m256i alphaTwice =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i highDown =
        _mm256_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1, 1, -1, 3, -1, 5,
                         -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1);
    const __m256i lowUp =
        _mm256_setr_epi8(-1, 0, -1, 2, -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14, -1, 0, -1, 2,
                         -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sp, alphaBytes)) continue; // alpha 0 everywhere
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i a = _mm256_shuffle_epi8(sp, alphaTwice);
        const __m256i blueRed =
            _mm256_add_epi16(_mm256_shuffle_epi8(dp, lowUp),
                             _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(sp, lowBytes),
                                                                 _mm256_and_si256(dp, lowBytes)),
                                                a));
        const __m256i greenAlpha =
            _mm256_add_epi16(_mm256_and_si256(dp, highBytes),
                             _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(sp, highDown),
                                                                 _mm256_shuffle_epi8(dp, highDown)),
                                                a));
        const __m256i out = _mm256_or_si256(_mm256_shuffle_epi8(blueRed, highDown),
                                            _mm256_and_si256(greenAlpha, highBytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    return i;
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

std::size_t alphaRowWide(Colour* d, const Colour* s, std::size_t count) {
    std::size_t i = 0;
#if defined(VORN_AVX2)
    if (HasAvx2) i = alphaRowAvx2(d, s, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xFFFF) continue;
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i low =
            blendAlphaLanes(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i high =
            blendAlphaLanes(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
#endif
    return i;
}

std::size_t addRowWide(Colour* d, const Colour* s, std::size_t count, std::int64_t factor) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (factor >= 0 && factor <= 256) { // s * factor fits 16 bits
        const __m128i zero = _mm_setzero_si128();
        const __m128i f = _mm_set1_epi16(std::int16_t(factor));
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        const __m128i mask = _mm_set1_epi32(std::int32_t(MaskColour & 0xFFFFFF));
        for (; i + 4 <= count; i += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), f), 8);
            const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), f), 8);
            const __m128i sum = _mm_adds_epu8(dp, _mm_packus_epi16(low, high));
            const __m128i skip = _mm_cmpeq_epi32(_mm_and_si128(sp, rgb), mask);
            const __m128i out = _mm_or_si128(_mm_and_si128(skip, dp), _mm_andnot_si128(skip, sum));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
#endif
    return i;
}
