#pragma once
// What the engine asks of a compiler beyond standard C++, each with a standard form where it is missing.
// -DKORVANE_PORTABLE picks the standard forms everywhere, so that a build on GCC or clang tests them.

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::always_inline) && __has_cpp_attribute(gnu::noinline)
#define KORVANE_ALWAYS_INLINE [[gnu::always_inline]]
#define KORVANE_NOINLINE [[gnu::noinline]]
#endif
#endif
#ifndef KORVANE_ALWAYS_INLINE
#define KORVANE_ALWAYS_INLINE
#define KORVANE_NOINLINE
#endif

#if defined(__GNUC__) || defined(__clang__)
#define KORVANE_UNREACHABLE() __builtin_unreachable()
#else
#define KORVANE_UNREACHABLE() ((void)0)
#endif

// Labels as values, for the compiled run's dispatch.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(KORVANE_PORTABLE)
#define KORVANE_LABELS_AS_VALUES 1
#endif

// A 128-bit product, for the spelling index's hash.
#if defined(__SIZEOF_INT128__) && !defined(KORVANE_PORTABLE)
#define KORVANE_INT128 1
#endif
