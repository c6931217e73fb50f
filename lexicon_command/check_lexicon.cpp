// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/load.h"

#include <exception>
#include <iostream>

// Reads a lexicon folder back with the program's own loader, so that the lexicon command never puts in
// place a pair that lookup_tool would refuse. Prints the two entry counts, roots first, on success.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: ithkuil-lookup-check-lexicon FOLDER" << std::endl;
        return 2;
    }
    try {
        const lexicon::load_result loaded = lexicon::load_lexicon(argv[1]);
        if (!loaded.tables) {
            std::cerr << loaded.failure.message << std::endl;
            return 1;
        }
        std::cout << loaded.tables->roots_df.row_count << ' ' << loaded.tables->affixes_df.row_count
                  << std::endl;
    } catch (const std::exception &error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
