// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "bench/lexicon_generator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace lexicon_bench {

namespace {

    // Bump whenever the output changes, so that data kept from an earlier run is written anew.
    constexpr int generator_version = 2;

    // Separate fixed seeds, so that the affixes file stays the same whatever the number of roots.
    constexpr std::uint64_t roots_seed = 0x1d2c3b4a59687706ULL;
    constexpr std::uint64_t affixes_seed = 0x8e7f6a5b4c3d2e1fULL;

    // The files read for words, in this order; any that a system lacks is skipped.
    constexpr std::array license_files {"Apache-2.0", "Artistic", "GFDL-1.3", "GPL-3", "LGPL-2.1", "MPL-2.0"};

    // Root forms draw from these capitals and affix forms from the small letters below. Each entry
    // is a string because several letters take more than one UTF-8 byte. The test's take_letter
    // keeps the same two lists, so a letter added here must be added there too, or the form check
    // fails.
    constexpr std::array upper_consonants {"B", "C", "Č", "D", "Ḑ", "F", "G", "H", "J", "K", "L", "Ļ", "M",
        "N", "Ň", "P", "R", "Ř", "S", "Š", "T", "Ţ", "V", "X", "Z", "Ž", "Ẓ", "W", "Y"};
    constexpr std::array lower_consonants {"b", "c", "č", "d", "ḑ", "f", "g", "h", "j", "k", "l", "ļ", "m",
        "n", "ň", "p", "r", "ř", "s", "š", "t", "ţ", "v", "x", "z", "ž", "ẓ", "w", "y"};
    // form() places this between two consonants of a form, never first or last.
    constexpr std::string_view glottal_stop = "’";

    // Mixed in at a low rate, so that lexicon-like queries (water, light, dark) have a realistic number of
    // hits.
    constexpr std::array lexicon_words {"water", "light", "dark", "darkness", "sunlight", "daylight",
        "twilight", "rain", "snow", "hail", "tree", "shrub", "bush", "knife", "chair", "stool", "throne",
        "box", "carton", "bucket", "tub", "yellow", "gold", "joy", "happiness", "plant", "animal", "fungus",
        "event", "change", "joke", "prank", "dog", "wolf", "cat", "human", "child", "saltwater", "lightning",
        "river"};
    // These put non-ASCII letters and spaces inside one gloss word. The test looks for é or ü to
    // see that such letters survive a load.
    constexpr std::array loanwords {"café", "naïve", "über", "déjà vu", "résumé", "façade", "crème brûlée",
        "müesli", "piñata", "jalapeño", "fiancée", "doppelgänger"};
    // Each affix row takes one of these, or leaves the cell empty about one time in twenty.
    constexpr std::array gradients {"D1", "D2", "A1", "A2", "C", "0"};
    // These are the labels for degree_definitions, which spreads its two to four entries over this
    // list in order.
    constexpr std::array degrees {"1", "2", "3", "5", "7", "9"};

    // This is the one source of randomness: every generator function advances this state. The
    // output bytes therefore depend on the exact number and order of draws, and any change to them
    // calls for a new generator_version.
    struct splitmix64
    {
        std::uint64_t state = 0;
    };

