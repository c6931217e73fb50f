// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search.h"

#include "lexicon/unicode_text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>

namespace lexicon {

namespace {

    using steady = std::chrono::steady_clock;

    // PCRE2 restarts its match limit at every place a match is tried, and a counted step can itself scan
    // to the end of the subject (a lookahead holding .* inside a repeated group), so the limit alone
    // bounds neither a call's time nor its steps: one call over a cell of 8,000 characters can run for
    // minutes. Each pattern is therefore run in one of two ways.
    //
    // Plain: the pattern as it is, over a subject of at most plain_subject_max bytes from the start, with
    // plain_match_limit steps per place. A call then costs at most places x steps x one scan of the
    // subject, 256 x 64 x 256 characters: about 20 ms at 5 ns a character, twice what the slowest item
    // measured on the development machine takes (\X, 2.4 ns). Ordinary patterns cost far less and need
    // fewer than 64 steps per place (measured over the benchmark lexicon).
    //
    // Guarded: compiled with automatic callouts, which call back before every item, so the clock is read
    // while the match runs and the match is abandoned once the search's time is up. A callout costs some
    // 25 ns, so this serves only long subjects and places that need more than plain_match_limit steps,
    // with the full match_limit.
    constexpr std::size_t plain_subject_max = 256;
    constexpr std::uint32_t plain_match_limit = 64;

    // The limit a match must keep to at every place, beyond which the search fails with an error. Patterns
    // on cells of 20,000 characters need less than 30,000 steps; a quadratic one such as (.*),(.*),\d
    // needs 2.3 million there and is refused.
    constexpr std::uint32_t match_limit = 1'000'000;

    // Between two callouts the matcher runs one item, at worst a scan of the rest of the subject (about
    // 5 ns a character): the clock is read every guarded_scan_budget / subject length callouts, so about
    // every millisecond, and at least every guarded_callout_interval callouts.
    constexpr std::size_t guarded_scan_budget = std::size_t {1} << 18;
    constexpr std::uint32_t guarded_callout_interval = 1024;

    // A backtracking group repetition takes about 16 bytes of JIT stack: 4 MiB lets (a|b)*c run over some
    // 250,000 characters, and 32 KiB serves short cells without the stack ever growing.
    constexpr std::size_t jit_stack_start = 32 * 1024;
    constexpr std::size_t jit_stack_max = 4 * 1024 * 1024;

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

    struct search_deadline
    {
        steady::duration budget;
        steady::time_point end = steady::now() + budget;
        std::uint32_t pending = 0;

        void spend(std::uint32_t units)
        {
            pending += units;
            if (pending >= deadline_check_interval)
                check();
        }

        void check()
        {
            pending = 0;
            if (steady::now() >= end)
                stop();
        }

        [[noreturn]] void stop() const
        {
            throw search_error(
                "the search was stopped after " + format_duration(budget) + ": simplify the pattern");
        }
    };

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

    template <auto FreeFunction> struct pcre2_deleter
    {
        void operator()(auto *object) const { FreeFunction(object); }
    };

    using code_ptr = std::unique_ptr<pcre2_code, pcre2_deleter<pcre2_code_free>>;
    using match_context_ptr = std::unique_ptr<pcre2_match_context, pcre2_deleter<pcre2_match_context_free>>;

    struct compiled_query
    {
        std::string_view pattern;
        code_ptr code;
        bool jit = false;
        // The guarded form, compiled the first time it is needed; guarded_tried says that was attempted.
        // Should it fail (a pattern near PCRE2's size limit, which callouts push over), the plain code runs
        // with the full limit instead, as it would without the guard.
        code_ptr guarded_code;
        bool guarded_jit = false;
        bool guarded_tried = false;
        std::unique_ptr<pcre2_match_data, pcre2_deleter<pcre2_match_data_free>> match_data;
        match_context_ptr plain_context; // plain_match_limit
        match_context_ptr full_context; // match_limit, with check_clock as the callout
        std::unique_ptr<pcre2_jit_stack, pcre2_deleter<pcre2_jit_stack_free>> jit_stack;
        callout_clock clock;
    };

