#include "net/core/MessageFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QZ_WIDE_CHECKSUM 1
#endif

namespace qz {

namespace {

#if defined(QZ_WIDE_CHECKSUM)
// Both ends sum every frame's text, so on a large message the sum is most of
// what framing adds to the send itself; where the processor has 32-byte
// registers it sums twice as many bytes a step.
__attribute__((target("avx2"))) std::uint64_t wideBlocksSum(const char* bytes, std::size_t blocks) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i sums = zero;
  for (std::size_t b = 0; b < blocks; ++b) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * b));
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(block, zero));
  }
  std::uint64_t quarters[4];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(quarters), sums);
  return quarters[0] + quarters[1] + quarters[2] + quarters[3];
}

bool hasWideRegisters() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

} // namespace

std::int32_t messageChecksum(std::string_view text) {
  // Taking 100000 off whenever the sum passes 99999 leaves the sum modulo
  // 100000, so the codes are summed first.
  std::uint64_t sum = 0;
  std::size_t i = 0;
#if defined(QZ_WIDE_CHECKSUM)
  if (hasWideRegisters()) {
    sum = wideBlocksSum(text.data(), text.size() / 32);
    i = text.size() / 32 * 32;
  }
#endif
#if defined(__SSE2__)
  // Sixteen at a time: the processor sums each half's eight bytes in one step.
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero;
  for (; text.size() - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
  }
  std::uint64_t halves[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), sums);
  sum += halves[0] + halves[1];
#else
  // Sixteen at a time: each 64-bit word adds its bytes pairwise into four
  // 16-bit lanes, two words into two sets of lanes, which 64 rounds cannot
  // overflow (64 x 2 x 255 < 65536).
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
  const auto lanesSum = [](std::uint64_t lanes) {
    return (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
  };
  while (text.size() - i >= 16) {
    const std::size_t rounds = std::min<std::size_t>((text.size() - i) / 16, 64);
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    for (std::size_t r = 0; r < rounds; ++r, i += 16) {
      std::uint64_t words[2];
      std::memcpy(words, text.data() + i, sizeof words);
      first += (words[0] & kEvenBytes) + ((words[0] >> 8) & kEvenBytes);
      second += (words[1] & kEvenBytes) + ((words[1] >> 8) & kEvenBytes);
    }
    sum += lanesSum(first) + lanesSum(second);
  }
#endif
  for (; i < text.size(); ++i)
    sum += static_cast<unsigned char>(text[i]);
  return std::int32_t(sum % 100000);
}

std::string fiveDigits(std::int32_t value) {
  if (value >= 0 && value <= 99999) {
    std::string digits(5, '0');
    for (std::size_t place = 5; place-- > 0 && value > 0; value /= 10)
      digits[place] = char('0' + value % 10);
    return digits;
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", value);
  return digits;
}

std::string messageFrameFields(std::string_view text) {
  return fiveDigits(std::int32_t(text.size())) + fiveDigits(messageChecksum(text));
}

std::string messageFrame(std::string_view text) {
  std::string frame = messageFrameFields(text);
  frame.append(text);
  return frame;
}

std::int32_t frameTextLength(std::string_view lengthField) {
  std::int32_t length = 0;
  for (const char c : lengthField) {
    if (c < '0' || c > '9')
      break;
    length = length * 10 + (c - '0');
  }
  return length;
}

namespace {

std::int64_t checksumFieldValue(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ')
    ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+'))
    negative = field[i++] == '-';
  std::int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

} // namespace

bool checksumAccepts(std::string_view checksumField, std::string_view text) {
  return checksumField == kUncheckedChecksum ||
         checksumFieldValue(checksumField) == messageChecksum(text);
}

} // namespace qz
