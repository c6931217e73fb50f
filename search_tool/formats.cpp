// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/formats.h"

#include "lexicon/reading/csv_quoting.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace search_tool {

namespace {

    void append_csv_field(std::string &out, std::string_view field, bool alone)
    {
        if (field.find_first_of(",\"\r\n") == std::string_view::npos && !(alone && field.empty())) {
            out += field;
            return;
        }
        lexicon::append_quoted_field(out, field);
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
    // Written by hand, with the library's own escaping for the cells that need any: a row object
    // dumped whole took 95 of the 1,136 million instructions of a search of 11,671 rows of a 110 MB
    // lexicon, its keys escaped again in every row. The cells are valid UTF-8 (the reader checks them),
    // so one without a quote, a backslash or a control character is written as it is, as the library
    // writes it.
    std::string out = "[";
    nlohmann::detail::serializer<nlohmann::json> library(nlohmann::detail::output_adapter<char>(out), ' ');
    nlohmann::json value = std::string();
    std::string &value_text = value.get_ref<std::string &>();
    const auto append_string = [&](std::string_view text) {
        const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        });
        if (plain) {
            out += '"';
            out += text;
            out += '"';
            return;
        }
        value_text.assign(text);
        library.dump(value, false, false, 0);
    };
    std::vector<std::string> keys;
    for (const std::string &column : rows.columns) {
        append_string(column);
        keys.push_back(out.substr(1) + ":");
        out.resize(1);
    }
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        out += i == 0 ? "\n  {" : ",\n  {";
        for (std::size_t column = 0; column < keys.size(); ++column) {
            if (column > 0)
                out += ',';
            out += keys[column];
            append_string(lexicon::cell_text(rows, i, column));
        }
        out += '}';
    }
    out += rows.rows.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace search_tool