    std::string pcre2_message(int code)
    {
        PCRE2_UCHAR buffer[256];
        const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
        if (length < 0)
            return "PCRE2 error " + std::to_string(code);
        return std::string(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
    }

    code_ptr compile_pattern(std::string_view pattern, std::uint32_t options, int &error, PCRE2_SIZE &offset)
    {
        std::unique_ptr<pcre2_compile_context, pcre2_deleter<pcre2_compile_context_free>> compile_context(
            pcre2_compile_context_create(nullptr));
        if (!compile_context)
            throw std::bad_alloc();
        // Fixed rather than PCRE2's build default: with CRLF or ANY, whether "." matches a CR would depend on
        // the next cell when cells are matched back to back.
        pcre2_set_newline(compile_context.get(), PCRE2_NEWLINE_LF);
        // PCRE2 checks that the pattern is valid UTF-8 and reports where it is not, like any other fault.
        return code_ptr(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
            PCRE2_UTF | PCRE2_UCP | options, &error, &offset, compile_context.get()));
    }

    match_context_ptr match_context(std::uint32_t limit, pcre2_jit_stack *jit_stack)
    {
        match_context_ptr context(pcre2_match_context_create(nullptr));
        if (!context)
            throw std::bad_alloc();
        pcre2_set_match_limit(context.get(), limit);
        if (jit_stack)
            pcre2_jit_stack_assign(context.get(), nullptr, jit_stack);
        return context;
    }

    // The query stays in the caller's hands while the compiled form is used, for the guarded compile.
    compiled_query compile_query(std::string_view query)
    {
        compiled_query compiled;
        compiled.pattern = query;
        int error = 0;
        PCRE2_SIZE offset = 0;
        compiled.code = compile_pattern(query, 0, error, offset);
        if (!compiled.code)
            throw search_error(
                "invalid search pattern at offset " + std::to_string(offset) + ": " + pcre2_message(error));

        // Without JIT (a pattern too large for it, or no executable memory) the interpreter serves, slower.
        compiled.jit = pcre2_jit_compile(compiled.code.get(), PCRE2_JIT_COMPLETE) == 0;
        // Only whether and where the whole match lies is ever read, so one pair of offsets suffices.
        compiled.match_data.reset(pcre2_match_data_create(1, nullptr));
        if (!compiled.match_data)
            throw std::bad_alloc();
        compiled.jit_stack.reset(pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr));
        if (!compiled.jit_stack)
            throw std::bad_alloc();
        compiled.plain_context = match_context(plain_match_limit, compiled.jit_stack.get());
        compiled.full_context = match_context(match_limit, compiled.jit_stack.get());
        return compiled;
    }

    // PCRE2's return code for subject from start: >= 0 a match, PCRE2_ERROR_NOMATCH, or another error.
    int run(const compiled_query &compiled, const pcre2_code *code, bool jit, pcre2_match_context *context,
        std::string_view subject, std::size_t start)
    {
        const auto *text = reinterpret_cast<PCRE2_SPTR>(subject.data());
        if (jit)
            return pcre2_jit_match(
                code, text, subject.size(), start, PCRE2_NO_UTF_CHECK, compiled.match_data.get(), context);
        return pcre2_match(
            code, text, subject.size(), start, PCRE2_NO_UTF_CHECK, compiled.match_data.get(), context);
    }

