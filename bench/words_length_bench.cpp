// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// The glosser's reading of a text against its length: a text of ordinary words, and one "word" of letters
// with nothing to cut it at, each at 10 times the length of the one before. The reading must stay
// linear (a pasted page, or a megabyte of letters from a fuzzer, never stalls it): read the BigO line,
// and compare each size's time with the size before it (at most 12 times for 10 times the bytes).
#include "lexicon/words/text.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Words of several kinds, one of them unreadable, with the punctuation and a chain a text has.
constexpr std::string_view sentence = "Malëuţřait lada, kšala. Alḑ ekštalo-lala wezvwïmpa «royež» ha! ";

std::string text_of(std::size_t bytes, std::string_view piece)
{
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

void read_words(benchmark::State &state, std::string_view piece)
{
    const std::string text = text_of(static_cast<std::size_t>(state.range(0)), piece);
    std::vector<lexicon::words::text_word> cuts;
    std::vector<lexicon::words::parsed_word> words;
    // Once before the clock: the first reading of a text makes each word's buffers, which the vectors then
    // keep; that first time is an allocation per word, not the reading this measures.
    std::size_t read = lexicon::words::read_text(text, cuts, words);
    for (auto _ : state) {
        read = lexicon::words::read_text(text, cuts, words);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
    state.counters["words"] = static_cast<double>(read);
}

void text_of_words(benchmark::State &state)
{
    read_words(state, sentence);
}

// A run of consonants and vowels with no space or punctuation: one word of the whole length.
void one_long_word(benchmark::State &state)
{
    read_words(state, "lalatrřaxšeöü");
}

} // namespace

BENCHMARK(text_of_words)->RangeMultiplier(10)->Range(10'000, 10'000'000)->Complexity(benchmark::oN);
BENCHMARK(one_long_word)->RangeMultiplier(10)->Range(10'000, 10'000'000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
