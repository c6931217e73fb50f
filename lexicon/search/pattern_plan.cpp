// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/pattern_plan.h"

#include "lexicon/base/byte_scan.h"
#include "lexicon/base/unicode_text.h"

#include <algorithm>

namespace lexicon {

namespace {

    bool is_digit_of(char c, int base)
    {
        if (base == 8)
            return c >= '0' && c <= '7';
        if (base == 10)
            return c >= '0' && c <= '9';
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

} // namespace

std::size_t skip_escape(std::string_view pattern, std::size_t i)
{
    constexpr std::size_t npos = std::string_view::npos;
    if (i + 1 >= pattern.size())
        return npos;
    const char c = pattern[i + 1];
    std::size_t next = i + 2;
    const auto skip_digits = [&](int base, std::size_t most) {
        for (std::size_t n = 0; n < most && next < pattern.size() && is_digit_of(pattern[next], base); ++n)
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

namespace {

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

} // namespace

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

search_plan plan_search(std::string_view query, bool matches_empty)
{
    search_plan plan;
    plan.matches_empty = matches_empty;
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
        plan.strategy = plan.matches_empty ? match_strategy::every_cell : match_strategy::column_prefilter;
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

} // namespace lexicon