    // The guarded form with the full limit, stopping the search once its time is up.
    int run_guarded(
        compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline)
    {
        if (!compiled.guarded_tried) {
            compiled.guarded_tried = true;
            int error = 0;
            PCRE2_SIZE offset = 0;
            compiled.guarded_code = compile_pattern(compiled.pattern, PCRE2_AUTO_CALLOUT, error, offset);
            if (compiled.guarded_code)
                compiled.guarded_jit =
                    pcre2_jit_compile(compiled.guarded_code.get(), PCRE2_JIT_COMPLETE) == 0;
        }
        if (!compiled.guarded_code) {
            const int rc =
                run(compiled, compiled.code.get(), compiled.jit, compiled.full_context.get(), subject, start);
            deadline.check();
            return rc;
        }
        callout_clock &clock = compiled.clock;
        clock.end = deadline.end;
        clock.interval = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(guarded_scan_budget / std::max<std::size_t>(subject.size() - start, 1), 1,
                guarded_callout_interval));
        clock.countdown = clock.interval;
        clock.expired = false;
        pcre2_set_callout(compiled.full_context.get(), check_clock, &clock);
        const int rc = run(compiled, compiled.guarded_code.get(), compiled.guarded_jit,
            compiled.full_context.get(), subject, start);
        if (clock.expired)
            deadline.stop();
        deadline.check();
        return rc;
    }

    // The first match at or after start, as PCRE2 reports it: the plain code where that is cheap for
    // certain, the guarded code for long subjects and for places that need more steps.
    int find_match(
        compiled_query &compiled, std::string_view subject, std::size_t start, search_deadline &deadline)
    {
        const std::size_t span = subject.size() - start;
        if (span <= plain_subject_max) {
            const int rc = run(
                compiled, compiled.code.get(), compiled.jit, compiled.plain_context.get(), subject, start);
            deadline.spend(plain_call_cost(span));
            if (rc != PCRE2_ERROR_MATCHLIMIT)
                return rc;
        }
        return run_guarded(compiled, subject, start, deadline);
    }

    [[noreturn]] void throw_match_failure(int code)
    {
        throw search_error("the search failed: " + pcre2_message(code));
    }

    // Whether the pattern matches somewhere in text. A limit reached is an error, never "no match".
    bool cell_matches(compiled_query &compiled, std::string_view text, search_deadline &deadline)
    {
        const int rc = find_match(compiled, text, 0, deadline);
        if (rc >= 0) // 0: a match whose groups did not fit the one pair of offsets
            return true;
        if (rc != PCRE2_ERROR_NOMATCH)
            throw_match_failure(rc);
        return false;
    }

    // ---- What the pattern's text allows ----

    constexpr std::string_view regex_syntax = "\\^$.|?*+()[]{";

    bool is_plain_literal(std::string_view text)
    {
        return !text.empty() && text.find_first_of(regex_syntax) == std::string_view::npos;
    }

    // "light|dark": the words, when every alternative is a non-empty plain literal; otherwise none.
    std::vector<std::string_view> literal_alternatives(std::string_view query)
    {
        std::vector<std::string_view> words;
        if (query.find('|') == std::string_view::npos)
            return words;
        std::size_t begin = 0;
        for (;;) {
            const std::size_t bar = query.find('|', begin);
            const std::string_view word = query.substr(begin, bar - begin);
            if (!is_plain_literal(word))
                return {};
            words.push_back(word);
            if (bar == std::string_view::npos)
                return words;
            begin = bar + 1;
        }
    }

    bool is_digit_of(char c, int base)
    {
        if (base == 8)
            return c >= '0' && c <= '7';
        if (base == 10)
            return c >= '0' && c <= '9';
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // Index just past the escape whose backslash is at i, or npos for one whose extent is not worth
    // working out (\Q, \E, \g, \k, a lone backslash).
    std::size_t skip_escape(std::string_view pattern, std::size_t i)
    {
        constexpr std::size_t npos = std::string_view::npos;
        if (i + 1 >= pattern.size())
            return npos;
        const char c = pattern[i + 1];
        std::size_t next = i + 2;
        const auto skip_digits = [&](int base, std::size_t most) {
            for (std::size_t n = 0; n < most && next < pattern.size() && is_digit_of(pattern[next], base);
                 ++n)
                ++next;
            return next;
        };
        const bool braces = next < pattern.size() && pattern[next] == '{';
        switch (c) {
        case 'p':
        case 'P':
        case 'x':
        case 'o':
        case 'N':
            if (braces) {
                const std::size_t close = pattern.find('}', next);
                return close == npos ? npos : close + 1;
            }
            if (c == 'p' || c == 'P')
                return next < pattern.size() ? next + 1 : npos;
            return c == 'x' ? skip_digits(16, 2) : next;
        case '0':
            return skip_digits(8, 2);
        case 'c':
            return next < pattern.size() ? next + 1 : npos;
        case 'g':
        case 'k':
        case 'Q':
        case 'E':
            return npos;
        default:
            if (c >= '1' && c <= '9')
                return skip_digits(10, pattern.size());
            return i + 1 + utf8_sequence_length(c);
        }
    }

    bool is_ascii_alnum(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    // True when whether the pattern matches at a place depends only on the characters it consumes there:
    // no anchors, word boundaries, lookarounds, back-references, verbs, option settings, atomic or
    // possessive items, and no escape not known to consume a fixed kind of character. Errs on the side of
    // false: a false only costs speed.
    bool is_context_free(std::string_view pattern)
    {
        // Character types, properties and characters given by code; every other letter or digit escape
        // (\b \B \A \z \Z \G \K \X \R \C \Q \E, \1, \g, \k ...) is refused.
        constexpr std::string_view safe_escapes = "dDwWsShHvVpPNtnrfeaxo0";
        bool in_class = false;
        bool after_quantifier = false;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == '\\') {
                if (i + 1 == pattern.size())
                    return false;
                const char escaped = pattern[i + 1];
                if (is_ascii_alnum(escaped) && safe_escapes.find(escaped) == std::string_view::npos)
                    return false;
                // Past the escape's argument too, so that the brace of \p{L} is not taken for a quantifier's.
                const std::size_t next = skip_escape(pattern, i);
                if (next == std::string_view::npos)
                    return false;
                i = next - 1;
                after_quantifier = false;
                continue;
            }
            if (in_class) {
                if (c == '[') // a POSIX class or something stranger: not worth parsing
                    return false;
                in_class = c != ']';
                continue;
            }
            switch (c) {
            case '[':
                in_class = true;
                // A leading ^ negates, and a ] right after the opening (or after the ^) is a member.
                if (i + 1 < pattern.size() && pattern[i + 1] == '^')
                    ++i;
                if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                    ++i;
                after_quantifier = false;
                break;
            case '(':
                if (i + 1 < pattern.size() && (pattern[i + 1] == '?' || pattern[i + 1] == '*'))
                    return false;
                after_quantifier = false;
                break;
            case '^':
            case '$':
                return false;
            case '+':
                if (after_quantifier) // possessive: a++, a*+, a?+, a{2}+
                    return false;
                after_quantifier = true;
                break;
            case '*':
            case '?':
            case '}':
                after_quantifier = true;
                break;
            default:
                after_quantifier = false;
            }
        }
        return true;
    }

    // For "^ka...": the literal every match must begin the cell with, and whether it is the whole
    // pattern. Empty when the pattern is not of that form. With no multi-line option (refused with every
    // "(?"), ^ only matches where the cell starts.
    std::string_view anchored_literal(std::string_view pattern, bool &whole)
    {
        whole = false;
        if (pattern.empty() || pattern[0] != '^' || pattern.find('|') != std::string_view::npos
            || pattern.find("(?") != std::string_view::npos || pattern.find("(*") != std::string_view::npos)
            return {};
        std::size_t end = 1;
        while (end < pattern.size() && regex_syntax.find(pattern[end]) == std::string_view::npos)
            ++end;
        if (end == pattern.size()) {
            whole = true;
            return pattern.substr(1);
        }
        const char next = pattern[end];
        if (next == '?' || next == '*' || next == '+' || next == '{') {
            // The quantifier makes the last character optional or repeated: leave it out.
            if (end == 1)
                return {};
            --end;
            while (end > 1 && is_utf8_continuation(pattern[end]))
                --end;
        }
        return pattern.substr(1, end - 1);
    }

    // Index just past the character class that opens at i, or npos (unterminated, or a nested [ such as a
    // POSIX class, which is not worth parsing).
    std::size_t skip_class(std::string_view pattern, std::size_t i)
    {
        std::size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '^')
            ++j;
        if (j < pattern.size() && pattern[j] == ']') // a ] right after the opening is a member
            ++j;
        while (j < pattern.size()) {
            const char c = pattern[j];
            if (c == ']')
                return j + 1;
            if (c == '[')
                return std::string_view::npos;
            if (c == '\\') {
                j = skip_escape(pattern, j);
                if (j == std::string_view::npos)
                    return j;
                continue;
            }
            ++j;
        }
        return std::string_view::npos;
    }

    // Index just past the counted repetition {n}, {n,} or {n,m} that opens at i, or npos where the brace
    // is a plain character, as PCRE2 reads it ("b{" in "ab{|}c").
    std::size_t quantifier_end(std::string_view pattern, std::size_t i)
    {
        constexpr std::size_t npos = std::string_view::npos;
        const auto digits_end = [&](std::size_t j) {
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9')
                ++j;
            return j;
        };
        std::size_t j = digits_end(i + 1);
        if (j == i + 1)
            return npos;
        if (j < pattern.size() && pattern[j] == ',')
            j = digits_end(j + 1);
        return j < pattern.size() && pattern[j] == '}' ? j + 1 : npos;
    }

    // The longest run of plain characters that every match consumes in one piece, so that a cell without it
    // cannot match; empty when there is none for certain. Only the top level of a pattern without top-level
    // alternation counts; groups, classes, escapes and quantified characters are passed over. Option
    // settings and verbs ((?i), (?x), (*ACCEPT) ...) could change what plain characters mean: then none.
    //
    // | pattern   | literal |
    // |-----------|---------|
    // | \bcopy    | copy    |
    // | ka$       | ka      |
    // | colou?r   | colo    |
    // | ab+c      | ab      |
    // | (a+)+$    | (none)  |
    std::string_view required_literal(std::string_view pattern)
    {
        constexpr std::size_t npos = std::string_view::npos;
        if (pattern.find("(?") != npos || pattern.find("(*") != npos)
            return {};
        std::string_view best;
        std::size_t run_begin = npos;
        std::size_t run_end = npos;
        const auto close_run = [&] {
            if (run_begin != npos && run_end - run_begin > best.size())
                best = pattern.substr(run_begin, run_end - run_begin);
            run_begin = npos;
        };
        int depth = 0;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            switch (c) {
            case '\\':
                close_run();
                i = skip_escape(pattern, i);
                if (i == npos)
                    return {};
                continue;
            case '[':
                close_run();
                i = skip_class(pattern, i);
                if (i == npos)
                    return {};
                continue;
            case '(':
                close_run();
                ++depth;
                break;
            case ')':
                close_run();
                if (--depth < 0)
                    return {};
                break;
            case '|':
                if (depth == 0)
                    return {};
                break;
            case '?':
            case '*':
            case '{':
                // The character before is optional or counted: it leaves the run.
                if (run_begin != npos && run_end == i) {
                    do {
                        --run_end;
                    } while (run_end > run_begin && is_utf8_continuation(pattern[run_end]));
                }
                close_run();
                if (c == '{') {
                    // A brace that does not open a quantifier is a plain character, and what follows it
                    // (a top-level | included) must still be seen.
                    const std::size_t end = quantifier_end(pattern, i);
                    i = end == npos ? i + 1 : end;
                    continue;
                }
                break;
            case '+': // one or more: the character before stays required, the run ends
            case '.':
            case '^':
            case '$':
            case ']':
            case '}':
                close_run();
                break;
            default:
                if (depth == 0) {
                    const std::size_t length = utf8_sequence_length(c);
                    if (run_begin == npos)
                        run_begin = i;
                    run_end = i + length;
                    i += length;
                    continue;
                }
            }
            ++i;
        }
        close_run();
        return best;
    }

    struct search_plan
    {
        match_strategy strategy = match_strategy::per_cell;
        // The pattern matches the empty text, so every empty or missing cell matches.
        bool matches_empty = false;
        // literal, literal_alternation: the words, shortest first; anchored_prefix, required_literal: the
        // literal.
        std::vector<std::string_view> literals;
        // anchored_prefix: the pattern is ^ and the literal, nothing more.
        bool literal_is_whole = false;
    };

    search_plan plan_search(std::string_view query, compiled_query &compiled, search_deadline &deadline)
    {
        search_plan plan;
        plan.matches_empty = cell_matches(compiled, std::string_view("", 0), deadline);
        if (is_plain_literal(query)) {
            plan.strategy = match_strategy::literal;
            plan.literals = {query};
        } else if (std::vector<std::string_view> words = literal_alternatives(query); !words.empty()) {
            plan.strategy = match_strategy::literal_alternation;
            // Where two words start at one place, the shorter is the one that may still fit in the cell.
            std::stable_sort(words.begin(), words.end(), [](std::string_view a, std::string_view b) {
                return a.size() < b.size();
            });
            plan.literals = std::move(words);
        } else if (is_context_free(query)) {
            plan.strategy =
                plan.matches_empty ? match_strategy::every_cell : match_strategy::column_prefilter;
        } else if (const std::string_view prefix = anchored_literal(query, plan.literal_is_whole);
                   !prefix.empty()) {
            plan.strategy = match_strategy::anchored_prefix;
            plan.literals = {prefix};
        } else if (const std::string_view literal = required_literal(query); !literal.empty()) {
            plan.strategy = match_strategy::required_literal;
            plan.literals = {literal};
        }
        return plan;
    }

    // ---- Matching one column ----

    struct column_ref
    {
        std::string_view text; // every cell lowercased, back to back
        const std::uint32_t *ends; // ends[r]: where row r's cell ends in text
        std::size_t rows;
    };

    column_ref folded_column(const LexiconTable &table, std::size_t column)
    {
        const column_cells &cells = table.cells[column];
        return {folded_column_text(cells), folded_column_ends(cells).data(), table.row_count};
    }

    std::size_t row_begin(const column_ref &column, std::size_t row)
    {
        return row == 0 ? 0 : column.ends[row - 1];
    }

    std::string_view cell_of(const column_ref &column, std::size_t row)
    {
        const std::size_t begin = row_begin(column, row);
        return column.text.substr(begin, column.ends[row] - begin);
    }

    // The row whose cell holds byte pos (pos < column.text.size()), searching from row from on. Positions
    // come in increasing order, often a few rows on: gallop from there, then bisect the last stride, so
    // that the rows read stay near each other (bisecting a million rows afresh missed the cache).
    std::size_t row_holding(const column_ref &column, std::size_t from, std::size_t pos)
    {
        std::size_t low = from; // every row from `from` up to low ends at or before pos
        std::size_t high = from;
        for (std::size_t stride = 1; high < column.rows && column.ends[high] <= pos; stride *= 2) {
            low = high + 1;
            high = low + stride;
        }
        high = std::min(high, column.rows);
        return static_cast<std::size_t>(
            std::upper_bound(column.ends + low, column.ends + high, pos) - column.ends);
    }

    // First occurrence of word (not empty) in [text, text + size), or null. The SSE2 loop tests 16 places
    // at once for the word's first and last byte; on English text it measured four times faster than
    // glibc's memmem, and about as fast as memory can be read.
    const char *find_word(const char *text, std::size_t size, std::string_view word)
    {
        const std::size_t length = word.size();
        if (size < length)
            return nullptr;
        if (length == 1)
            return static_cast<const char *>(std::memchr(text, word[0], size));
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(word.front());
        const __m128i last = _mm_set1_epi8(word.back());
        for (; i + length - 1 + 16 <= size; i += 16) {
            const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            const __m128i at_last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + length - 1));
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_last, last))));
            while (candidates != 0) {
                const auto bit = static_cast<std::size_t>(std::countr_zero(candidates));
                if (std::memcmp(text + i + bit + 1, word.data() + 1, length - 2) == 0)
                    return text + i + bit;
                candidates &= candidates - 1;
            }
        }
