// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/formats.h"

#include <nlohmann/json.hpp>

namespace search_tool {

namespace {

    void append_csv_field(std::string &out, std::string_view field, bool alone)
    {
        if (field.find_first_of(",\"\r\n") == std::string_view::npos && !(alone && field.empty())) {
            out += field;
            return;
        }
        out += '"';
        for (const char c : field) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }

    template <typename Field>
    void append_lines(std::string &out, const lexicon::table_view &rows, Field field)
    {
        for (std::size_t column = 0; column < rows.columns.size(); ++column)
            field(out, rows.columns[column], column);
        out += '\n';
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            for (std::size_t column = 0; column < rows.columns.size(); ++column)
                field(out, lexicon::cell_text(rows, i, column), column);
            out += '\n';
        }
    }

} // namespace

std::string tsv_field(std::string_view cell)
{
    std::string field;
    field.reserve(cell.size());
    for (const char c : cell) {
        switch (c) {
        case '\t':
            field += "\\t";
            break;
        case '\n':
            field += "\\n";
            break;
        case '\r':
            field += "\\r";
            break;
        case '\\':
            field += "\\\\";
            break;
        default:
            field += c;
        }
    }
    return field;
}

std::string tsv_text(const lexicon::table_view &rows)
{
    std::string out;
    append_lines(out, rows, [](std::string &line, std::string_view cell, std::size_t column) {
        if (column > 0)
            line += '\t';
        line += tsv_field(cell);
    });
    return out;
}

std::string csv_text(const lexicon::table_view &rows)
{
    std::string out;
    const bool alone = rows.columns.size() == 1;
    append_lines(out, rows, [alone](std::string &line, std::string_view cell, std::size_t column) {
        if (column > 0)
            line += ',';
        append_csv_field(line, cell, alone);
    });
    return out;
}

std::string json_text(const lexicon::table_view &rows)
{
    // One object, its keys made once, whose values each row overwrites: 11,671 rows took 36 to 62 ms of
    // CPU so, and 82 to 104 ms with a new object per row (a busy machine, the same text). The names of a
    // table's columns are unique, so the object holds one value per column, in the columns' order.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const std::string &column : rows.columns)
        row[column] = "";
    std::string out = "[";
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        std::size_t column = 0;
        for (nlohmann::ordered_json &value : row)
            value.get_ref<std::string &>().assign(lexicon::cell_text(rows, i, column++));
        out += i == 0 ? "\n  " : ",\n  ";
        out += row.dump();
    }
    out += rows.rows.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace search_tool