    // Adds a fixed step to the state, then scrambles the sum with shifts and multiplies. Unsigned
    // 64-bit arithmetic wraps the same way on every platform, so one seed gives one sequence
    // everywhere.
    std::uint64_t next_random(splitmix64 &rng)
    {
        std::uint64_t z = (rng.state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // The modulo bias is far below anything the benchmarks could notice, and the result is the same
    // everywhere.
    std::size_t below(splitmix64 &rng, std::size_t n)
    {
        // n must not be zero. For n = 1000 the result is 0 to 999.
        return static_cast<std::size_t>(next_random(rng) % n);
    }

    // True for about n calls in 1000: per_mille(rng, 30) holds roughly 3% of the time, and an n of
    // 1000 or more always holds.
    bool per_mille(splitmix64 &rng, unsigned n)
    {
        return below(rng, 1000) < n;
    }

    // Draws one element of items, each index equally likely apart from the tiny modulo bias.
    template <typename T, std::size_t N> const T &pick(splitmix64 &rng, const std::array<T, N> &items)
    {
        return items[below(rng, N)];
    }

    // Bundles the source words with the generator that picks among them. The words are held by
    // reference, so they must outlive the source.
    struct gloss_source
    {
        const std::vector<std::string> &words;
        splitmix64 rng;
    };

    // One draw of 0 to 999 picks the kind: below 30 (3%) a word from lexicon_words, 30 to 35
    // (0.6%) a loanword, else a source word. source.words must not be empty.
    void append_word(std::string &out, gloss_source &source)
    {
        const auto roll = below(source.rng, 1000);
        if (roll < 30)
            out += pick(source.rng, lexicon_words);
        else if (roll < 36)
            out += pick(source.rng, loanwords);
        else
            out += source.words[below(source.rng, source.words.size())];
        // About 0.6% of words get a possessive with the curly apostrophe, which is what the test's
        // apostrophe check finds.
        if (per_mille(source.rng, 6))
            out += "’s";
    }

    // Joins word_count words with single spaces and puts none before the first; zero words appends
    // nothing.
    void append_phrase(std::string &out, gloss_source &source, std::size_t word_count)
    {
        for (std::size_t i = 0; i < word_count; ++i) {
            if (i > 0)
                out += ' ';
            append_word(out, source);
        }
    }

    // Mostly one or two words, as real stem glosses are.
    std::size_t short_length(splitmix64 &rng)
    {
        const auto roll = below(rng, 100);
        // Rolls 0 to 49 give one word, 50 to 84 give two, and 85 to 99 give three.
        return roll < 50 ? 1 : roll < 85 ? 2 : 3;
    }

    // One to six words; some hold a comma list, a slash, quoted words or a line break, which the CSV
    // writer must quote and the reader must undo.
    std::string gloss(gloss_source &source)
    {
        std::string out;
        // One roll picks the shape. Below 10 gives a quoted word then a plain one, returned at
        // once. 10 to 129 adds a second phrase after a comma, 130 to 169 a slash and one word, 170
        // to 174 a line break and a phrase. Anything else keeps just the first phrase, so a roll
        // of 150 gives, for example, tree/dog.
        const auto roll = below(source.rng, 1000);
        if (roll < 10) {
            // Yields cells such as the "dog" wolf, which the CSV writer must quote with doubled
            // quotation marks.
            out += "the \"";
            append_word(out, source);
            out += "\" ";
            append_word(out, source);
            return out;
        }
        append_phrase(out, source, short_length(source.rng));
        if (roll < 130) {
            out += ", ";
            append_phrase(out, source, short_length(source.rng));
        } else if (roll < 170) {
            out += '/';
            append_word(out, source);
        } else if (roll < 175) {
            out += '\n';
            append_phrase(out, source, short_length(source.rng));
        }
        return out;
    }

    std::string sentence(gloss_source &source, std::size_t word_count)
    {
        std::string out;
        append_phrase(out, source, word_count);
        // Raises only the first byte, so word_count must be at least one; every caller passes
        // three or more.
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        out += '.';
        return out;
    }

    // Mostly missing; some one sentence; a few long paragraphs with commas and line breaks.
    std::string note(gloss_source &source)
    {
        // Rolls below 750 (75%) leave the note empty, and 750 to 964 give one sentence of 3 to 8
        // words. The top 35 give a paragraph.
        const auto roll = below(source.rng, 1000);
        if (roll < 750)
            return {};
        if (roll < 965)
            return sentence(source, 3 + below(source.rng, 6));
        std::string out;
        // The paragraph has 4 to 9 sentences of 4 to 11 words each, often long enough for the
        // test's over-300-byte note.
        const auto sentence_count = 4 + below(source.rng, 6);
        for (std::size_t i = 0; i < sentence_count; ++i) {
            if (i > 0)
                out += per_mille(source.rng, 150) ? "\n" : " ";
            out += sentence(source, 4 + below(source.rng, 8));
            if (per_mille(source.rng, 300)) {
                // Swaps the closing period for a comma and adds a clause, so "Tree dog rain."
                // becomes "Tree dog rain, joy cat."
                out.back() = ',';
                out += ' ';
                append_phrase(out, source, 2 + below(source.rng, 4));
                out += '.';
            }
        }
        return out;
    }

    template <std::size_t N>
    std::string form(splitmix64 &rng, const std::array<const char *, N> &consonants, std::size_t length,
        bool closing_hyphen)
    {
        // Builds a form from a hyphen, length consonants from the given list, at most one glottal
        // stop and, for roots, a closing hyphen.
        std::string out = "-";
        // A one-consonant form never gets a stop, and the short-circuit spends no draw on it.
        // Otherwise stop_at lies in 1 to length − 1, so the stop sits between consonants: length 3
        // with stop_at 2 gives a hyphen, two consonants, the stop and a third consonant. Without a
        // stop, stop_at equals length and the loop never reaches it.
        const bool with_stop = length > 1 && per_mille(rng, 30);
        const auto stop_at = with_stop ? 1 + below(rng, length - 1) : length;
        for (std::size_t i = 0; i < length; ++i) {
            if (i == stop_at)
                out += glottal_stop;
            out += pick(rng, consonants);
        }
        if (closing_hyphen)
            out += '-';
        return out;
    }

    std::string root_form(splitmix64 &rng)
    {
        // Root lengths by weight out of 20: one 1, six 2s, eight 3s, four 4s and one 5. The test
        // accepts up to 5.
        static constexpr std::array<std::size_t, 20> lengths {
            1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5};
        return form(rng, upper_consonants, pick(rng, lengths), true);
    }

    std::string affix_form(splitmix64 &rng)
    {
        // Affix lengths out of 10: two 1s, six 2s and two 3s. The test accepts up to 3.
        static constexpr std::array<std::size_t, 10> lengths {1, 1, 2, 2, 2, 2, 2, 2, 3, 3};
        return form(rng, lower_consonants, pick(rng, lengths), false);
    }

    // Rare cells with long runs of one letter give the catastrophic patterns something to backtrack over.
    // The letter the pattern needs next comes only after the run (the c of "cried", the y of "yes"), so
    // that the regular-expression engine's required-character check cannot rule the cell out unread.
    std::string backtracking_bait(splitmix64 &rng)
    {
        // Half the bait uses a run of 24 to 40 letter a, the other half a run of x of the same
        // length range.
        if (per_mille(rng, 500))
            return "a long shout, " + std::string(24 + below(rng, 17), 'a') + "! cried twice";
        return "kisses, " + std::string(24 + below(rng, 17), 'x') + ", yes";
    }

    std::string capitalized(std::string word)
    {
        // word must not be empty; source words always have three or more letters.
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        return word;
    }

    std::string description(gloss_source &source)
    {
        // About 40% of descriptions start with "Degree of ", followed by 1 to 3 capitalized source
        // words.
        std::string out = per_mille(source.rng, 400) ? "Degree of " : "";
        const auto word_count = 1 + below(source.rng, 3);
        for (std::size_t i = 0; i < word_count; ++i) {
            if (i > 0)
                out += ' ';
            out += capitalized(source.words[below(source.rng, source.words.size())]);
        }
        return out;
    }

    std::string degree_definitions(gloss_source &source)
    {
        std::string out;
        // Labels come from degrees at index i * 6 / degree_count, and entries are joined with ";
        // ". Two entries give 1 and 5, three give 1, 3 and 7, and four give 1, 2, 5 and 7.
        const auto degree_count = 2 + below(source.rng, 3);
        for (std::size_t i = 0; i < degree_count; ++i) {
            if (i > 0)
                out += "; ";
            out += degrees[i * degrees.size() / degree_count];
            out += ' ';
            append_phrase(out, source, short_length(source.rng));
            if (per_mille(source.rng, 60)) {
                out += ", ";
                append_word(out, source);
            }
        }
        return out;
    }

    // Three capital ASCII letters; nothing keeps two rows from sharing one.
    std::string abbreviation(splitmix64 &rng)
    {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += static_cast<char>('A' + below(rng, 26));
        return out;
    }

    // Collects output in buffer and writes it to file in large pieces. record_started says whether
    // the current record already has a field, and record_end holds the record separator chosen at
    // open.
    struct csv_writer
    {
        std::ofstream file;
        std::filesystem::path path;
        std::string buffer;
        std::string_view record_end;
        bool record_started = false;
    };

    void open_writer(csv_writer &writer, const std::filesystem::path &path, bool bom_crlf)
    {
        writer.path = path;
        // Binary mode keeps the stream from translating line ends, so LF and CRLF records come out
        // byte for byte as chosen. trunc drops any earlier content.
        writer.file.open(path, std::ios::binary | std::ios::trunc);
        if (!writer.file)
            throw std::runtime_error(path.string() + ": cannot be written");
        writer.record_end = bom_crlf ? "\r\n" : "\n";
        // The byte-order mark goes into the buffer, so the first flush writes it ahead of the
        // header row.
        if (bom_crlf)
            writer.buffer += "\xEF\xBB\xBF";
    }

    void flush_writer(csv_writer &writer)
    {
        // Writes the whole buffer, then checks the stream, so a failed write is reported with its
        // path.
        writer.file.write(writer.buffer.data(), static_cast<std::streamsize>(writer.buffer.size()));
        writer.buffer.clear();
        if (!writer.file)
            throw std::runtime_error(writer.path.string() + ": write failed");
    }

    // An empty cell is written as an empty field: a missing cell.
    void write_field(csv_writer &writer, std::string_view cell)
    {
        // Puts the comma before every field but the first of a record.
        if (writer.record_started)
            writer.buffer += ',';
        writer.record_started = true;
        // Only cells holding a comma, quotation mark, CR or LF are quoted; all others, including
        // empty ones, go out as they are.
        if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
            writer.buffer += cell;
            return;
        }
        writer.buffer += '"';
        // Doubles each quotation mark inside the quotes, so the "dog" wolf is written as "the
        // ""dog"" wolf".
        for (const char c : cell) {
            if (c == '"')
                writer.buffer += '"';
            writer.buffer += c;
        }
        writer.buffer += '"';
    }

    // Ends the record with the separator chosen at open and resets record_started, so the next
    // field gets no leading comma.
    void end_record(csv_writer &writer)
    {
        writer.buffer += writer.record_end;
        writer.record_started = false;
        // A bounded buffer keeps the generator's own memory out of the load's peak when both run in one
        // process.
        if (writer.buffer.size() >= (1u << 20))
            flush_writer(writer);
    }

    std::uintmax_t close_writer(csv_writer &writer)
    {
        // Writes what is left, closes the file and returns the size the file system reports.
        // ensure_lexicon records that size in the stamp and compares it later.
        flush_writer(writer);
        writer.file.close();
        if (!writer.file)
            throw std::runtime_error(writer.path.string() + ": write failed");
        return std::filesystem::file_size(writer.path);
    }

    void write_roots(csv_writer &writer, std::size_t count, const std::vector<std::string> &words)
    {
        // Each file starts its own source from a fixed seed, and rows are drawn strictly one after
        // another. A larger count therefore writes the same rows first and only appends more, as
        // the test checks.
        gloss_source source {words, {roots_seed}};
        for (const auto *name :
            {"Root", "General Meaning", "Stem 1 Gloss", "Stem 2 Gloss", "Stem 3 Gloss", "Notes"})
            write_field(writer, name);
        end_record(writer);
        for (std::size_t i = 0; i < count; ++i) {
            write_field(writer, root_form(source.rng));
            // General Meaning is empty about 1% of the time and Stem 2 about 3%; Stem 1 is always
            // filled.
            write_field(writer, per_mille(source.rng, 10) ? "" : gloss(source));
            write_field(writer, gloss(source));
            write_field(writer, per_mille(source.rng, 30) ? "" : gloss(source));
            // Roughly one row in 50,000 puts bait in Stem 3 instead. For such a row no draw
            // decides whether Stem 3 is empty, which otherwise happens about 6% of the time.
            if (below(source.rng, 50'000) == 0)
                write_field(writer, backtracking_bait(source.rng));
            else
                write_field(writer, per_mille(source.rng, 60) ? "" : gloss(source));
            write_field(writer, note(source));
            end_record(writer);
        }
    }

    void write_affixes(
        csv_writer &writer, std::size_t count, const std::vector<std::string> &words, bool meanings)
    {
        gloss_source source {words, {affixes_seed}};
        // With meanings off, the fourth column is named Degrees instead and keeps the same
        // content.
        for (const auto *name : {"Affix", "Abbr", "Description", meanings ? "Degree Definitions" : "Degrees",
                 "Gradient", "Notes"})
            write_field(writer, name);
        end_record(writer);
        for (std::size_t i = 0; i < count; ++i) {
            write_field(writer, affix_form(source.rng));
            write_field(writer, abbreviation(source.rng));
            write_field(writer, description(source));
            // Degree Definitions is empty about 2% of the time and Gradient about 5%.
            write_field(writer, per_mille(source.rng, 20) ? "" : degree_definitions(source));
            write_field(writer, per_mille(source.rng, 50) ? "" : pick(source.rng, gradients));
            write_field(writer, note(source));
            end_record(writer);
        }
    }

    // Written last, and removed before anything else is touched, so that an interrupted run is never reused.
    constexpr const char *stamp_file_name = "generated-with.txt";

    // Runs FNV-1a over every byte and folds in a newline after each word, so the lists ab, c and
    // a, bc hash differently. A changed word list therefore almost surely changes the stamp.
    std::uint64_t words_hash(const std::vector<std::string> &words)
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (const auto &word : words) {
            for (const char c : word)
                hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
            hash = (hash ^ '\n') * 0x100000001b3ULL;
        }
        return hash;
    }

    std::string stamp_parameters(const lexicon_shape &shape, const std::vector<std::string> &words)
    {
        std::ostringstream out;
        // bom_crlf prints as 0 or 1. The meanings line appears only when meanings are off, so
        // stamps of the default shape do not name it.
        out << "generator " << generator_version << "\nroots " << shape.root_count << "\naffixes "
            << shape.affix_count << "\nbom_crlf " << shape.bom_crlf
            << (shape.affix_meanings ? "" : "\nno affix meanings") << "\nwords " << words.size() << ' '
            << std::hex << words_hash(words) << std::dec << '\n';
        return out.str();
    }

} // namespace

// Reads each license file present in folder and splits its bytes at every byte that is not an
// ASCII letter. A missing file is skipped.
std::vector<std::string> license_words(const std::filesystem::path &folder)
{
    std::vector<std::string> words;
    for (const auto *name : license_files) {
        std::ifstream file(folder / name, std::ios::binary);
        if (!file)
            continue;
        const std::string text {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string word;
        // The appended space ends the text with a separator, so the last word is kept too.
        for (const char c : text + ' ') {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                // Setting bit 0x20 turns A–Z into a–z and leaves a–z as they are.
                word += static_cast<char>(c | 0x20);
                continue;
            }
            // Runs of one or two letters are dropped, as are words holding no_hit_query, so that
            // query can never hit a source word.
            if (word.size() >= 3 && word.find(no_hit_query) == std::string::npos)
                words.push_back(word);
            word.clear();
        }
    }
    if (words.empty())
        throw std::runtime_error(folder.string() + ": no license texts to take words from");
    // Sorting and removing duplicates make the list, and so every draw from it, independent of
    // file order and repetitions.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

generated_lexicon write_lexicon(
    const std::filesystem::path &folder, const lexicon_shape &shape, const std::vector<std::string> &words)
{
    // Creates the folder if absent. Existing files of the same names are replaced only by the
    // final renames.
    std::filesystem::create_directories(folder);
    generated_lexicon result {folder, 0, 0, false};
    // Written under a temporary name first, so that a concurrent reader never sees half a file.
    const auto suffix = ".partial-" + std::to_string(getpid());
    const auto roots_path = folder / "roots.csv";
    const auto affixes_path = folder / "affixes_standard.csv";
    {
        csv_writer writer;
        // roots.csv is written and closed completely before affixes_standard.csv is started.
        open_writer(writer, roots_path.string() + suffix, shape.bom_crlf);
        write_roots(writer, shape.root_count, words);
        result.roots_bytes = close_writer(writer);
    }
    {
        csv_writer writer;
        open_writer(writer, affixes_path.string() + suffix, shape.bom_crlf);
        write_affixes(writer, shape.affix_count, words, shape.affix_meanings);
        result.affixes_bytes = close_writer(writer);
    }
    // The renames come only after both files were written without error, and each replaces any
    // file of that name.
    std::filesystem::rename(roots_path.string() + suffix, roots_path);
    std::filesystem::rename(affixes_path.string() + suffix, affixes_path);
    return result;
}

std::filesystem::path data_folder(const lexicon_shape &shape)
{
    std::filesystem::path base;
    // LOOKUP_BENCH_DATA, used as the base itself, wins over TMPDIR, and an empty value counts as
    // unset.
    if (const char *dir = std::getenv("LOOKUP_BENCH_DATA"); dir != nullptr && *dir != '\0')
        base = dir;
    else if (const char *tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0')
        base = std::filesystem::path(tmp) / "ithkuil-lookup-bench";
    else
        base = "/tmp/ithkuil-lookup-bench";
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on "r" + std::to_string(...).
    std::string name = "r";
    // The shape gives the subfolder name: 1,000 roots and 100 affixes with bom_crlf give
    // r1000-a100-bom-crlf.
    name += std::to_string(shape.root_count);
    name += "-a";
    name += std::to_string(shape.affix_count);
    if (shape.bom_crlf)
        name += "-bom-crlf";
    if (!shape.affix_meanings)
        name += "-no-affix-meanings";
    return base / name;
}

generated_lexicon ensure_lexicon(const lexicon_shape &shape)
{
    const auto folder = data_folder(shape);
    // The words are read on every call, since their hash is part of the parameters that decide
    // reuse.
    const auto words = license_words();
    const auto parameters = stamp_parameters(shape, words);
    const auto stamp_path = folder / stamp_file_name;
    {
        std::ifstream stamp(stamp_path);
        std::string text {std::istreambuf_iterator<char>(stamp), std::istreambuf_iterator<char>()};
        generated_lexicon found {folder, 0, 0, true};
        // Whatever follows the parameters holds the two byte counts. min keeps substr in range
        // when the stamp is shorter than the parameters or absent.
        std::istringstream sizes(text.substr(std::min(text.size(), parameters.size())));
        std::string roots_label;
        std::string affixes_label;
        std::error_code roots_error;
        std::error_code affixes_error;
        // The lexicon is reused only if the stamp starts with exactly these parameters, both
        // counts parse, and both files exist with exactly the recorded sizes. A missing stamp
        // reads as empty text and fails the first test. The error_code overloads keep a missing
        // file from throwing.
        if (text.starts_with(parameters)
            && sizes >> roots_label >> found.roots_bytes >> affixes_label >> found.affixes_bytes
            && std::filesystem::file_size(folder / "roots.csv", roots_error) == found.roots_bytes
            && !roots_error
            && std::filesystem::file_size(folder / "affixes_standard.csv", affixes_error)
                == found.affixes_bytes
            && !affixes_error)
            return found;
    }
    std::filesystem::create_directories(folder);
    // The stamp goes before any data file is touched, so a run stopped midway leaves no stamp and
    // the next run rewrites everything.
    std::filesystem::remove(stamp_path);
    auto written = write_lexicon(folder, shape, words);
    {
        // The stamp is written under a temporary name and renamed only after a successful flush,
        // so a stamp under the real name is never half written.
        std::ofstream stamp(stamp_path.string() + ".partial", std::ios::trunc);
        stamp << parameters << "roots_bytes " << written.roots_bytes << "\naffixes_bytes "
              << written.affixes_bytes << '\n';
        if (!stamp.flush())
            throw std::runtime_error(stamp_path.string() + ": cannot be written");
    }
    std::filesystem::rename(stamp_path.string() + ".partial", stamp_path);
    return written;
}

} // namespace lexicon_bench