#endif
        for (; i + length <= size; ++i) {
            if (text[i] == word[0] && std::memcmp(text + i, word.data(), length) == 0)
                return text + i;
        }
        return nullptr;
    }

    // The first place at or after i where one of words starts, checked place by place; the first word in
    // the list wins where several start at one place.
    const char *find_any_word_from(const char *text, std::size_t size, std::size_t i,
        std::span<const std::string_view> words, std::size_t &which)
    {
        for (; i < size; ++i) {
            for (std::size_t w = 0; w < words.size(); ++w) {
                const std::string_view word = words[w];
                if (word.size() <= size - i && text[i] == word[0]
                    && std::memcmp(text + i, word.data(), word.size()) == 0) {
                    which = w;
                    return text + i;
                }
            }
        }
        return nullptr;
    }

#if defined(__SSE2__)
    // As find_word for a few words at once, so that memory is read once for all of them; a separate pass
    // per word measured a third slower for light|dark.
    template <std::size_t Count>
    const char *find_any_word(
        const char *text, std::size_t size, std::span<const std::string_view> words, std::size_t &which)
    {
        __m128i first[Count];
        __m128i last[Count];
        std::size_t longest = 0;
        for (std::size_t w = 0; w < Count; ++w) {
            first[w] = _mm_set1_epi8(words[w].front());
            last[w] = _mm_set1_epi8(words[w].back());
            longest = std::max(longest, words[w].size());
        }
        std::size_t i = 0;
        for (; i + longest - 1 + 16 <= size; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            std::array<unsigned, Count> found;
            unsigned any = 0;
            for (std::size_t w = 0; w < Count; ++w) {
                const __m128i at_last =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + words[w].size() - 1));
                found[w] = static_cast<unsigned>(_mm_movemask_epi8(
                    _mm_and_si128(_mm_cmpeq_epi8(block, first[w]), _mm_cmpeq_epi8(at_last, last[w]))));
                any |= found[w];
            }
            while (any != 0) {
                const auto bit = static_cast<unsigned>(std::countr_zero(any));
                for (std::size_t w = 0; w < Count; ++w) {
                    if (((found[w] >> bit) & 1) != 0
                        && std::memcmp(text + i + bit, words[w].data(), words[w].size()) == 0) {
                        which = w;
                        return text + i + bit;
                    }
                }
                any &= any - 1;
            }
        }
        return find_any_word_from(text, size, i, words, which);
    }
