// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/lookup.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/csv_reader.h"
#include "lexicon/folded_columns.h"
#include "lexicon/search/search.h"
#include "lexicon/unmarked_columns.h"

#include <algorithm>
#include <stdexcept>

namespace search_tool {

namespace {

    // The loaded tables a category's table is made of, with their file names for messages.
    std::vector<std::pair<lexicon::LexiconTable *, const char *>> tables_of(
        lexicon::loaded_lexicon &tables, const std::string &category)
    {
        if (category == "Roots")
            return {{&tables.roots_df, lexicon::roots_file_name}};
        if (category == "Affixes")
            return {{&tables.affixes_df, lexicon::affixes_file_name}};
        return {
            {&tables.roots_df, lexicon::roots_file_name}, {&tables.affixes_df, lexicon::affixes_file_name}};
    }

    // Makes every column of the category's tables named as one of columns hold its cells in form. The
    // category's table names its columns as the loaded tables do (the combined one by exact name).
    void make_ready(lexicon_in_use &lexicon, const std::string &category,
        const std::vector<std::string> &names, lexicon::compared_form form)
    {
        for (const auto &[table, file_name] : tables_of(lexicon.tables, category)) {
            for (const std::string &name : names) {
                const auto found = std::find(table->columns.begin(), table->columns.end(), name);
                if (found == table->columns.end())
                    continue;
                const auto column = static_cast<std::size_t>(found - table->columns.begin());
                const auto key = std::make_pair(static_cast<const lexicon::LexiconTable *>(table), column);
                if (const auto ready = lexicon.ready.find(key);
                    ready != lexicon.ready.end() && ready->second == form)
                    continue;
                try {
                    if (form == lexicon::compared_form::lowercase)
                        lexicon::fold_column(table->cells[column], column + 1);
                    else
                        lexicon::unmark_column(table->cells[column], column + 1);
                } catch (const std::length_error &error) {
                    // As the window reports it when it lowercases every column at load.
                    throw lexicon::csv_error(std::string(file_name) + ": " + error.what());
                }
                lexicon.ready[key] = form;
            }
        }
    }

    std::string entries(std::size_t count)
    {
        return std::to_string(count) + (count == 1 ? " entry" : " entries");
    }

    // The rows the lookup finds, or none where it fails: a hint must not turn into an error.
    std::optional<std::size_t> rows_found(
        lexicon_in_use &lexicon, const lookup &search, const std::string &category)
    {
        try {
            return run_lookup(lexicon, search, category).rows.rows.size();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

} // namespace

lookup make_lookup(const search_request &request)
{
    lookup search;
    search.query = lexicon::normalize_query(request.query);
    if (search.query.empty())
        throw lexicon::search_error("the query is empty");
    search.forms = request.way == direction::by_look ? lexicon::looks_ithkuilish(search.query)
                                                     : request.way == direction::forms;
    search.form =
        request.ignore_marks ? lexicon::compared_form::lowercase_unmarked : lexicon::compared_form::lowercase;
    // Text that is not UTF-8 is kept as it is, for the search to report as the window does.
    const bool valid = lexicon::find_invalid_utf8(search.query) == std::string_view::npos;
    search.compared_query =
        request.ignore_marks && valid ? lexicon::compared_text(search.query, search.form) : search.query;
    return search;
}

lookup_result run_lookup(lexicon_in_use &lexicon, const lookup &search, const std::string &category)
{
    const lexicon::table_view whole =
        lexicon::table_for_category(lexicon.tables.roots_df, lexicon.tables.affixes_df, category);
    lookup_result result;
    result.searched =
        search.forms ? lexicon::form_columns(whole.columns) : lexicon::meaning_columns(whole.columns);
    std::vector<std::string> names;
    for (const std::size_t column : result.searched)
        names.push_back(whole.columns[column]);
    make_ready(lexicon, category, names, search.form);
    result.rows = lexicon::search_in_columns(
        lexicon.tables.roots_df, lexicon.tables.affixes_df, search.compared_query, category, result.searched);
    return result;
}

std::optional<std::string> nothing_found_hint(
    lexicon_in_use &lexicon, const search_request &request, const lookup &search)
{
    const std::string none = std::string("no ") + (search.forms ? "forms" : "meanings") + " match \""
        + search.query + "\"" + (request.ignore_marks ? " without marks" : "");
    lookup other_way = search;
    other_way.forms = !search.forms;
    if (const auto found = rows_found(lexicon, other_way, request.category); found && *found > 0)
        return none + "; as " + (other_way.forms ? "a form" : "a meaning") + " it finds " + entries(*found)
            + (request.way == direction::by_look ? ": add " : ": use ")
            + (other_way.forms ? "--forms" : "--meanings");
    if (request.ignore_marks)
        return std::nullopt;
    lookup unmarked = search;
    unmarked.form = lexicon::compared_form::lowercase_unmarked;
    unmarked.compared_query = lexicon::compared_text(search.query, unmarked.form);
    if (const auto found = rows_found(lexicon, unmarked, request.category); found && *found > 0)
        return none + "; with or without marks it finds " + entries(*found) + ": add --ignore-marks";
    return std::nullopt;
}

} // namespace search_tool
