// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/regex_engine.h"

#include "lexicon/base/byte_scan.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/search/pattern_plan.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <pcre2.h>
#include <string>
#include <vector>

namespace lexicon {

static_assert(no_match == PCRE2_ERROR_NOMATCH);

namespace {

    template <auto FreeFunction> struct pcre2_deleter
    {
        void operator()(auto *object) const { FreeFunction(object); }
    };

    using pcre2_code_ptr = std::unique_ptr<pcre2_code, pcre2_deleter<pcre2_code_free>>;
    using pcre2_match_context_ptr =
        std::unique_ptr<pcre2_match_context, pcre2_deleter<pcre2_match_context_free>>;

} // namespace

struct compiled_pattern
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

void compiled_pattern_deleter::operator()(compiled_pattern *pattern) const
{
    delete pattern;
}

namespace {

    using steady = std::chrono::steady_clock;

    // Each pattern is run in one of three ways, plain, guarded or stretched, so that the clock bounds a
    // call that the match limit alone does not: docs/regex_engine.md gives the reasons and the figures.
    constexpr std::uint32_t plain_match_limit = 64;

    // Between two callouts the matcher runs one item, at worst a scan of the rest of the subject (about
    // 5 ns a character): the clock is read every guarded_scan_budget / subject length callouts, so about
    // every millisecond, and at least every guarded_callout_interval callouts.
    constexpr std::size_t guarded_scan_budget = std::size_t {1} << 18;
    constexpr std::uint32_t guarded_callout_interval = 1024;

    // A step of a pattern of a thousand words tries each of them: half a microsecond on the development
    // machine, so a stretch of this many steps takes some 60 ms at worst. Calls that take longer than
    // stretch_call_time halve the places of the next stretch.
    constexpr std::size_t stretch_steps = std::size_t {1} << 17;
    constexpr auto stretch_call_time = std::chrono::milliseconds(5);
    constexpr std::uint32_t stretch_limit_growth = 8;

    // The deadline is checked once this much work has been done since the last check. A plain regex call
    // over n bytes counts 1 + n * n / 16 (a full 256-byte subject, some 20 ms at worst, counts 4097); a
    // cheap step such as a substring hit or a cell compared by hand counts 1.
    constexpr std::uint32_t deadline_check_interval = 4096;

    std::uint32_t plain_call_cost(std::size_t span)
    {
        return static_cast<std::uint32_t>(1 + span * span / 16);
    }

    std::string format_duration(steady::duration budget)
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(budget).count();
        if (ms >= 1000 && ms % 1000 == 0)
            return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
        return std::to_string(ms) + " ms";
    }

    // What a guarded match's callouts read: when to give up, and how many callouts to let pass between
    // two readings of the clock.
    struct callout_clock
    {
        steady::time_point end;
        std::uint32_t interval = 1;
        std::uint32_t countdown = 1;
        bool expired = false;
    };

    int check_clock(pcre2_callout_block *, void *data)
    {
        auto *clock = static_cast<callout_clock *>(data);
        if (--clock->countdown != 0)
            return 0;
        clock->countdown = clock->interval;
        if (steady::now() < clock->end)
            return 0;
        clock->expired = true;
        return PCRE2_ERROR_CALLOUT; // abandons the match; PCRE2 never returns this code of its own
    }

    std::string pcre2_message(int code)
    {
        PCRE2_UCHAR buffer[256];
        const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
        if (length < 0)
            return "PCRE2 error " + std::to_string(code);
        return std::string(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
    }

    pcre2_code_ptr compile_pattern(
        std::string_view pattern, std::uint32_t options, int &error, PCRE2_SIZE &offset)
    {
        std::unique_ptr<pcre2_compile_context, pcre2_deleter<pcre2_compile_context_free>> compile_context(
            pcre2_compile_context_create(nullptr));
        if (!compile_context)
            throw std::bad_alloc();
        // Fixed rather than PCRE2's build default: with CRLF or ANY, whether "." matches a CR would depend on
        // the next cell when cells are matched back to back.
        pcre2_set_newline(compile_context.get(), PCRE2_NEWLINE_LF);
        // PCRE2 checks that the pattern is valid UTF-8 and reports where it is not, like any other fault.
        return pcre2_code_ptr(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
            PCRE2_UTF | PCRE2_UCP | options, &error, &offset, compile_context.get()));
    }

