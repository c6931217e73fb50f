// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A New Ithkuil word split into its slots: small fixed structs whose letters are spans of the word's
// normalised text, so that reading a word allocates nothing once its buffers have grown.
namespace lexicon::words {

enum class word_kind : std::uint8_t {
    formative,
    referential,
    affixual_adjunct,
    modular_adjunct,
    register_adjunct,
    parsing_adjunct,
    suppletive_adjunct,
    bias_adjunct,
    numeric_adjunct,
    foreign_text, ///< the word after a carrier, never read
};

/// A stretch of parsed_word::letters.
struct span
{
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
};

inline constexpr std::uint8_t none = 0xFF; ///< a value that does not apply (null in JSON)

/// Referent targets (1m … PVS) and effects (NEU BEN DET), one byte each.
struct referent
{
    std::uint8_t target = 0;
    std::uint8_t effect = 0;
};

inline constexpr std::size_t max_referents = 8;

struct referent_list
{
    std::array<referent, max_referents> items {};
    std::uint8_t count = 0;
    std::uint8_t perspective = 0; ///< M G N A
};

/// Configuration, affiliation, extension, perspective, essence: indexes into their tables.
struct ca_value
{
    std::uint8_t configuration = 0;
    std::uint8_t affiliation = 0;
    std::uint8_t extension = 0;
    std::uint8_t perspective = 0;
    std::uint8_t essence = 0;
    bool operator==(const ca_value &) const = default;
};

enum class affix_form : std::uint8_t {
    plain,
    ca_stack,
    case_stack,
    case_accessor,
    inverse_case_accessor,
    referential,
    illocution, ///< -nļ: an illocution or validation by degree
};

struct affix
{
    std::uint8_t slot = 0; ///< 5, 7, or 0 outside a formative
    affix_form form = affix_form::plain;
    bool from_vv = false; ///< the affix a Vv shortcut stands for
    std::uint8_t degree = 0;
    std::uint8_t type = 1; ///< 1 to 3
    std::uint8_t case_ = 0; ///< case_stack, accessors, referential
    std::uint8_t illocution = none;
    std::uint8_t validation = none;
    span vx; ///< the vowel as written
    span cs; ///< the consonants as written
    std::string_view literal_cs; ///< the consonants of the affix a Vv shortcut stands for (r or t)
    ca_value ca;
    referent_list referents;
};

/// Slot VIII: one value of one category, or none.
enum class vn_category : std::uint8_t { valence, phase, effect, level, aspect };

struct formative_slots
{
    std::uint8_t relation = 0; ///< UNF/C UNF/K FRM
    std::uint8_t concatenation = 0; ///< 0, 1, 2
    std::uint8_t stem = 1; ///< 0-3, none for an affix or referential root
    std::uint8_t version = 0; ///< PRC CPT
    std::uint8_t root_type = 0; ///< lexical affix referential
    std::uint8_t root_degree = none;
    std::uint8_t function = 0;
    std::uint8_t specification = 0; ///< none for an affix root
    std::uint8_t context = 0;
    ca_value ca;
    bool ca_shortcut = false; ///< Ca came with Cc and Vv
    bool cn_shortcut = false; ///< Cn stood where the Ca is
    vn_category vn_kind = vn_category::valence;
    std::uint8_t vn = 0; ///< the value's index in its category's table
    std::uint8_t cn = 0; ///< FAC/CCN … HYP/CCV
    bool vn_written = false;
    std::uint8_t case_ = 0; ///< 0-67, none for UNF/K
    std::uint8_t illocution = none;
    std::uint8_t validation = none;
    referent_list root_referents;
    span cc, vv, cr, vr, ca_letters, vn_letters, cn_letters, vc;
};

struct referential_slots
{
    referent_list referents;
    std::uint8_t suppletive_type = none; ///< CAR QUO NAM PHR
    std::uint8_t essence = 0;
    std::uint8_t case_ = 0;
    std::uint8_t case2 = none;
    bool dual = false; ///< a second part (w or y and a case) is written
    bool has_referents2 = false;
    referent_list referents2;
    std::uint8_t specification = none; ///< combination referentials
    span c1, v1, glide, v2, c2, spec;
};

struct affixual_slots
{
    std::uint8_t scope = 0; ///< V:DOM V:SUB VII:DOM VII:SUB FORMATIVE ADJACENT
    std::uint8_t scope2 = none;
    bool concatenated_only = false;
    span vs, cz, vz;
};

struct modular_slots
{
    std::uint8_t type = 0; ///< WHOLE PARENT CONCAT
    std::array<vn_category, 3> vn_kind {};
    /// The pairs' Vn values in order, except that a final non-aspect Vn is always the third, so that
    /// `ihna` holds RCP, none, MNO: the JSON's vn1, vn2 and vn3.
    std::array<std::uint8_t, 3> vn {none, none, none};
    std::uint8_t cn = 0;
    std::uint8_t scope = none; ///< CASE/MOOD+ILL/VAL CASE/MOOD FORMATIVE ADJACENT
    span glide;
    std::array<span, 3> vn_letters {}; ///< the vowels of the VnCn pairs
    span cn_letters; ///< the first pair's Cn
    span last; ///< the final vowel: a Vn, an aspect or the scope
};

inline constexpr std::size_t max_affixes = 16;

/// Stress as read from the accents, or the default penultimate.
enum class stress : std::uint8_t { monosyllabic, ultimate, penultimate, antepenultimate };

/// One word, read. kind and the kind's slots are meaningful when error is empty.
struct parsed_word
{
    std::string written; ///< the word as given
    std::string letters; ///< its normalised letters, stress kept; every span points in here
    std::string error; ///< "word: why", empty when the word was read
    std::string_view note; ///< a remark on a word that was read (a needless accent), or empty
    word_kind kind = word_kind::formative;
    words::stress stress = stress::penultimate;
    bool sentence_start = false; ///< a sentence-start prefix was written (and is not part of the slots)
    bool carrier = false; ///< the next word of the text is foreign text
    std::uint8_t affix_count = 0;
    std::array<affix, max_affixes> affixes {};
    formative_slots formative;
    referential_slots referential;
    affixual_slots affixual;
    modular_slots modular;
    std::uint8_t register_ = 0; ///< DSV PNT SPF EXM CGT END
    bool register_end = false;
    std::uint8_t suppletive = 0; ///< CAR QUO NAM PHR
    std::uint8_t suppletive_case = 0;
    std::uint8_t bias = 0;
    span number;

    bool ok() const { return error.empty(); }

    std::string_view text(span s) const { return std::string_view(letters).substr(s.begin, s.length); }
};

/// Reads one word (punctuation already peeled off) into out, reusing its buffers. On a word that cannot
/// be read, out.error holds one line naming the place and the fault. Linear in the word's length: a
/// word longer than any real one is refused with that reason.
///
/// | word          | kind, values                                        |
/// |---------------|-----------------------------------------------------|
/// | `lada`        | formative, root l, Ca PRX, THM                      |
/// | `alḑ`         | affixual adjunct, lḑ degree 1 type 1                |
/// | `lowes`       | referential, 1m ERG, 2m ABS                         |
/// | `lalla`       | error: a geminated Ca (ll) with no slot V affix…    |
void parse_word(std::string_view word, parsed_word &out);

/// Writes text over out with each byte that is not part of well-formed UTF-8 as U+FFFD, so that it can be
/// shown: "la\xC3" -> "la\uFFFD".
void assign_valid_utf8(std::string &out, std::string_view text);

/// The kind's name as the JSON writes it: "formative", "affixual adjunct" …
std::string_view kind_name(word_kind kind);

} // namespace lexicon::words
