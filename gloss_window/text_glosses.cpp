// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/text_glosses.h"

#include "lexicon/base/ithkuil_letters.h"
#include "lexicon/base/table.h"
#include "search_tool/terminal_width.h"

#include <algorithm>

namespace gloss_window {

namespace {

    namespace words = lexicon::words;

    // How many cached words beyond those the current and previous rows use forget_unused allows
    // before it prunes. With 100 rows and 100 previous rows, a cache of 20,200 words stays and one
    // of 20,201 is pruned.
    constexpr std::size_t spare_words = 20'000;

    // Gives an empty view for a null table, an npos column or a column past the table's width, so
    // callers can treat empty as no text.
    std::string_view column_cell(const lexicon::lexicon_table *table, std::size_t row, std::size_t column)
    {
        if (table == nullptr || column == words::word_lexicon::npos || column >= table->columns.size())
            return {};
        return lexicon::cell_text(*table, row, column);
    }

    // Where the root's meaning stands in the gloss, as the glosser quotes it: the stem's gloss, else the
    // general meaning, between “ and ”.
    void find_root_meaning(glossed_word &g, const words::word_lexicon &lexicon)
    {
        const words::parsed_word &word = g.word;
        // Only formatives with root_type 0 have their root looked up. For any other word
        // bold_length stays 0, which the words model reads as nothing in bold.
        if (word.kind != words::word_kind::formative || word.formative.root_type != 0)
            return;
        const std::int64_t row = words::find_root(lexicon, word.text(word.formative.cr));
        if (row < 0)
            return;
        const auto r = static_cast<std::size_t>(row);
        const std::uint8_t stem = word.formative.stem;
        std::string_view meaning;
        // Stems 1 to 3 pick their own column. Any other stem, or an empty stem cell, falls back to
        // the root's general meaning.
        if (stem >= 1 && stem <= 3)
            meaning = column_cell(lexicon.roots, r, lexicon.stem[stem]);
        if (meaning.empty())
            meaning = column_cell(lexicon.roots, r, lexicon.root_meaning);
        if (meaning.empty())
            return;
        std::string quoted = "“";
        quoted.append(meaning);
        quoted += "”";
        // Only the first quoted occurrence counts. A gloss that does not quote the meaning leaves
        // nothing in bold.
        const std::size_t at = g.gloss.find(quoted);
        if (at == std::string::npos)
            return;
        // Offsets are in bytes and skip the 3-byte UTF-8 opening quote. For S1-“adult human”-PRX
        // the quote starts at 3, so bold_begin is 6 and bold_length is 11.
        g.bold_begin = at + std::string_view("“").size();
        g.bold_length = meaning.size();
    }

