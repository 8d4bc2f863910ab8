// How wide the fast ways read, chosen here and nowhere else: SSE2 on
// x86-64 (every such processor has it), the byte loops elsewhere and with
// CHECKERS_PORTABLE (which tests them), and none at all with
// CHECKERS_RULES_ONLY, where every checker reads by its byte rules alone.
// One step is wider: a run of blanks a megabyte long (a flood a judge can
// time) goes on with AVX2 where the processor has it.
#pragma once

#if defined(__x86_64__) && !defined(CHECKERS_PORTABLE) && !defined(CHECKERS_RULES_ONLY)
#define FAST_SSE2 1
#endif

// A fast way's step, with all it calls inlined into it.
#define FAST_STEP __attribute__((flatten))

namespace fast {

// `rules` is no fast way at all: the checkers read by their byte rules.
enum class Width { rules, bytes, sse2 };

#if defined(CHECKERS_RULES_ONLY)
constexpr Width built = Width::rules;
#elif defined(FAST_SSE2)
constexpr Width built = Width::sse2;
#else
constexpr Width built = Width::bytes;
#endif

#ifdef CHECKERS_RULES_ONLY
inline Width width() { return Width::rules; }
inline void limit_width(Width) {}
#else
// The width the fast ways read at: `built`, or narrower as a test asked.
Width width();
// No wider than `most` from now on: for the tests, which run every width.
void limit_width(Width most);
#endif

// Whether any fast way may be asked.
inline bool on() { return width() != Width::rules; }

// Whether a run of blanks this long goes on with AVX2: where the processor
// has it (asked once, by the first such run) and the width is SSE2.
constexpr unsigned long long flood = 1ull << 20;
bool floods_wide();

}  // namespace fast