    // A variant of a pattern already known to be valid, or null where PCRE2 refuses it (too large).
    pcre2_code_ptr compile_variant(std::string_view pattern, std::uint32_t options, bool &jit)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code_ptr code = compile_pattern(pattern, options, error, offset);
        jit = code && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;
        return code;
    }

    pcre2_match_context_ptr match_context(std::uint32_t limit, pcre2_jit_stack *jit_stack)
    {
        pcre2_match_context_ptr context(pcre2_match_context_create(nullptr));
        if (!context)
            throw std::bad_alloc();
        pcre2_set_match_limit(context.get(), limit);
        pcre2_jit_stack_assign(context.get(), nullptr, jit_stack);
        return context;
    }

    int run(const compiled_query &compiled, const pcre2_code *code, bool jit, pcre2_match_context *context,
        std::string_view subject, std::size_t start)
    {
        const auto *text = reinterpret_cast<PCRE2_SPTR>(subject.data());
        if (jit)
            return pcre2_jit_match(
                code, text, subject.size(), start, PCRE2_NO_UTF_CHECK, compiled->match_data.get(), context);
        return pcre2_match(
            code, text, subject.size(), start, PCRE2_NO_UTF_CHECK, compiled->match_data.get(), context);
    }

    // The length of the option letters ("i", "-x", "^s") at the start of text.
    std::size_t option_letters(std::string_view text)
    {
        constexpr std::string_view letters = "imnsxJU-^";
        const std::size_t end = text.find_first_not_of(letters);
        return end == std::string_view::npos ? text.size() : end;
    }

    // Where the body of the group whose opening parenthesis is at i begins; i itself for an option
    // setting such as (?i), which opens no group; npos for a parenthesis this does not follow for certain
    // (comments, conditionals, recursion, callouts).
    std::size_t group_body(std::string_view pattern, std::size_t i)
    {
        constexpr std::size_t npos = std::string_view::npos;
        const std::string_view rest = pattern.substr(i + 1);
        if (!rest.starts_with('?'))
            return i + 1;
        for (const std::string_view header : {"?:", "?|", "?>", "?=", "?!", "?<=", "?<!"}) {
            if (rest.starts_with(header))
                return i + 1 + header.size();
        }
        // Comments that extended mode (x) allows pass over as they are: a parenthesis in one gets a callout
        // that is part of the comment, and a class is only ever entered at a real bracket.
        if (const std::size_t options = 1 + option_letters(rest.substr(1));
            options > 1 && options < rest.size()) {
            if (rest[options] == ':')
                return i + 2 + options;
            if (rest[options] == ')')
                return i;
        }
        std::size_t name = npos;
        char close = '>';
        if (rest.starts_with("?<")) {
            name = 2;
        } else if (rest.starts_with("?P<")) {
            name = 3;
        } else if (rest.starts_with("?'")) {
            name = 2;
            close = '\'';
        }
        if (name == npos)
            return npos;
        std::size_t end = name;
        while (end < rest.size() && is_ascii_word(rest[end]))
            ++end;
        return end > name && end < rest.size() && rest[end] == close ? i + 2 + end : npos;
    }

    // The pattern with a callout before it and at the start of every group, for one too large for
    // automatic callouts. The clock is then read at every place a match is tried, and while it runs,
    // since costly matching (a nested quantifier, a repeated alternation) goes through groups again and
    // again. A conditional group gets one after its condition and after each of its bars, since its
    // branches are not groups of their own; a comment gets none. Empty where the pattern holds a
    // parenthesis or escape this does not follow for certain (\Q, recursion, subroutine calls).
    std::string with_group_callouts(std::string_view pattern)
    {
        constexpr std::size_t npos = std::string_view::npos;
        std::string out = "(?C)";
        std::size_t copied = 0;
        const auto callout_at = [&](std::size_t at) {
            out.append(pattern.substr(copied, at - copied));
            out += "(?C)";
            copied = at;
        };
        std::vector<bool> in_conditional; // for each group open at i, whether it is a conditional one
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            if (c == '\\' || c == '[') {
                i = c == '[' ? skip_class(pattern, i) : skip_escape(pattern, i);
                if (i == npos)
                    return {};
                continue;
            }
            if (c == ')' || c == '|') {
                ++i;
                if (c == '|' && !in_conditional.empty() && in_conditional.back())
                    callout_at(i);
                if (c == ')' && !in_conditional.empty())
                    in_conditional.pop_back();
                continue;
            }
            if (c != '(') {
                ++i;
                continue;
            }
            const std::string_view rest = pattern.substr(i);
            if (rest.starts_with("(*") || rest.starts_with("(?#")) { // a verb or a comment: no group
                i = pattern.find(')', i);
                if (i == npos)
                    return {};
                ++i;
                continue;
            }
            if (rest.starts_with("(?(")) {
                in_conditional.push_back(true);
                if (rest.starts_with("(?(?")) { // an assertion, which gets its callout as a group
                    i += 2;
                    continue;
                }
                if (rest.starts_with("(?(*"))
                    return {};
                const std::size_t condition_end = pattern.find(')', i + 3);
                if (condition_end == npos)
                    return {};
                i = condition_end + 1;
                callout_at(i);
                continue;
            }
            const std::size_t body = group_body(pattern, i);
            if (body == npos)
                return {};
            if (body == i) { // an option setting, which opens no group
                i = pattern.find(')', i) + 1;
                continue;
            }
            in_conditional.push_back(false);
            i = body;
            callout_at(i);
        }
        out.append(pattern.substr(copied));
        return out;
    }

    // Backtracking verbs and \G depend on where a call starts trying, so a pattern that holds them (or
    // may: the test errs towards yes) cannot be run in stretches: it gets one stretch of every place.
    bool steers_its_start(std::string_view pattern)
    {
        return pattern.find("(*") != std::string_view::npos || pattern.find("\\G") != std::string_view::npos;
    }

    // The stretched way: the places from start on, a stretch at a time, the clock read between calls.
    int run_stretched(
        compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline)
    {
        if (!compiled->stretched_code)
            compiled->stretched_code =
                compile_variant(compiled->pattern, PCRE2_USE_OFFSET_LIMIT, compiled->stretched_jit);
        if (!compiled->stretched_code) // cannot happen for a pattern that compiled without the option
            return run(
                compiled, compiled->code.get(), compiled->jit, compiled->full_context.get(), subject, start);
        pcre2_match_context *context = compiled->full_context.get();
        const bool whole = steers_its_start(compiled->pattern);
        std::uint32_t limit = plain_match_limit;
        std::size_t places = stretch_steps / limit;
        for (;;) {
            const std::size_t last = whole ? subject.size() : std::min(subject.size(), start + places - 1);
            pcre2_set_match_limit(context, limit);
            pcre2_set_offset_limit(context, last);
            const auto began = steady::now();
            const int rc = run(
                compiled, compiled->stretched_code.get(), compiled->stretched_jit, context, subject, start);
            const auto took = std::max<steady::duration>(steady::now() - began, std::chrono::microseconds(1));
            deadline.check();
            if (rc == PCRE2_ERROR_NOMATCH && last < subject.size()) {
                start = last + 1;
                while (start < subject.size() && is_utf8_continuation(subject[start]))
                    ++start;
                if (took > stretch_call_time)
                    places = std::max<std::size_t>(places / 2, 1);
                else if (took < stretch_call_time / 4)
                    places = std::min(places * 2, std::max<std::size_t>(stretch_steps / limit, 1));
                continue;
            }
            if (rc != PCRE2_ERROR_MATCHLIMIT || limit == match_limit)
                return rc;
            // A place in the stretch needs more steps. The call just made ran the limit out at that place,
            // so one with n times the steps there takes about n times as long: as many more as the time left
            // allows. Where that is fewer than before, the call cannot succeed, but it ends about when the
            // time is up, and the clock then stops the search.
            const double room = std::chrono::duration<double>(deadline.end - steady::now()) / took;
            const double growth = std::clamp(room, 0.0, double {stretch_limit_growth});
            limit = static_cast<std::uint32_t>(std::clamp(limit * growth, 1.0, double {match_limit}));
            places = std::clamp<std::size_t>(stretch_steps / limit, 1, places);
        }
    }

    // The guarded way, stopping the search once its time is up.
    int run_guarded(
        compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline)
    {
        if (!compiled->guarded_tried) {
            compiled->guarded_tried = true;
            compiled->guarded_code =
                compile_variant(compiled->pattern, PCRE2_AUTO_CALLOUT, compiled->guarded_jit);
            if (!compiled->guarded_code) {
                if (const std::string marked = with_group_callouts(compiled->pattern); !marked.empty())
                    compiled->guarded_code = compile_variant(marked, 0, compiled->guarded_jit);
            }
        }
        if (!compiled->guarded_code)
            return run_stretched(compiled, subject, start, deadline);
        callout_clock clock {deadline.end};
        clock.interval = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(guarded_scan_budget / std::max<std::size_t>(subject.size() - start, 1), 1,
                guarded_callout_interval));
        clock.countdown = clock.interval;
        pcre2_match_context *context = compiled->full_context.get();
        pcre2_set_callout(context, check_clock, &clock);
        const int rc =
            run(compiled, compiled->guarded_code.get(), compiled->guarded_jit, context, subject, start);
        pcre2_set_callout(context, nullptr, nullptr);
        if (clock.expired)
            deadline.stop();
        deadline.check();
        return rc;
    }

} // namespace