#endif

    // At most this many words share one pass over a column.
    constexpr std::size_t words_per_pass = 4;

    // The first place where one of words (1 to words_per_pass, none empty) starts, and which word.
    const char *find_words(
        const char *text, std::size_t size, std::span<const std::string_view> words, std::size_t &which)
    {
        which = 0;
        switch (words.size()) {
        case 1:
            return find_word(text, size, words[0]);
#if defined(__SSE2__)
        case 2:
            return find_any_word<2>(text, size, words, which);
        case 3:
            return find_any_word<3>(text, size, words, which);
        case 4:
            return find_any_word<4>(text, size, words, which);
#endif
        default:
            return find_any_word_from(text, size, 0, words, which);
        }
    }

    // Calls on_cell(row), in row order, once for each row whose cell holds one of words. Where several
    // words start at one place the first listed is taken, so they must come shortest first: if that
    // one runs past its cell's end, so do the others.
    template <typename Handler>
    void scan_words(const column_ref &column, std::span<const std::string_view> words,
        search_deadline &deadline, Handler on_cell)
    {
        const char *text = column.text.data();
        const std::size_t size = column.text.size();
        std::size_t pos = 0;
        std::size_t row = 0;
        std::size_t which = 0;
        while (const char *hit = find_words(text + pos, size - pos, words, which)) {
            const auto at = static_cast<std::size_t>(hit - text);
            row = row_holding(column, row, at);
            deadline.spend(1);
            if (at + words[which].size() > column.ends[row]) {
                // The hit joins two cells. A later hit in this cell may still fit, if it is of a shorter
                // word.
                pos = words.size() == 1 ? column.ends[row] : at + 1;
                continue;
            }
            on_cell(row);
            pos = column.ends[row];
            ++row;
        }
    }

    void match_each_cell(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::size_t first_row, std::vector<char> &mask, search_deadline &deadline)
    {
        for (std::size_t row = first_row; row < column.rows; ++row) {
            if (mask[row])
                continue;
            const std::string_view cell = cell_of(column, row);
            if (cell.empty()) {
                mask[row] = plan.matches_empty;
                deadline.spend(1);
                continue;
            }
            mask[row] = cell_matches(compiled, cell, deadline);
        }
    }

    // The pattern is free of context, so a match that lies inside a cell is a match at the same place in
    // the joined cells too, and the other way round. Hence the leftmost match in the joined text at or
    // after a cell's start never lies beyond the first cell (from there on) that matches alone: the cell
    // holding that match's start is either that cell, or an earlier one, which is then matched alone and
    // passed. Only a match that runs past its cell's end needs that check. The pattern never matches the
    // empty text here, so every match holds a byte.
    void prefilter_column(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::vector<char> &mask, search_deadline &deadline)
    {
        const std::size_t size = column.text.size();
        std::size_t pos = 0; // always where a cell starts
        std::size_t row = 0; // no earlier row holds pos
        while (pos < size) {
            // The cells that fit in a plain call's subject, or the one long cell at pos.
            std::size_t window_end = size;
            std::size_t next_row = column.rows; // the row holding window_end
            if (size - pos > plain_subject_max) {
                next_row = row_holding(column, row, pos + plain_subject_max);
                window_end = row_begin(column, next_row);
                if (window_end <= pos)
                    window_end = column.ends[next_row++];
            }
            const int rc = find_match(compiled, column.text.substr(0, window_end), pos, deadline);
            if (rc == PCRE2_ERROR_NOMATCH) {
                pos = window_end;
                row = next_row;
                continue;
            }
            const PCRE2_SIZE *match = pcre2_get_ovector_pointer(compiled.match_data.get());
            if (rc < 0 || match[0] >= window_end) {
                // A limit reached over joined cells says nothing of the cells alone: let them decide, for
                // the rest of the column, so that a costly pattern does not pay the limit window after
                // window. (A match without a byte cannot happen here; were it to, this stays correct.)
                match_each_cell(compiled, plan, column, row_holding(column, row, pos), mask, deadline);
                return;
            }
            row = row_holding(column, row, match[0]);
            if (match[1] <= column.ends[row]) {
                mask[row] = 1;
            } else if (!mask[row]) {
                mask[row] = cell_matches(compiled, cell_of(column, row), deadline);
            }
            pos = column.ends[row];
            ++row;
        }
    }

    void match_anchored_literal(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::vector<char> &mask, search_deadline &deadline)
    {
        const std::string_view prefix = plan.literals.front();
        for (std::size_t row = 0; row < column.rows; ++row) {
            if (mask[row])
                continue;
            deadline.spend(1);
            const std::string_view cell = cell_of(column, row);
            if (!cell.starts_with(prefix))
                continue;
            if (plan.literal_is_whole) {
                mask[row] = 1;
            } else {
                mask[row] = cell_matches(compiled, cell, deadline);
            }
        }
    }

    void match_column(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::vector<char> &mask, search_deadline &deadline)
    {
        switch (plan.strategy) {
        case match_strategy::literal:
        case match_strategy::literal_alternation:
            for (std::size_t first = 0; first < plan.literals.size(); first += words_per_pass) {
                const std::size_t count = std::min(words_per_pass, plan.literals.size() - first);
                scan_words(column, std::span(plan.literals).subspan(first, count), deadline,
                    [&mask](std::size_t row) {
                        mask[row] = 1;
                    });
                deadline.check(); // a pattern of thousands of words is hundreds of passes
            }
            return;
        case match_strategy::every_cell:
            std::fill(mask.begin(), mask.end(), 1);
            return;
        case match_strategy::column_prefilter:
            prefilter_column(compiled, plan, column, mask, deadline);
            return;
        case match_strategy::anchored_prefix:
            match_anchored_literal(compiled, plan, column, mask, deadline);
            return;
        case match_strategy::required_literal:
            scan_words(column, plan.literals, deadline, [&](std::size_t row) {
                if (!mask[row])
                    mask[row] = cell_matches(compiled, cell_of(column, row), deadline);
            });
            return;
        case match_strategy::per_cell:
            match_each_cell(compiled, plan, column, 0, mask, deadline);
            return;
        }
    }

} // namespace

