// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Runs a fuzzed pattern over a small fuzzed pair of tables and checks the rows search_lexicon returns
// against a plain per-cell PCRE2 match (the interpreter, no JIT, no shortcuts), so that a fast path
// that skips or invents rows shows up. A search_error is the expected answer to a bad pattern.
//
// Input layout:
//   byte 0        category and columns: (b % 4) picks "Roots", "Affixes", "All" or "Other" (another
//                 name for the combined table); b & 4 names the affixes' second column "Description"
//                 instead of "Meaning", so that an English query searches every column of "Affixes"
//   up to '\n'    the raw search text, normalised as the window does
//   then          one line per row, cells split by '\t' (Root or Affix, then the meaning); a line "--"
//                 switches from the roots to the affixes; '\v' in a cell stands for a line break, and
//                 a cell that starts with '~' for the rest of it repeated to 20,000 bytes or more, so
//                 that a column can outgrow the stretch of joined cells the search hands PCRE2 at once
// A search text that starts with '~' stands for the rest of it with every '@' replaced by 1,500 words
// joined by '|', a pattern too large for automatic callouts. The tables are built by the real CSV
// reader, as loading builds them.
#include "lexicon/base/table.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/search/regex_engine.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/long_patterns.h"
#include "tests/support/pcre2_handles.h"
#include "tests/support/table_builder.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace test_support;

namespace {

[[noreturn]] void fail(const char *what, std::size_t row = 0)
{
    std::fprintf(stderr, "search_fuzz: %s (row %zu)\n", what, row);
    __builtin_trap();
}

void check(bool ok, const char *what, std::size_t row = 0)
{
    if (!ok)
        fail(what, row);
}

constexpr std::size_t long_cell = 20000;

// Loaded cells are valid UTF-8 without NUL (the reader rejects anything else), so the fuzzed ones are
// made so too.
std::string clean_cell(std::string_view raw)
{
    const bool repeat = raw.size() > 1 && raw.front() == '~';
    if (repeat)
        raw.remove_prefix(1);
    std::string unit(raw);
    std::replace(unit.begin(), unit.end(), '\v', '\n');
    std::replace(unit.begin(), unit.end(), '\0', '?');
    for (std::size_t from = 0, bad;
         (bad = lexicon::find_invalid_utf8(std::string_view(unit).substr(from))) != std::string_view::npos;) {
        unit[from + bad] = '?';
        from += bad + 1;
    }
    if (!repeat)
        return unit;
    while (unit.size() < long_cell)
        unit += unit;
    return unit;
}

// One row of cells from a line, as many as there are columns.
std::vector<std::string> row_cells(std::string_view line, std::size_t columns)
{
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::size_t tab = line.find('\t');
        cells.push_back(clean_cell(line.substr(0, tab)));
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    return cells;
}

std::string expand_words(std::string_view raw)
{
    if (!raw.starts_with('~'))
        return std::string(raw);
    static const std::string words = test_support::six_letter_words(1500);
    std::string out;
    for (const char c : raw.substr(1)) {
        if (c == '@')
            out += words;
        else
            out += c;
    }
    return out;
}

// The column rule, written out again from its description rather than shared with the library.
bool looks_ithkuilish_plain(std::string_view query)
{
    std::size_t code_points = 0;
    for (const char c : query)
        code_points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (code_points <= 3)
        return true;
    const std::string_view specials = lexicon::special_chars;
    for (std::size_t i = 0; i < specials.size();) {
        std::size_t length = 1;
        while (
            i + length < specials.size() && (static_cast<unsigned char>(specials[i + length]) & 0xC0) == 0x80)
            ++length;
        if (query.find(specials.substr(i, length)) != std::string_view::npos)
            return true;
        i += length;
    }
    return false;
}

bool name_has(std::string_view name, std::initializer_list<std::string_view> fragments)
{
    std::string lower(name);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return std::any_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
        return lower.find(fragment) != std::string::npos;
    });
}

std::vector<std::string> chosen_columns(const std::vector<std::string> &columns, std::string_view query)
{
    std::vector<std::string> chosen;
    const bool ithkuilish = looks_ithkuilish_plain(query);
    for (const std::string &name : columns) {
        if (ithkuilish ? name_has(name, {"root", "affix"}) : name_has(name, {"mean", "gloss", "def"}))
            chosen.push_back(name);
    }
    if (!ithkuilish && chosen.empty())
        chosen = columns;
    return chosen;
}

using test_support::pcre2_code_ptr;
using test_support::pcre2_compile_context_ptr;
using test_support::pcre2_jit_stack_ptr;
using test_support::pcre2_match_context_ptr;
using test_support::pcre2_match_data_ptr;

enum class verdict { match, no_match, unknown };