void search_deadline::spend(std::uint32_t units)
{
    pending += units;
    if (pending >= deadline_check_interval)
        check();
}

void search_deadline::check()
{
    pending = 0;
    if (steady::now() >= end)
        stop();
}

void search_deadline::stop() const
{
    throw search_error("the search was stopped after " + format_duration(budget) + ": simplify the pattern");
}

compiled_query compile_query(std::string_view query)
{
    compiled_query compiled(new compiled_pattern);
    compiled->pattern = query;
    int error = 0;
    PCRE2_SIZE offset = 0;
    compiled->code = compile_pattern(query, 0, error, offset);
    if (!compiled->code)
        throw search_error(
            "invalid search pattern at offset " + std::to_string(offset) + ": " + pcre2_message(error));

    // Without JIT (a pattern too large for it, or no executable memory) the interpreter serves, slower.
    compiled->jit = pcre2_jit_compile(compiled->code.get(), PCRE2_JIT_COMPLETE) == 0;
    // Only whether and where the whole match lies is ever read, so one pair of offsets suffices.
    compiled->match_data.reset(pcre2_match_data_create(1, nullptr));
    if (!compiled->match_data)
        throw std::bad_alloc();
    compiled->jit_stack.reset(pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr));
    if (!compiled->jit_stack)
        throw std::bad_alloc();
    compiled->plain_context = match_context(plain_match_limit, compiled->jit_stack.get());
    compiled->full_context = match_context(match_limit, compiled->jit_stack.get());
    return compiled;
}

int find_match(
    compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline)
{
    const std::size_t span = subject.size() - start;
    if (span <= plain_subject_max) {
        const int rc =
            run(compiled, compiled->code.get(), compiled->jit, compiled->plain_context.get(), subject, start);
        deadline.spend(plain_call_cost(span));
        if (rc != PCRE2_ERROR_MATCHLIMIT)
            return rc;
    }
    return run_guarded(compiled, subject, start, deadline);
}

match_bounds last_match(const compiled_query &compiled)
{
    const PCRE2_SIZE *match = pcre2_get_ovector_pointer(compiled->match_data.get());
    return {match[0], match[1]};
}

[[noreturn]] void throw_match_failure(int code)
{
    throw search_error("the search failed: " + pcre2_message(code));
}

bool cell_matches(compiled_query &compiled, std::string_view text, search_deadline &deadline)
{
    const int rc = find_match(compiled, text, 0, deadline);
    if (rc >= 0) // 0: a match whose groups did not fit the one pair of offsets
        return true;
    if (rc != PCRE2_ERROR_NOMATCH)
        throw_match_failure(rc);
    return false;
}

} // namespace lexicon
