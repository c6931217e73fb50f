#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
"""Picks the composed words that tests/data/words_composed.jsonl holds from the JSON lines that
bench/make_gloss_words.py writes beside its word list, the same lines on the same input: a spread over the
whole list, the first words of every kind and of every ruled-on form, and the forms the parser once read
wrongly (combination referentials with the specification xx, formatives that open with a Cc and have a
root in x, words that open with an accented epenthetic ë, modular adjuncts that end in a Vn or a scope vowel).

Run by hand: bench/make_gloss_words.py --one-word-a-line WORDS JSON && \\
  tests/words/pick_composed_words.py JSON > tests/data/words_composed.jsonl"""

import collections
import json
import re
import sys

VOWEL = "aäeëiöoüuáâéêíóôúû"


def classes(line):
    """The groups a composed line belongs to (besides the spread)."""
    if "error" in line:
        yield "refused"
    else:
        yield line["kind"]
    if "verdict" in line:
        yield line["verdict"]
    word, slots = line["word"], line.get("slots", {})
    if line.get("kind") == "referential" and slots.get("specification") == "OBJ":
        yield "combination with xx"
    if line.get("kind") == "formative" and re.match(rf"^(w|y|h[lmnrw]?)[{VOWEL}]+x[xtp]?([{VOWEL}]|$)", word):
        yield "Cc and a root in x"
    if re.match(rf"^ê[^{VOWEL}]", word):
        yield "opens with an accented ë before a consonant"
    if line.get("kind") == "modular adjunct":
        yield "modular ending in a Vn" if slots.get("vn3") else "modular ending in a scope" if slots.get(
            "scope") else "modular aspect alone"


def main():
    lines = [json.loads(text) for text in open(sys.argv[1], encoding="utf-8")]
    firsts = {"combination with xx": 24, "Cc and a root in x": 12, "modular ending in a Vn": 24,
              "modular ending in a scope": 8}
    taken = collections.Counter()
    for number, line in enumerate(lines):
        keep = number % 250 == 0
        for name in classes(line):
            if taken[name] < firsts.get(name, 6):
                taken[name] += 1
                keep = True
        if keep:
            print(json.dumps(line, ensure_ascii=False, separators=(",", ":")))


if __name__ == "__main__":
    main()