bool looks_ithkuilish(std::string_view text)
{
    if (code_point_count(text) <= 3)
        return true;
    // Both texts are valid UTF-8, so a whole sequence found in text is that very code point.
    for (std::size_t i = 0; i < special_chars.size();) {
        const std::size_t length = utf8_sequence_length(special_chars[i]);
        if (text.find(special_chars.substr(i, length)) != std::string_view::npos)
            return true;
        i += length;
    }
    return false;
}

std::string normalize_query(std::string_view raw)
{
    if (find_invalid_utf8(raw) != std::string_view::npos)
        return std::string(raw);
    return fold_case(trim_white_space(raw));
}

std::vector<std::size_t> search_columns(const std::vector<std::string> &columns, std::string_view query)
{
    std::vector<std::string> names;
    names.reserve(columns.size());
    for (const std::string &name : columns)
        names.push_back(fold_case(name));
    const auto named_with = [&names](std::initializer_list<std::string_view> fragments) {
        std::vector<std::size_t> picked;
        for (std::size_t c = 0; c < names.size(); ++c) {
            if (std::any_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
                    return names[c].find(fragment) != std::string::npos;
                }))
                picked.push_back(c);
        }
        return picked;
    };
    if (looks_ithkuilish(query))
        return named_with({"root", "affix"});
    std::vector<std::size_t> picked = named_with({"mean", "gloss", "def"});
    if (picked.empty()) {
        picked.resize(columns.size());
        std::iota(picked.begin(), picked.end(), std::size_t {0});
    }
    return picked;
}