    // Returns the cached reading, or parses the word, glosses it (only when it parsed and a
    // lexicon is set) and caches it. The transparent hash lets a hit look up the view without
    // building a string. The glossed_word lives behind a unique_ptr, so the returned pointer
    // survives rehashing until forget_unused erases the entry.
    const glossed_word *read_word(text_glosses &g, std::string_view word)
    {
        const auto found = g.cache.find(word);
        if (found != g.cache.end())
            return found->second.get();
        auto made = std::make_unique<glossed_word>();
        words::parse_word(word, made->word);
        if (made->word.ok() && g.lexicon != nullptr) {
            words::append_gloss(made->gloss, made->word, *g.lexicon, words::gloss_style::brief);
            find_root_meaning(*made, *g.lexicon);
        }
        ++g.words_read;
        const glossed_word *kept = made.get();
        g.cache.emplace(std::string(word), std::move(made));
        return kept;
    }

} // namespace

// Words from both row lists are kept, since the previous update's rows are still read until the
// next update. Every other cached word is erased.
void forget_unused(text_glosses &g)
{
    if (g.cache.size() <= g.rows.size() + g.previous_rows.size() + spare_words)
        return;
    std::unordered_map<const glossed_word *, bool> used;
    for (const auto *list : {&g.rows, &g.previous_rows})
        for (const text_row &row : *list)
            if (row.glossed)
                used.emplace(row.glossed, true);
    for (auto it = g.cache.begin(); it != g.cache.end();) {
        if (used.contains(it->second.get()))
            ++it;
        else
            it = g.cache.erase(it);
    }
}

row_change update_text(text_glosses &g, std::string_view text)
{
    // The words before the last space, tab or line break ahead of the first byte that changed are
    // the same words, read the same way: the text is cut afresh only from there. Not when a quote
    // mark opens before it, since a quote changes how a later ’ is read.
    std::size_t same = 0;
    // same is the length of the common byte prefix, and restart backs up to the start of the word
    // it falls in. For lada kšala to lada kšal, same is 10 (š takes two bytes) and restart is 5,
    // just after the space.
    const std::size_t shorter = std::min(g.text.size(), text.size());
    while (same < shorter && g.text[same] == text[same])
        ++same;
    std::size_t restart = same;
    while (restart > 0 && text[restart - 1] != ' ' && text[restart - 1] != '\n' && text[restart - 1] != '\t')
        --restart;
    if (restart > 0 && text.substr(0, restart).find("\u2018") != std::string_view::npos)
        restart = 0;
    std::size_t kept = 0;
    // Rows that end before restart are kept as they are. In the example, lada ends at 4, below 5,
    // so kept is 1 and only kšal is cut again.
    while (kept < g.rows.size() && g.rows[kept].offset + g.rows[kept].length < restart)
        ++kept;
    // With no row kept, the whole text is cut from its start, so every offset and line number
    // comes from this pass.
    if (kept == 0)
        restart = 0;

    g.text.assign(text);
    words::split_text(std::string_view(g.text).substr(restart), g.cuts);
    // previous_rows serves as the new list's buffer. After the final swap it holds the old rows,
    // which the words model still reads while it tells the views of the change.
    std::vector<text_row> &rows = g.previous_rows;
    rows.clear();
    rows.reserve(kept + g.cuts.size());
    rows.insert(rows.end(), g.rows.begin(), g.rows.begin() + static_cast<std::ptrdiff_t>(kept));
    rows.resize(kept + g.cuts.size());
    // Line counting resumes at the last kept row's offset, so only the newlines after it are
    // counted.
    std::size_t line = kept > 0 ? rows[kept - 1].line : 0;
    std::size_t counted_to = kept > 0 ? rows[kept - 1].offset : 0;
    bool foreign_next =
        kept > 0 && rows[kept - 1].ok() && rows[kept - 1].glossed->word.carrier && !rows[kept - 1].in_chain;
    for (std::size_t k = 0; k < g.cuts.size(); ++k) {
        words::text_word cut = g.cuts[k];
        cut.offset += restart;
        text_row &row = rows[kept + k];
        line += static_cast<std::size_t>(std::count(g.text.begin() + static_cast<std::ptrdiff_t>(counted_to),
            g.text.begin() + static_cast<std::ptrdiff_t>(cut.offset), '\n'));
        counted_to = cut.offset;
        row.offset = cut.offset;
        row.length = cut.length;
        row.line = line;
        row.in_chain = cut.in_chain;
        const std::string_view word = std::string_view(g.text).substr(cut.offset, cut.length);
        // As the glosser reads a text: the word after a carrier is foreign text, and every member of a
        // hyphenated chain but the last is a concatenated formative.
        if (foreign_next && !cut.in_chain) {
            row.foreign_text.assign(word);
            foreign_next = false;
            continue;
        }
        // Rows holding the same word text share one glossed_word through the cache.
        row.glossed = read_word(g, word);
        const words::parsed_word &parsed = row.glossed->word;
        foreign_next = parsed.ok() && parsed.carrier && !cut.in_chain;
        if (!cut.in_chain || !parsed.ok())
            continue;
        const bool formative = parsed.kind == words::word_kind::formative;
        const bool concatenated = formative && parsed.formative.concatenation != 0;
        if (!cut.chain_last && !concatenated)
            row.chain_error = "in a chain joined by hyphens, every word before the last is a concatenated "
                              "formative (h, hw, hl, hr, hm or hn first)";
        else if (cut.chain_last && (!formative || concatenated))
            row.chain_error =
                "the last word of a chain joined by hyphens is a formative that is not concatenated";
    }

    // A concatenated formative written apart needs the formative it joins next, so a word's remark
    // depends on the word after it: the last word kept is looked at again with the words after it.
    for (std::size_t k = kept > 0 ? kept - 1 : 0; k < rows.size(); ++k) {
        // Notes are cleared first, because the kept rows were copied with their old notes. Chain
        // members, unread words, non-formatives, non-concatenated formatives and words whose parse
        // has its own note get none.
        text_row &row = rows[k];
        row.context_note = {};
        if (row.in_chain || !row.ok() || row.glossed->word.kind != words::word_kind::formative
            || row.glossed->word.formative.concatenation == 0 || !row.glossed->word.note.empty())
            continue;
        // Foreign text, which has no glossed word, never counts as the formative to join. A row
        // whose only fault is a chain error does count, since only its parse is checked.
        const bool parent_next = k + 1 < rows.size() && rows[k + 1].glossed != nullptr
            && rows[k + 1].glossed->word.ok()
            && rows[k + 1].glossed->word.kind == words::word_kind::formative;
        if (!parent_next)
            row.context_note = "a concatenated formative, with no formative after it to join";
    }

    row_change change;
    const std::size_t common = std::min(g.rows.size(), rows.size());
    // operator== compares the cached word and the notes but not offsets or lines, so a word that
    // only moves keeps its row. A space before lada gives first 1 and nothing removed or inserted.
    while (change.first < common && g.rows[change.first] == rows[change.first])
        ++change.first;
    std::size_t tail = 0;
    // The suffix is bounded by what the prefix left, so the two never overlap. For lada to lada
    // kšala, first is 1, tail 0, removed 0 and inserted 1.
    while (tail < common - change.first && g.rows[g.rows.size() - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    change.removed = g.rows.size() - change.first - tail;
    change.inserted = rows.size() - change.first - tail;
    std::swap(g.rows, rows);
    return change;
}

std::string_view written(const text_row &row)
{
    return row.glossed ? std::string_view(row.glossed->word.written) : std::string_view(row.foreign_text);
}

std::string_view reason(const text_row &row)
{
    // A chain error outranks the parse's error, and a foreign row has no reason. The written word
    // and ": " are dropped only when the error begins with exactly those.
    if (!row.chain_error.empty())
        return row.chain_error;
    if (row.glossed == nullptr)
        return {};
    const words::parsed_word &word = row.glossed->word;
    std::string_view why = word.error;
    if (why.starts_with(word.written) && why.substr(word.written.size()).starts_with(": "))
        why.remove_prefix(word.written.size() + 2);
    return why;
}

std::string shown_gloss(const text_row &row)
{
    if (row.foreign())
        return "foreign text, after a carrier: not read";
    if (!row.ok())
        return std::string(reason(row));
    return row.glossed->gloss;
}

std::string_view kind_text(const text_row &row)
{
    if (row.foreign())
        return "foreign text";
    if (!row.ok())
        return {};
    return words::kind_name(row.glossed->word.kind);
}

std::string gloss_line(const text_row &row)
{
    std::string line(written(row));
    line += '\t';
    if (row.foreign()) {
        line += "(foreign text)";
    } else if (!row.ok()) {
        line += "error: ";
        line += reason(row);
    } else {
        line += row.glossed->gloss;
    }
    return line;
}

std::string interlinear(const text_glosses &g)
{
    std::string out;
    std::string upper;
    std::string lower;
    // Trailing padding is trimmed. Each block ends in a line feed, and each block after the first
    // starts with one, which leaves a blank line between blocks.
    const auto finish = [&] {
        while (!upper.empty() && upper.back() == ' ')
            upper.pop_back();
        while (!lower.empty() && lower.back() == ' ')
            lower.pop_back();
        if (!out.empty())
            out += '\n';
        out += upper + '\n' + lower + '\n';
        upper.clear();
        lower.clear();
    };
    for (std::size_t i = 0; i < g.rows.size(); ++i) {
        const text_row &row = g.rows[i];
        const std::string_view word = written(row);
        const std::string gloss = row.foreign() ? std::string("(foreign text)")
            : row.ok()                          ? row.glossed->gloss
                                                : std::string("(not read)");
        // Widths count terminal columns, not bytes. lada is 4 wide and S1-“adult human”-PRX is 20,
        // so lada gets 17 spaces and the gloss gets one.
        const std::size_t word_width = search_tool::terminal_width(word);
        const std::size_t gloss_width = search_tool::terminal_width(gloss);
        const std::size_t width = std::max(word_width, gloss_width);
        upper.append(word);
        upper.append(width - word_width + 1, ' ');
        lower.append(gloss);
        lower.append(width - gloss_width + 1, ' ');
        // A block ends at the last row or where the next row is on another line of the text. Lines
        // without words add no block.
        if (i + 1 == g.rows.size() || g.rows[i + 1].line != row.line)
            finish();
    }
    return out;
}

entry_place find_entry(const words::word_lexicon &lexicon, const words::slot_line &line)
{
    entry_place place;
    if (!line.has_entry || line.missing || line.entry_form.empty())
        return place;
    // A trailing hyphen after at least one other character marks a root, so a lone hyphen is
    // looked up as an affix.
    place.root = line.entry_form.size() > 1 && line.entry_form.back() == '-';
    std::string key;
    lexicon::ithkuil_key(key, line.entry_form);
    const std::int64_t row = place.root ? words::find_root(lexicon, key) : words::find_affix(lexicon, key);
    if (row < 0)
        return place;
    place.found = true;
    place.row = static_cast<std::size_t>(row);
    if (line.entry_gloss.empty())
        return place;
    const lexicon::lexicon_table *table = place.root ? lexicon.roots : lexicon.affixes;
    // The first stem column (roots) or degree column (affixes) whose cell equals the slot's gloss
    // exactly becomes gloss_column. Later matches are ignored, and with no match it stays npos.
    const auto match = [&](std::size_t column) {
        if (place.gloss_column == static_cast<std::size_t>(-1)
            && column_cell(table, place.row, column) == line.entry_gloss)
            place.gloss_column = column;
    };
    if (place.root)
        for (const std::size_t column : lexicon.stem)
            match(column);
    else
        for (const std::size_t column : lexicon.degree)
            match(column);
    return place;
}

} // namespace gloss_window
