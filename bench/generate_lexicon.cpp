// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// generate_lexicon <folder> [roots] [affixes] [--bom-crlf] [--no-affix-meanings]: writes a synthetic
// roots.csv and affixes_standard.csv pair, the same bytes for the same arguments.
#include "bench/lexicon_generator.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

namespace {

// Returns status 2 so that main can return it as is.
int usage()
{
    std::fputs(
        "usage: generate_lexicon <folder> [roots] [affixes] [--bom-crlf] [--no-affix-meanings]\n", stderr);
    return 2;
}

// The whole text must be a decimal count: an empty text, "10x" or a value past size_t fails.
bool parse_count(std::string_view text, std::size_t &count)
{
    const auto *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, count);
    return error == std::errc {} && ptr == end;
}

double megabytes(std::uintmax_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

} // namespace

// The flags may come anywhere; any other argument starting with "-" is refused, and the rest are
// the folder, then optional root and affix counts that replace the shape's defaults.
int main(int argc, char **argv)
{
    lexicon_bench::lexicon_shape shape;
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--bom-crlf")
            shape.bom_crlf = true;
        else if (arg == "--no-affix-meanings")
            shape.affix_meanings = false;
        else if (arg.starts_with("-"))
            return usage();
        else
            positional.push_back(arg);
    }
    // One to three positionals: the folder is required.
    if (positional.empty() || positional.size() > 3)
        return usage();
    if (positional.size() > 1 && !parse_count(positional[1], shape.root_count))
        return usage();
    if (positional.size() > 2 && !parse_count(positional[2], shape.affix_count))
        return usage();
    try {
        const auto written =
            lexicon_bench::write_lexicon(positional[0], shape, lexicon_bench::license_words());
        const auto records = shape.root_count + shape.affix_count;
        const auto total = written.roots_bytes + written.affixes_bytes;
        std::printf("roots.csv: %zu roots, %.1f MB\n", shape.root_count, megabytes(written.roots_bytes));
        std::printf("affixes_standard.csv: %zu affixes, %.1f MB\n", shape.affix_count,
            megabytes(written.affixes_bytes));
        // Zero records (counts of 0 and 0) would divide by zero, so 0.0 is printed; 1,000,000
        // roots and 100,000 affixes in 88 MB give 80.0 bytes per record.
        std::printf("total: %.1f MB, %.1f bytes per record%s\n", megabytes(total),
            records > 0 ? static_cast<double>(total) / static_cast<double>(records) : 0.0,
            shape.bom_crlf ? " (BOM, CRLF)" : "");
        if (!shape.affix_meanings)
            std::printf("affixes_standard.csv has no meaning column\n");
    } catch (const std::exception &e) {
        // A failure to write either file ends with status 1 after its message.
        std::fprintf(stderr, "generate_lexicon: %s\n", e.what());
        return 1;
    }
    return 0;
}