table_view table_for_category(
    const LexiconTable &roots_df, const LexiconTable &affixes_df, std::string_view category)
{
    if (category == "Roots")
        return whole_table(roots_df);
    if (category == "Affixes")
        return whole_table(affixes_df);
    return combined_table(roots_df, affixes_df);
}

table_view search_lexicon(const LexiconTable &roots_df, const LexiconTable &affixes_df,
    std::string_view query, std::string_view category)
{
    return search_lexicon(roots_df, affixes_df, query, category, search_time_budget);
}

table_view search_lexicon(const LexiconTable &roots_df, const LexiconTable &affixes_df,
    std::string_view query, std::string_view category, std::chrono::steady_clock::duration budget)
{
    search_deadline deadline {budget};
    table_view view = table_for_category(roots_df, affixes_df, category);
    // Compiled even when no column is chosen, so that an invalid pattern is always reported.
    compiled_query compiled = compile_query(query);
    const search_plan plan = plan_search(query, compiled, deadline);
    const std::vector<std::size_t> chosen = search_columns(view.columns, query);

    // The view starts with every row in order; the matching ones are kept in place, so that a search
    // of a million rows never holds a second, growing list beside the first.
    std::size_t kept = 0;
    std::uint32_t first_row = 0;
    for (const table_view::part &part : view.parts) {
        const LexiconTable &table = *part.table;
        std::vector<char> mask(table.row_count, 0);
        // Every cell of a column this table lacks is missing, which reads as the empty text: when that
        // matches, so does every row, and the other columns need not be read.
        const bool lacks_a_column = std::any_of(chosen.begin(), chosen.end(), [&part](std::size_t column) {
            return part.column_of[column] == table_view::npos;
        });
        if (lacks_a_column && plan.matches_empty) {
            std::fill(mask.begin(), mask.end(), 1);
        } else {
            for (const std::size_t column : chosen) {
                if (const std::size_t source = part.column_of[column]; source != table_view::npos)
                    match_column(compiled, plan, folded_column(table, source), mask, deadline);
            }
        }
        for (std::size_t row = 0; row < mask.size(); ++row) {
            if (mask[row])
                view.rows[kept++] = first_row + static_cast<std::uint32_t>(row);
        }
        first_row += static_cast<std::uint32_t>(table.row_count);
    }
    view.rows.resize(kept);
    view.rows.shrink_to_fit();
    return view;
}

match_strategy match_strategy_for(std::string_view query)
{
    search_deadline deadline {search_time_budget};
    compiled_query compiled = compile_query(query);
    return plan_search(query, compiled, deadline).strategy;
}

} // namespace lexicon
