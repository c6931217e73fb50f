// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/search.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pcre2.h>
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

template <auto FreeFunction> struct pcre2_deleter
{
    void operator()(auto *object) const { FreeFunction(object); }
};

using pcre2_code_ptr = std::unique_ptr<pcre2_code, pcre2_deleter<pcre2_code_free>>;
using pcre2_match_context_ptr = std::unique_ptr<pcre2_match_context, pcre2_deleter<pcre2_match_context_free>>;

/// A query compiled for matching, with the variants and state its costly matches need.
struct compiled_query
{
    std::string_view pattern; // the caller's, kept for the variants compiled later
    pcre2_code_ptr code;
    bool jit = false;
    // With automatic callouts, compiled the first time a match needs the clock read while it runs.
    // Should that fail (a pattern near PCRE2's size limit, which callouts push over), the pattern is
    // compiled for offset limits instead, so that it can be run a stretch of start places at a time.
    pcre2_code_ptr guarded_code;
    bool guarded_jit = false;
    bool guarded_tried = false;
    pcre2_code_ptr stretched_code;
    bool stretched_jit = false;
    std::unique_ptr<pcre2_match_data, pcre2_deleter<pcre2_match_data_free>> match_data;
    pcre2_match_context_ptr plain_context;
    pcre2_match_context_ptr full_context;
    std::unique_ptr<pcre2_jit_stack, pcre2_deleter<pcre2_jit_stack_free>> jit_stack;
};

/// Compiles a normalised query (UTF, UCP, LF line ends). Throws search_error for an invalid pattern,
/// with PCRE2's message and the offset of the fault. The query must outlive the result.
compiled_query compile_query(std::string_view query);

/// PCRE2's code for the first match in subject that starts at or after start: at least 0 for a match
/// (its bounds in match_bounds), PCRE2_ERROR_NOMATCH, or the limit reached. Throws search_error once
/// the deadline has passed, also while the match runs.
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
