// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/search/search_error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// How the search runs PCRE2: compiling a query, matching it within its limits and within the search's
// time budget. A limit reached is an error (search_error), never "no match".
namespace lexicon {

/// The steps a match may take at one place before the search fails with "match limit exceeded".
/// Patterns on cells of 20,000 characters need less than 30,000; a quadratic one such as
/// (.*),(.*),\d needs 2.3 million there and is refused, and a catastrophic one such as (a+)+$ reaches
/// it within a few milliseconds.
inline constexpr std::uint32_t match_limit = 1'000'000;

/// The JIT stack a match starts with and the most it may grow to, beyond which the search fails with
/// "JIT stack limit reached". A backtracking group repetition takes about 16 bytes of it a character:
/// 64 MiB lets (a|b)* run over some 4,000,000 characters, and 32 KiB serves short cells without the
/// stack ever growing. Only the pages a match touches are ever taken from the system.
inline constexpr std::size_t jit_stack_start = 32 * 1024;
inline constexpr std::size_t jit_stack_max = 64 * 1024 * 1024;

/// The longest subject run with a few steps per place and no clock in between: such a call is cheap
/// for certain (see regex_engine.cpp).
inline constexpr std::size_t plain_subject_max = 256;

/// Raises search_error("the search was stopped after ...") once a search's time budget is spent. Work
/// is counted in units (a cheap step is one) and the clock is read every few thousand.
struct search_deadline
{
    std::chrono::steady_clock::duration budget;
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + budget;
    std::uint32_t pending = 0;

    void spend(std::uint32_t units);
    void check();
    [[noreturn]] void stop() const;
};

/// PCRE2's compiled query, the variants and the match state its costly matches need; its parts are
/// known to regex_engine.cpp alone.
struct compiled_pattern;

struct compiled_pattern_deleter
{
    void operator()(compiled_pattern *pattern) const;
};

/// A query compiled for matching.
using compiled_query = std::unique_ptr<compiled_pattern, compiled_pattern_deleter>;

/// What find_match returns when the subject holds no match from its start place on.
inline constexpr int no_match = -1;

/// Compiles a normalised query (UTF, UCP, LF line ends). Throws search_error for an invalid pattern,
/// with PCRE2's message and the offset of the fault. The query must outlive the result.
compiled_query compile_query(std::string_view query);

/// PCRE2's code for the first match in subject that starts at or after start: at least 0 for a match
/// (its bounds in match_bounds), no_match, or another negative code for a limit reached. Throws search_error
/// once the deadline has passed, also while the match runs.
int find_match(
    compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline);

/// Where the match find_match last found begins and ends.
struct match_bounds
{
    std::size_t begin;
    std::size_t end;
};

match_bounds last_match(const compiled_query &compiled);

/// Whether the pattern matches somewhere in text. Throws search_error for a limit reached.
bool cell_matches(compiled_query &compiled, std::string_view text, search_deadline &deadline);

/// Throws the search_error for a match that ended with PCRE2's error code.
[[noreturn]] void throw_match_failure(int code);

} // namespace lexicon
