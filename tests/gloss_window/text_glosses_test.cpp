// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/text_glosses.h"
#include "lexicon/reading/load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gloss_window;

// The words fixture: -M-, -L-, -ţř and -t among its rows.
struct gloss_text : ::testing::Test
{
    static void SetUpTestSuite()
    {
        lexicon::load_result loaded = lexicon::load_lexicon(LOOKUP_TEST_DATA "/words_lexicon", false);
        ASSERT_TRUE(loaded.tables) << loaded.failure.message;
        tables = new lexicon::loaded_lexicon(std::move(*loaded.tables));
        words = new lexicon::words::word_lexicon(
            lexicon::words::index_lexicon(tables->roots_df, tables->affixes_df));
    }

    static void TearDownTestSuite()
    {
        delete words;
        delete tables;
    }

    text_glosses glosses() const
    {
        text_glosses g;
        g.lexicon = words;
        return g;
    }

    static lexicon::loaded_lexicon *tables;
    static lexicon::words::word_lexicon *words;
};

lexicon::loaded_lexicon *gloss_text::tables = nullptr;
lexicon::words::word_lexicon *gloss_text::words = nullptr;

TEST_F(gloss_text, an_edit_replaces_only_the_rows_of_the_words_it_changed)
{
    struct edit
    {
        std::string before;
        std::string after;
        std::size_t first, removed, inserted, read;
    };

    // read: the words read for the new text (the cache's misses).
    const std::vector<edit> edits {
        {"", "lada", 0, 0, 1, 1}, {"lada", "lada kšala", 1, 0, 1, 1}, {"lada kšala", "lada kšal", 1, 1, 1, 1},
        {"lada kšala", " lada  kšala", 2, 0, 0, 0}, // moved, not changed
        {"lada kšala", "kšala lada", 0, 2, 2, 0}, // both words known already
        {"lada lada lada", "lada ladä lada", 1, 1, 1, 1}, {"lada. Kšala", "lada", 1, 1, 0, 0},
        {"lada", "", 0, 1, 0, 0},
        {"hlala", "hlala lada", 0, 1, 2, 1}, // the first word loses its remark: its row changes too
    };
    for (const edit &e : edits) {
        SCOPED_TRACE(e.before + " -> " + e.after);
        text_glosses g = glosses();
        update_text(g, e.before);
        const std::size_t read_before = g.words_read;
        const row_change change = update_text(g, e.after);
        EXPECT_EQ(change.first, e.first);
        EXPECT_EQ(change.removed, e.removed);
        EXPECT_EQ(change.inserted, e.inserted);
        EXPECT_EQ(g.words_read - read_before, e.read);
    }
}

