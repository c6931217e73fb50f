// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/words/word.h"
#include "lexicon/words/word_json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using namespace lexicon::words;

// Words composed from slot values, each with the JSON it must read as (tests/words/pick_composed_words.py
// picks them from the word composer's output). The slots do not depend on the lexicon, so none is loaded.
std::vector<nlohmann::json> composed_words()
{
    std::ifstream in(std::string(LOOKUP_TEST_DATA) + "/words_composed.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);)
        if (!text.empty())
            lines.push_back(nlohmann::json::parse(text));
    return lines;
}

// Every key of expected is in actual with the same value, nested objects and lists compared the same way,
// so that keys added beside the schema's do not count. Each difference is added to faults with its path.
void compare(const nlohmann::json &expected, const nlohmann::json &actual, const std::string &path,
    std::vector<std::string> &faults)
{
    if (expected.is_object() && actual.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            if (!actual.contains(key))
                faults.push_back(path + "/" + key + ": missing");
            else
                compare(value, actual[key], path + "/" + key, faults);
        }
        return;
    }
    if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
        for (std::size_t i = 0; i < expected.size(); ++i)
            compare(expected[i], actual[i], path + "/" + std::to_string(i), faults);
        return;
    }
    if (expected != actual)
        faults.push_back(path + ": " + actual.dump() + ", not " + expected.dump());
}

TEST(composed_words, read_to_the_values_they_were_composed_from)
{
    const std::vector<nlohmann::json> lines = composed_words();
    ASSERT_GT(lines.size(), 100u) << "the fixture words_composed.jsonl is missing or cut short";
    parsed_word word;
    for (const nlohmann::json &line : lines) {
        const std::string written = line["word"];
        SCOPED_TRACE(written);
        parse_word(written, word);
        if (line.contains("error")) {
            EXPECT_FALSE(word.ok()) << "read as a " << kind_name(word.kind);
            continue;
        }
        if (!word.ok()) {
            ADD_FAILURE() << word.error;
            continue;
        }
        std::string out;
        append_json(out, word, "");
        const nlohmann::json ours = nlohmann::json::parse(out);
        EXPECT_EQ(ours["kind"], line["kind"]);
        std::vector<std::string> faults;
        compare(line["slots"], ours["slots"], "/slots", faults);
        for (const std::string &fault : faults)
            ADD_FAILURE() << fault;
    }
}

} // namespace
