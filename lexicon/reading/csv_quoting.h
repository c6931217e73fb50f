// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexicon {

/// Appends field to out in double quotes, each quote in it doubled: the quoted field the reader reads
/// back as field, whatever it holds ("a,\"b\"" for a,"b").
inline void append_quoted_field(std::string &out, std::string_view field)
{
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace lexicon