TEST_F(gloss_text, an_edit_reads_the_text_as_the_words_library_reads_it)
{
    // The edit keeps the words before it and cuts the text again from the space before it: every word
    // must come out as the library's own reading of the whole text gives it, with a carrier's foreign
    // word, a chain, a quote, a concatenated formative's remark and the lines among them.
    struct edit
    {
        std::string before;
        std::string after;
    };

    const std::vector<edit> edits {
        {"lada kšala", "lada kšalal"},
        {"sala", "sala Xyzzy"}, // the carrier before the place cut again
        {"sala Xyzzy lada", "sala Xyzzz lada"},
        {"hlala-lad", "hlala-lada"}, // a chain
        {"lada hlala-lad", "lada hlala-ladal"},
        {"hlala", "hlala lada"}, // the formative it joins comes after it
        {"hlala lada", "hlala wezvwïmpa"}, // and goes
        {"‘lada u’ lada u", "‘lada u’ lada u’"}, // the quote is closed: this ’ is a glottal stop
        {"‘lada lada u", "‘lada lada u’"}, // this one closes the quote
        {"lada\nlada\n\nkšala", "lada\nlada\n\nkšalal"},
        {"lada lada", "lada"},
        {"lada lada.", "lada lad"},
        {"lada  lada", "lada\tlad\n"},
    };
    std::vector<lexicon::words::text_word> cuts;
    std::vector<lexicon::words::parsed_word> read;
    for (const edit &e : edits) {
        SCOPED_TRACE(e.before + " -> " + e.after);
        text_glosses edited = glosses();
        update_text(edited, e.before);
        update_text(edited, e.after);
        std::string shown;
        for (const text_row &row : edited.rows) {
            const std::string_view note =
                row.glossed && !row.glossed->word.note.empty() ? row.glossed->word.note : row.context_note;
            shown += std::to_string(row.offset) + " " + gloss_line(row) + " / " + std::string(note) + "\n";
        }
        std::string expected;
        const std::size_t count = lexicon::words::read_text(e.after, cuts, read);
        for (std::size_t i = 0; i < count; ++i) {
            const lexicon::words::parsed_word &word = read[i];
            std::string gloss;
            if (word.kind == lexicon::words::word_kind::foreign_text)
                gloss = "(foreign text)";
            else if (!word.ok())
                gloss = "error: " + word.error.substr(word.written.size() + 2);
            else
                lexicon::words::append_gloss(gloss, word, *words, lexicon::words::gloss_style::brief);
            expected += std::to_string(cuts[i].offset) + " " + word.written + "\t" + gloss + " / "
                + std::string(word.note) + "\n";
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(gloss_text, rows_show_the_gloss_line_the_gloss_program_writes)
{
    text_glosses g = glosses();
    update_text(g, "Malëuţřait lada.\nLalo-lada wezvwïmpa");
    ASSERT_EQ(g.rows.size(), 5u);
    const std::vector<std::string> lines {
        "Malëuţřait\tS1-“linguistic utterance for communication”-‘A "
        "feedback-driven/self-sustaining/autopoietic "
        "system based on X’₂-‘this’₂",
        "lada\tS1-“adult human”-PRX",
        "Lalo\terror: in a chain joined by hyphens, every word before the last is a concatenated formative "
        "(h, hw, "
        "hl, hr, hm or hn first)",
        "lada\tS1-“adult human”-PRX",
        "wezvwïmpa\terror: ï is not a New Ithkuil letter",
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(gloss_line(g.rows[i]), lines[i]) << i;
    EXPECT_EQ(kind_text(g.rows[0]), "formative");
    EXPECT_EQ(kind_text(g.rows[4]), "");
    EXPECT_EQ(g.rows[1].line, 0u);
    EXPECT_EQ(g.rows[2].line, 1u);
    // The same word in two places is read once.
    EXPECT_EQ(g.rows[1].glossed, g.rows[3].glossed);
}

TEST_F(gloss_text, the_roots_meaning_is_found_in_the_gloss)
{
    struct bold_case
    {
        std::string word;
        std::string bold; ///< empty: no part in bold
    };

    const std::vector<bold_case> cases {
        {"lada", "adult human"}, {"Malëuţřait", "linguistic utterance for communication"},
        {"lowes", ""}, // a referential: no root
        {"ždata", ""}, // a root the fixture lacks: its letters, unquoted
    };
    for (const bold_case &c : cases) {
        SCOPED_TRACE(c.word);
        text_glosses g = glosses();
        update_text(g, c.word);
        ASSERT_EQ(g.rows.size(), 1u);
        ASSERT_TRUE(g.rows[0].ok()) << reason(g.rows[0]);
        const glossed_word &w = *g.rows[0].glossed;
        EXPECT_EQ(w.gloss.substr(w.bold_begin, w.bold_length), c.bold);
    }
}

TEST_F(gloss_text, the_word_after_a_carrier_is_foreign_text)
{
    text_glosses g = glosses();
    update_text(g, "sala Xyzzy lada");
    ASSERT_EQ(g.rows.size(), 3u);
    ASSERT_TRUE(g.rows[0].ok()) << reason(g.rows[0]);
    EXPECT_TRUE(g.rows[1].foreign());
    EXPECT_EQ(gloss_line(g.rows[1]), "Xyzzy\t(foreign text)");
    EXPECT_TRUE(g.rows[2].ok());
    // The foreign word changing is a change of its row even though it is never read.
    const row_change change = update_text(g, "sala Plugh lada");
    EXPECT_EQ(change.first, 1u);
    EXPECT_EQ(change.inserted, 1u);
}

TEST_F(gloss_text, interlinear_pads_each_column_to_the_wider_of_word_and_gloss)
{
    text_glosses g = glosses();
    // Two lines with words and a blank one between them; the chair is two terminal columns wide, and
    // each column is as wide as the wider of its word and its gloss, one space apart.
    update_text(g, "Lada kštala.\n\n  wezvwïmpa ždata\n");
    EXPECT_EQ(interlinear(g),
        "Lada" + std::string(17, ' ')
            + "kštala\n"
              "S1-“adult human”-PRX S1-“🪑 chair”\n"
              "\n"
              "wezvwïmpa  ždata\n"
              "(not read) S1-žd-MSS\n");
    update_text(g, "");
    EXPECT_EQ(interlinear(g), "");
}

TEST_F(gloss_text, a_slot_leads_to_its_entry_and_the_column_of_its_gloss)
{
    text_glosses g = glosses();
    update_text(g, "Malëuţřait");
    ASSERT_TRUE(g.rows[0].ok());
    std::vector<lexicon::words::slot_line> lines;
    lexicon::words::describe_slots(g.rows[0].glossed->word, *words, lines);

    struct expected_entry
    {
        std::string slot_letters;
        bool root;
        std::string form;
        std::string column;
    };

    const std::vector<expected_entry> entries {
        {"m", true, "-M-", "Stem 1 Gloss"},
        {"ëuţř", false, "-ţř", "Degree 5 Gloss"},
        {"ait", false, "-t", "Degree 1 Gloss"},
    };
    std::size_t seen = 0;
    for (const lexicon::words::slot_line &line : lines) {
        const entry_place place = find_entry(*words, line);
        if (!line.has_entry) {
            EXPECT_FALSE(place.found) << line.slot;
            continue;
        }
        ASSERT_LT(seen, entries.size());
        const expected_entry &e = entries[seen++];
        SCOPED_TRACE(e.form);
        EXPECT_EQ(line.letters, e.slot_letters);
        ASSERT_TRUE(place.found);
        EXPECT_EQ(place.root, e.root);
        const lexicon::lexicon_table &table = e.root ? tables->roots_df : tables->affixes_df;
        EXPECT_EQ(lexicon::cell_text(table, place.row, 0), e.form);
        ASSERT_LT(place.gloss_column, table.columns.size());
        EXPECT_EQ(table.columns[place.gloss_column], e.column);
    }
    EXPECT_EQ(seen, entries.size());
}

TEST_F(gloss_text, the_cache_forgets_dropped_words_once_it_has_grown_far_past_the_text)
{
    text_glosses g = glosses();
    // Typing leaves a trail of words the text no longer has; a few are kept, for an undo.
    for (const char *text : {"lada", "ladal", "ladall", "lada"}) {
        update_text(g, text);
        forget_unused(g);
    }
    EXPECT_EQ(g.cache.size(), 3u);
    // Tens of thousands are not: the cache keeps the text's own words (and the previous text's).
    std::string text;
    for (int i = 0; i < 25'000; ++i) {
        text = "la" + std::to_string(i);
        update_text(g, text);
        forget_unused(g);
    }
    EXPECT_LT(g.cache.size(), 21'000u);
    update_text(g, "lada lada");
    forget_unused(g);
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(written(g.rows[1]), "lada");
    EXPECT_EQ(g.rows[1].glossed->gloss, "S1-“adult human”-PRX");
}

} // namespace