struct oracle
{
    pcre2_code_ptr code;
    pcre2_match_data_ptr match_data;
    pcre2_match_context_ptr context;

    verdict run(std::string_view subject) const
    {
        const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
            0, 0, match_data.get(), context.get());
        if (rc >= 0)
            return verdict::match;
        return rc == PCRE2_ERROR_NOMATCH ? verdict::no_match : verdict::unknown;
    }
};

// PCRE2 restarts its match limit at every start position, so one match call costs up to the
// subject's length times the limit. The plain match shares this many steps among all the places it
// tries, so that a catastrophic pattern over long cells costs the fuzzer a fraction of a second; a limit
// hit only makes the row's verdict unknown.
constexpr std::size_t oracle_step_budget = 20'000'000;
constexpr std::size_t oracle_max_match_limit = 200'000;

std::size_t column_index(const lexicon::lexicon_table &table, std::string_view name)
{
    const auto found = std::find(table.columns.begin(), table.columns.end(), name);
    return found == table.columns.end() ? lexicon::table_view::npos
                                        : static_cast<std::size_t>(found - table.columns.begin());
}

bool jit_refuses_a_cell(const oracle &plain, const std::vector<const lexicon::lexicon_table *> &tables,
    const std::vector<std::string> &chosen)
{
    if (pcre2_jit_compile(plain.code.get(), PCRE2_JIT_COMPLETE) != 0)
        return false;
    const pcre2_match_context_ptr context(pcre2_match_context_create(nullptr));
    const pcre2_jit_stack_ptr stack(
        pcre2_jit_stack_create(lexicon::jit_stack_start, lexicon::jit_stack_max, nullptr));
    if (!context || !stack)
        return false;
    pcre2_set_match_limit(context.get(), lexicon::match_limit);
    pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
    const auto refuses = [&](std::string_view cell) {
        const int rc = pcre2_jit_match(plain.code.get(), reinterpret_cast<PCRE2_SPTR>(cell.data()),
            cell.size(), 0, 0, plain.match_data.get(), context.get());
        return rc < 0 && rc != PCRE2_ERROR_NOMATCH;
    };
    // The search asks first whether the pattern matches the empty text, even over a table of no rows:
    // (?0) fails there with the match limit, and so in every category.
    if (refuses(std::string_view()))
        return true;
    for (const lexicon::lexicon_table *table : tables) {
        for (const std::string &name : chosen) {
            const std::size_t c = column_index(*table, name);
            for (std::size_t r = 0; r < table->row_count; ++r) {
                if (refuses(c == lexicon::table_view::npos ? std::string_view()
                                                           : lexicon::lowercased_text(*table, r, c)))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string raw_query = expand_words(rest.substr(0, newline));
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

    static constexpr std::string_view categories[] = {"Roots", "Affixes", "All", "Other"};
    const std::string_view category = categories[control % 4];
    const std::vector<std::string> roots_columns {"Root", "Meaning"};
    const std::vector<std::string> affixes_columns {"Affix", (control & 4) ? "Description" : "Meaning"};
    test_support::cells_by_row roots_rows;
    test_support::cells_by_row affixes_rows;
    test_support::cells_by_row *filling = &roots_rows;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line == "--")
            filling = &affixes_rows;
        else
            filling->push_back(row_cells(line, 2));
    }
    const lexicon::lexicon_table roots_df = test_support::table_from_cells(roots_columns, roots_rows);
    const lexicon::lexicon_table affixes_df = test_support::table_from_cells(affixes_columns, affixes_rows);

    const std::string query = lexicon::normalize_query(raw_query);
    // The window stops at an empty query with its "Info" box before any search.
    if (query.empty())
        return 0;
    lexicon::table_view result;
    bool refused = false;
    bool stopped_by_clock = false;
    const auto search = [&] {
        const auto started = std::chrono::steady_clock::now();
        try {
            result = lexicon::search_lexicon(roots_df, affixes_df, query, category);
        } catch (const lexicon::search_error &error) {
            refused = true;
            // Only a search that really ran for its whole budget may say it was stopped; how long a
            // search takes here depends on the load of the machine, so that is not judged further.
            if (std::string_view(error.what()).starts_with("the search was stopped")) {
                check(std::chrono::steady_clock::now() - started >= lexicon::search_time_budget,
                    "search stopped by the clock before its time budget ran out");
                stopped_by_clock = true;
            }
        }
    };

    if (lexicon::find_invalid_utf8(raw_query) != std::string_view::npos) {
        search();
        check(refused, "a pattern that is not UTF-8 was searched");
        return 0;
    }
    check(lexicon::find_invalid_utf8(query) == std::string_view::npos, "normalize_query made invalid UTF-8");

    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    oracle plain;
    // The options the search documents: UTF and UCP, and LF alone as the line end.
    const pcre2_compile_context_ptr compile_context(pcre2_compile_context_create(nullptr));
    if (!compile_context)
        return 0;
    pcre2_set_newline(compile_context.get(), PCRE2_NEWLINE_LF);
    plain.code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(query.data()), query.size(),
        PCRE2_UTF | PCRE2_UCP, &error_code, &error_offset, compile_context.get()));
    if (!plain.code) {
        search();
        check(refused, "search_lexicon accepted a pattern PCRE2 rejects");
        return 0;
    }
    plain.match_data.reset(pcre2_match_data_create_from_pattern(plain.code.get(), nullptr));
    plain.context.reset(pcre2_match_context_create(nullptr));
    if (!plain.match_data || !plain.context)
        return 0;

    // What the category searches, built here from the tables themselves.
    std::vector<const lexicon::lexicon_table *> tables;
    if (category == "Roots")
        tables = {&roots_df};
    else if (category == "Affixes")
        tables = {&affixes_df};
    else
        tables = {&roots_df, &affixes_df};
    std::vector<std::string> columns;
    for (const lexicon::lexicon_table *table : tables) {
        for (const std::string &name : table->columns) {
            if (std::find(columns.begin(), columns.end(), name) == columns.end())
                columns.push_back(name);
        }
    }
    const std::vector<std::string> chosen = chosen_columns(columns, query);

    std::size_t places = 0;
    for (const lexicon::lexicon_table *table : tables) {
        for (const std::string &name : chosen) {
            const std::size_t c = column_index(*table, name);
            for (std::size_t r = 0; r < table->row_count; ++r) {
                const std::size_t length =
                    c == lexicon::table_view::npos ? 0 : lexicon::lowercased_text(*table, r, c).size();
                places += length + 1;
            }
        }
    }
    pcre2_set_match_limit(plain.context.get(),
        static_cast<std::uint32_t>(std::clamp<std::size_t>(
            oracle_step_budget / std::max<std::size_t>(places, 1), 1, oracle_max_match_limit)));

    std::vector<verdict> expected;
    bool any_unknown = false;
    for (const lexicon::lexicon_table *table : tables) {
        std::vector<std::size_t> indices;
        for (const std::string &name : chosen)
            indices.push_back(column_index(*table, name));
        for (std::size_t r = 0; r < table->row_count; ++r) {
            verdict row = verdict::no_match;
            for (const std::size_t c : indices) {
                // A cell of a column the table lacks is missing: the empty text, searched as such.
                const verdict cell =
                    plain.run(c == lexicon::table_view::npos ? std::string_view()
                                                             : lexicon::lowercased_text(*table, r, c));
                if (cell == verdict::match) {
                    row = verdict::match;
                    break;
                }
                if (cell == verdict::unknown)
                    row = verdict::unknown;
            }
            any_unknown |= row == verdict::unknown;
            expected.push_back(row);
        }
    }

    search();

    if (refused) {
        // A valid pattern may only be refused when matching some cell on its own, or the empty text,
        // hits a limit. The JIT counts its limit differently from the interpreter, so a cell the plain
        // match settled is tried again the way the search runs it (JIT, its match limit of one million).
        check(stopped_by_clock || any_unknown || jit_refuses_a_cell(plain, tables, chosen),
            "search_lexicon refused a pattern that matches every cell within limits");
        return 0;
    }

    check(result.columns == columns, "result columns are not the category's columns");
    check(result.tables.size() == tables.size(), "result has the wrong number of drawn tables");
    for (std::size_t p = 0; p < tables.size(); ++p) {
        check(result.tables[p].table == tables[p], "result drawn table points at the wrong table", p);
        check(result.tables[p].column_of.size() == columns.size(),
            "result part maps the wrong number of columns", p);
    }
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        check(result.rows[i] < expected.size(), "result row out of range", i);
        check(i == 0 || result.rows[i - 1] < result.rows[i], "result rows not strictly increasing", i);
    }

    std::size_t next = 0;
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const bool returned = next < result.rows.size() && result.rows[next] == row;
        if (expected[row] == verdict::match)
            check(returned, "a matching row is missing from the result", row);
        if (expected[row] == verdict::no_match)
            check(!returned, "the result holds a row that does not match", row);
        if (returned) {
            // The row must read back, through the view, as the table holds it.
            std::size_t table_row = row;
            std::size_t part = 0;
            while (table_row >= tables[part]->row_count) {
                table_row -= tables[part]->row_count;
                ++part;
            }
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::size_t source = column_index(*tables[part], columns[c]);
                const std::string_view want = source == lexicon::table_view::npos
                    ? std::string_view()
                    : lexicon::cell_text(*tables[part], table_row, source);
                check(lexicon::cell_text(result, next, c) == want, "a result cell reads back wrong", row);
            }
            ++next;
        }
    }
    return 0;
}
