// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The grammar's tables as data: every value's abbreviation and its name, indexed as parsed_word holds them.
namespace lexicon::words {

// The element of most tables below. Both fields view string literals with static storage, so a
// value_name can be copied and kept without any lifetime concern. A table's order is its meaning:
// an entry's position is the value's index, so inserting or reordering entries changes what every
// stored index means.
struct value_name
{
    // May be empty: concatenations holds "" for the not-concatenated value, so anything that
    // prints abbreviations prints nothing for it.
    std::string_view abbreviation;
    std::string_view name;
};

// Three relations, indexed 0 to 2.
inline constexpr std::array<value_name, 3> relations {
    {{"UNF/C", "unframed nominal"}, {"UNF/K", "unframed verbal"}, {"FRM", "framed"}}};
// S0 sits at index 0, so a stem's number equals its index.
inline constexpr std::array<value_name, 4> stems {
    {{"S0", "stem zero"}, {"S1", "stem one"}, {"S2", "stem two"}, {"S3", "stem three"}}};
inline constexpr std::array<value_name, 2> versions {{{"PRC", "processual"}, {"CPT", "completive"}}};
// Index 0 is the absence of concatenation, which leaves T1 at index 1 and T2 at index 2, equal to
// their type numbers.
inline constexpr std::array<value_name, 3> concatenations {
    {{"", "not concatenated"}, {"T1", "type one"}, {"T2", "type two"}}};
// Here the abbreviation is a whole lowercase word, not a capital code like the other tables.
inline constexpr std::array<value_name, 4> root_types {{{"lexical", "lexical root"}, {"affix", "affix root"},
    {"referential", "referential root"}, {"numeric", "numeric root"}}};
inline constexpr std::array<value_name, 2> functions {{{"STA", "static"}, {"DYN", "dynamic"}}};
// Four specifications, indexed 0 to 3 from BSC.
inline constexpr std::array<value_name, 4> specifications {
    {{"BSC", "basic"}, {"CTE", "contential"}, {"CSV", "constitutive"}, {"OBJ", "objective"}}};
// Four contexts, indexed 0 to 3 from EXS.
inline constexpr std::array<value_name, 4> contexts {
    {{"EXS", "existential"}, {"FNC", "functional"}, {"RPS", "representational"}, {"AMG", "amalgamative"}}};

/// Configurations with their plain Ca forms.
struct ca_part
{
    std::string_view abbreviation;
    std::string_view name;
    // The consonants this configuration contributes to a Ca; empty for UPX.
    std::string_view form;
};

// Several duplex forms are the matching multiplex form followed by "s" (MSC "k" gives DSC "ks",
// MSF "p" gives DSF "ps"), while others such as DSS "c" and DDF "š" are single letters. With 20
// configurations, 4 affiliations, 6 extensions and 8 perspective forms there are 20 × 4 × 6 × 8 =
// 3840 Ca values, the count that word_letters.h gives for ca_form_count.
inline constexpr std::array<ca_part, 20> configurations {{
    {"UPX", "uniplex", ""},
    {"DPX", "duplex", "s"},
    {"MSS", "multiplex similar separate", "t"},
    {"MSC", "multiplex similar connected", "k"},
    {"MSF", "multiplex similar fused", "p"},
    {"MDS", "multiplex dissimilar separate", "ţ"},
    {"MDC", "multiplex dissimilar connected", "f"},
    {"MDF", "multiplex dissimilar fused", "ç"},
    {"MFS", "multiplex fuzzy separate", "z"},
    {"MFC", "multiplex fuzzy connected", "ž"},
    {"MFF", "multiplex fuzzy fused", "ẓ"},
    {"DSS", "duplex similar separate", "c"},
    {"DSC", "duplex similar connected", "ks"},
    {"DSF", "duplex similar fused", "ps"},
    {"DDS", "duplex dissimilar separate", "ţs"},
    {"DDC", "duplex dissimilar connected", "fs"},
    {"DDF", "duplex dissimilar fused", "š"},
    {"DFS", "duplex fuzzy separate", "č"},
    {"DFC", "duplex fuzzy connected", "kš"},
    {"DFF", "duplex fuzzy fused", "pš"},
}};

/// Extensions: the form after a configuration, and the form with UPX.
struct extension_part
{
    std::string_view abbreviation;
    std::string_view name;
    // Used where a non-uniplex configuration precedes; PRX writes "t" here.
    std::string_view after_configuration;
    // Used with UPX, whose own form is empty; PRX writes "d" here instead of "t".
    std::string_view with_uniplex;
};

// DEL is empty in both columns, so a delimitive Ca adds no consonant for its extension.
inline constexpr std::array<extension_part, 6> extensions {{
    {"DEL", "delimitive", "", ""},
    {"PRX", "proximal", "t", "d"},
    {"ICP", "inceptive", "k", "g"},
    {"ATV", "attenuative", "p", "b"},
    {"GRA", "graduative", "g", "gz"},
    {"DPL", "depletive", "b", "bz"},
}};

/// Affiliations: the form with other Ca material, and standing alone.
struct affiliation_part
{
    std::string_view abbreviation;
    std::string_view name;
    // ASO writes "l" when other Ca material is present.
    std::string_view with_others;
    // ASO writes "nļ" when nothing else of the Ca is written.
    std::string_view alone;
};

// CSL is empty in both columns, so a consolidative Ca adds no consonant for its affiliation.
inline constexpr std::array<affiliation_part, 4> affiliations {{
    {"CSL", "consolidative", "", ""},
    {"ASO", "associative", "l", "nļ"},
    {"COA", "coalescent", "r", "rļ"},
    {"VAR", "variative", "ř", "ň"},
}};

// Index 0 to 3, used as the first factor of the perspective_forms index.
inline constexpr std::array<value_name, 4> perspectives {
    {{"M", "monadic"}, {"G", "agglomerative"}, {"N", "nomic"}, {"A", "abstract"}}};
// Index 0 or 1, the second term of the perspective_forms index.
inline constexpr std::array<value_name, 2> essences {{{"NRM", "normal"}, {"RPV", "representative"}}};

/// Perspective and essence forms (index perspective * 2 + essence): after other Ca material, standing
/// alone, after k p or t.
struct perspective_part
{
    std::string_view after_others;
    std::string_view alone;
    std::string_view after_kpt;
};

// Worked index: perspective N (2) with essence RPV (1) gives 2 * 2 + 1 = 5, the row {"m", "m",
// "h"}. Monadic normal is empty after other material but "l" alone. The after_kpt column differs
// from after_others only at indices 5 and 7, where "h" and "ç" take the place of "m" and "n".
inline constexpr std::array<perspective_part, 8> perspective_forms {{
    {"", "l", ""},
    {"l", "tļ", "l"},
    {"r", "r", "r"},
    {"ř", "ř", "ř"},
    {"w", "v", "w"},
    {"m", "m", "h"},
    {"y", "j", "y"},
    {"n", "n", "ç"},
}};

/// The substitutions that make a Ca's written form, in the order they apply; at_start false where the
/// rule applies only past the first letter.
struct ca_substitution
{
    std::string_view raw;
    std::string_view written;
    // False for gm, gn, çx, bm and bn, which the table applies only past a Ca's first letter.
    bool at_start;
};

// Since the list is the order of application, a rule's output can feed a later rule: raw "ngn"
// becomes "nň" by the gn rule, and the later nň rule makes that "ňn". In the same way "x" made by
// gm can meet çx. Moving a rule can change the written forms, and with them the lookup by form.
inline constexpr std::array<ca_substitution, 19> ca_substitutions {{
    {"pp", "mp", true},
    {"tt", "nt", true},
    {"kk", "nk", true},
    {"ll", "pļ", true},
    {"pb", "mb", true},
    {"kg", "ng", true},
    {"çy", "nd", true},
    {"rr", "ns", true},
    {"rř", "nš", true},
    {"řr", "ňs", true},
    {"řř", "ňš", true},
    {"gm", "x", false},
    {"gn", "ň", false},
    {"nň", "ňn", true},
    {"çx", "xw", false},
    {"bm", "v", false},
    {"bn", "ḑ", false},
    {"fv", "vw", true},
    {"ţḑ", "ḑy", true},
}};

/// Gemination by a cluster's ending (rule 7), and the geminated endings accepted besides.
struct ending_change
{
    // The last two consonants of a cluster, matched against its end.
    std::string_view ending;
    // What that ending becomes when the Ca is geminated: "pt" becomes "bbḑ".
    std::string_view geminated;
};

// The eighteen endings whose gemination replaces them rather than doubling a letter.
inline constexpr std::array<ending_change, 18> geminated_endings {
    {{"pt", "bbḑ"}, {"pk", "bbv"}, {"kt", "ggḑ"}, {"kp", "ggv"}, {"tk", "ḑvv"}, {"tp", "ddv"}, {"pm", "vvm"},
        {"pn", "vvn"}, {"km", "xxm"}, {"kn", "xxn"}, {"tm", "ḑḑm"}, {"tn", "ḑḑn"}, {"bm", "mmw"},
        {"bn", "mml"}, {"gm", "ňňw"}, {"gn", "ňňl"}, {"dm", "nnw"}, {"dn", "nnl"}}};
// Each ending here also appears in geminated_endings, so these endings have two accepted geminated
// spellings: "dm" gives "nnw" there and "jjm" here, and "pm" gives "vvm" there and "vmm" here.
inline constexpr std::array<ending_change, 7> other_geminated_endings {{{"dm", "jjm"}, {"dn", "jjn"},
    {"gm", "gžžm"}, {"gn", "gžžn"}, {"bm", "bžžm"}, {"bn", "bžžn"}, {"pm", "vmm"}}};

// Nine valences, indexed 0 to 8 from MNO.
inline constexpr std::array<value_name, 9> valences {{{"MNO", "monoactive"}, {"PRL", "parallel"},
    {"CRO", "corollary"}, {"RCP", "reciprocal"}, {"CPL", "complementary"}, {"DUP", "duplicative"},
    {"DEM", "demonstrative"}, {"CNG", "contingent"}, {"PTI", "participatory"}}};
// Nine phases, indexed 0 to 8 from PUN.
inline constexpr std::array<value_name, 9> phases {{{"PUN", "punctual"}, {"ITR", "iterative"},
    {"REP", "repetitive"}, {"ITM", "intermittent"}, {"RCT", "recurrent"}, {"FRE", "frequentative"},
    {"FRG", "fragmentative"}, {"VAC", "vacillitative"}, {"FLC", "fluctuative"}}};
// Ordered as a mirror: beneficial from speaker to self, UNK at the middle index 4, then
// detrimental from self back to speaker at index 8.
inline constexpr std::array<value_name, 9> effects {
    {{"1:BEN", "beneficial to speaker"}, {"2:BEN", "beneficial to addressee"},
        {"3:BEN", "beneficial to third party"}, {"SLF:BEN", "beneficial to self"}, {"UNK", "unknown"},
        {"SLF:DET", "detrimental to self"}, {"3:DET", "detrimental to third party"},
        {"2:DET", "detrimental to addressee"}, {"1:DET", "detrimental to speaker"}}};
// Nine levels with EQU at the middle index 4, the lesser degrees before it and the greater after.
inline constexpr std::array<value_name, 9> levels {{{"MIN", "minimal"}, {"SBE", "subequative"},
    {"IFR", "inferior"}, {"DFT", "deficient"}, {"EQU", "equative"}, {"SUR", "surpassive"},
    {"SPL", "superlative"}, {"SPQ", "superequative"}, {"MAX", "maximal"}}};
// Thirty-six aspects in one list, RTR at index 0 through SQN at 35.
inline constexpr std::array<value_name, 36> aspects {
    {{"RTR", "retrospective"}, {"PRS", "prospective"}, {"HAB", "habitual"}, {"PRG", "progressive"},
        {"IMM", "imminent"}, {"PCS", "precessive"}, {"REG", "regulative"}, {"SMM", "summative"},
        {"ATP", "anticipatory"}, {"RSM", "resumptive"}, {"CSS", "cessative"}, {"PAU", "pausal"},
        {"RGR", "regressive"}, {"PCL", "preclusive"}, {"CNT", "continuative"}, {"ICS", "incessative"},
        {"EXP", "experiential"}, {"IRP", "interruptive"}, {"PMP", "preemptive"}, {"CLM", "climactic"},
        {"DLT", "dilatory"}, {"TMP", "temporary"}, {"XPD", "expenditive"}, {"LIM", "limitative"},
        {"EPD", "expeditive"}, {"PTC", "protractive"}, {"PPR", "preparatory"}, {"DCL", "disclusive"},
        {"CCL", "conclusive"}, {"CUL", "culminative"}, {"IMD", "intermediative"}, {"TRD", "tardative"},
        {"TNS", "transitional"}, {"ITC", "intercommutative"}, {"MTV", "motive"}, {"SQN", "sequential"}}};
// Six moods, indexed 0 to 5 from FAC.
inline constexpr std::array<value_name, 6> moods {{{"FAC", "factual"}, {"SUB", "subjunctive"},
    {"ASM", "assumptive"}, {"SPC", "speculative"}, {"COU", "counterfactive"}, {"HYP", "hypothetical"}}};
// Six case scopes, indexed 0 to 5 from CCN.
inline constexpr std::array<value_name, 6> case_scopes {{{"CCN", "natural"}, {"CCA", "antecedent"},
    {"CCS", "subaltern"}, {"CCQ", "qualifier"}, {"CCP", "precedent"}, {"CCV", "successive"}}};

// Sixty-eight cases in one list, THM at index 0 through PLM at 67, so a case's index is its
// position here.
inline constexpr std::array<value_name, 68> cases {
    {{"THM", "thematic"}, {"INS", "instrumental"}, {"ABS", "absolutive"}, {"AFF", "affective"},
        {"STM", "stimulative"}, {"EFF", "effectuative"}, {"ERG", "ergative"}, {"DAT", "dative"},
        {"IND", "inducive"}, {"POS", "possessive"}, {"PRP", "proprietive"}, {"GEN", "genitive"},
        {"ATT", "attributive"}, {"PDC", "productive"}, {"ITP", "interpretative"}, {"OGN", "originative"},
        {"IDP", "interdependent"}, {"PAR", "partitive"}, {"APL", "applicative"}, {"PUR", "purposive"},
        {"TRA", "transmissive"}, {"DFR", "deferential"}, {"CRS", "contrastive"}, {"TSP", "transpositive"},
        {"CMM", "commutative"}, {"CMP", "comparative"}, {"CSD", "considerative"}, {"FUN", "functive"},
        {"TFM", "transformative"}, {"CLA", "classificative"}, {"RSL", "resultative"}, {"CSM", "consumptive"},
        {"CON", "concessive"}, {"AVR", "aversive"}, {"CVS", "conversive"}, {"SIT", "situative"},
        {"PRN", "pertinential"}, {"DSP", "descriptive"}, {"COR", "correlative"}, {"CPS", "compositive"},
        {"COM", "comitative"}, {"UTL", "utilitative"}, {"PRD", "predicative"}, {"RLT", "relative"},
        {"ACT", "activative"}, {"ASI", "assimilative"}, {"ESS", "essive"}, {"TRM", "terminative"},
        {"SEL", "selective"}, {"CFM", "conformative"}, {"DEP", "dependent"}, {"VOC", "vocative"},
        {"LOC", "locative"}, {"ATD", "attendant"}, {"ALL", "allative"}, {"ABL", "ablative"},
        {"ORI", "orientative"}, {"IRL", "interrelative"}, {"INV", "intrative"}, {"NAV", "navigative"},
        {"CNR", "concursive"}, {"ASS", "assessive"}, {"PER", "periodic"}, {"PRO", "prolapsive"},
        {"PCV", "precursive"}, {"PCR", "postcursive"}, {"ELP", "elapsive"}, {"PLM", "prolimitive"}}};

// Nine illocutions, indexed 0 to 8 from ASR.
inline constexpr std::array<value_name, 9> illocutions {{{"ASR", "assertive"}, {"DIR", "directive"},
    {"DEC", "declarative"}, {"IRG", "interrogative"}, {"VRF", "verificative"}, {"ADM", "admonitive"},
    {"POT", "potentiative"}, {"HOR", "hortative"}, {"CNJ", "conjectural"}}};
// Nine validations, indexed 0 to 8 from OBS.
inline constexpr std::array<value_name, 9> validations {{{"OBS", "observational"}, {"REC", "recollective"},
    {"PUP", "purportive"}, {"RPR", "reportive"}, {"USP", "unspecified"}, {"IMA", "imaginary"},
    {"CVN", "conventional"}, {"ITU", "intuitive"}, {"INF", "inferential"}}};

/// Referent targets, with the consonants of their neutral, beneficial and detrimental forms.
struct referent_part
{
    std::string_view abbreviation;
    std::string_view name;
    // Ordered neutral, beneficial, detrimental, the same order as referent_effects, so an effect
    // index picks its column here: speaker with BEN is "r".
    std::array<std::string_view, 3> forms;
};

// Eleven targets. The last three take two-letter forms, each the doubled letter of a single-letter
// form above (Obv "ll", PVS "mm").
inline constexpr std::array<referent_part, 11> referent_targets {{
    {"1m", "speaker", {"l", "r", "ř"}},
    {"2m", "monadic addressee", {"s", "š", "ž"}},
    {"2p", "polyadic addressee", {"n", "t", "d"}},
    {"ma", "monadic animate third party", {"m", "p", "b"}},
    {"pa", "polyadic animate third party", {"ň", "k", "g"}},
    {"mi", "monadic inanimate third party", {"z", "ţ", "ḑ"}},
    {"pi", "polyadic inanimate third party", {"ẓ", "f", "v"}},
    {"Mx", "mixed animate/inanimate third party", {"c", "č", "j"}},
    {"Rdp", "reduplicative", {"th", "ph", "kh"}},
    {"Obv", "obviative", {"ll", "rr", "řř"}},
    {"PVS", "provisional", {"mm", "nn", "ňň"}},
}};
/// Obv and PVS as a referential affix writes them.
inline constexpr std::array<std::string_view, 6> affix_obviative_forms {"lç", "rç", "řç", "mç", "nç", "ňç"};
// Indices 0 to 2, matching the columns of referent_part::forms.
inline constexpr std::array<value_name, 3> referent_effects {
    {{"NEU", "neutral"}, {"BEN", "beneficial"}, {"DET", "detrimental"}}};

inline constexpr std::array<value_name, 4> suppletives {
    {{"CAR", "carrier"}, {"QUO", "quotative"}, {"NAM", "naming"}, {"PHR", "phrasal"}}};
// Parallel to suppletives by index: CAR is written "hl", PHR "hň".
inline constexpr std::array<std::string_view, 4> suppletive_forms {"hl", "hm", "hn", "hň"};

// END at index 5 marks the end of a carrier rather than a register of its own.
inline constexpr std::array<value_name, 6> registers {{{"DSV", "discursive"}, {"PNT", "parenthetical"},
    {"SPF", "specificative"}, {"EXM", "exemplificative"}, {"CGT", "cogitant"}, {"END", "carrier end"}}};

/// Register adjuncts: the vowel after h, the register, whether it ends one.
struct register_form
{
    // Written after the h of the adjunct.
    std::string_view vowels;
    // An index into registers; the trailing underscore keeps it apart from the C++ keyword
    // register.
    std::uint8_t register_;
    // True where the adjunct closes the register instead of opening it.
    bool end;
};

// Each vowel string here is distinct, but register 4 appears twice in each role: "u" and "ö" both
// open it, and "ui" and "üo" both close it. A search by register from the front reaches "u" and
// "ui" first. "ü" is the only END form.
inline constexpr std::array<register_form, 13> register_forms {
    {{"a", 0, false}, {"ai", 0, true}, {"e", 1, false}, {"ei", 1, true}, {"i", 2, false}, {"iu", 2, true},
        {"o", 3, false}, {"oi", 3, true}, {"u", 4, false}, {"ui", 4, true}, {"ü", 5, true},
        // The older grammar's cogitant, still seen in texts.
        {"ö", 4, false}, {"üo", 4, true}}};

// Six scopes, indexed 0 to 5 from V:DOM.
inline constexpr std::array<value_name, 6> affix_scopes {
    {{"V:DOM", "over slot V, dominant"}, {"V:SUB", "over slot V, subordinate"},
        {"VII:DOM", "over slot VII, dominant"}, {"VII:SUB", "over slot VII, subordinate"},
        {"FORMATIVE", "over the formative"}, {"ADJACENT", "over the formative and adjacent adjuncts"}}};
/// The gloss of each scope, the default one written as nothing.
inline constexpr std::array<std::string_view, 6> affix_scope_glosses {
    "", "{V:SUB}", "{VII:DOM}", "{VII:SUB}", "{formative}", "{adjacent}"};

// Three modular types, indexed 0 to 2 from WHOLE.
inline constexpr std::array<value_name, 3> modular_types {{{"WHOLE", "whole formative"},
    {"PARENT", "parent formative only"}, {"CONCAT", "concatenated formative only"}}};
// Four modular scopes, indexed 0 to 3.
inline constexpr std::array<value_name, 4> modular_scopes {
    {{"CASE/MOOD+ILL/VAL", "over case or mood and illocution or validation"},
        {"CASE/MOOD", "over case or mood"}, {"FORMATIVE", "over the formative, not adjacent adjuncts"},
        {"ADJACENT", "over the formative and adjacent adjuncts"}}};
// Parallel to modular_scopes by index, and unlike affix_scope_glosses none of these is empty.
inline constexpr std::array<std::string_view, 4> modular_scope_glosses {
    "{form.}", "{case/mood}", "{formative}", "{adjacent}"};

// Here the columns are swapped compared with the other tables: abbreviation holds the full word
// and name holds the short prefix with its colon.
inline constexpr std::array<value_name, 4> parsing_stresses {{{"monosyllabic", "mono:"},
    {"ultimate", "ulti:"}, {"penultimate", "penu:"}, {"antepenultimate", "ante:"}}};

/// Bias adjuncts: the consonants, the abbreviation, the name.
struct bias_form
{
    // The consonant cluster that makes up the adjunct.
    std::string_view form;
    std::string_view abbreviation;
    std::string_view name;
};

// Not sorted throughout, either by form or by abbreviation (DCC follows IDG, DEJ follows PSC), so
// nothing can assume sorted order.
inline constexpr std::array<bias_form, 62> biases {{{"lf", "ACC", "accidental"}, {"mçt", "ACH", "archetypal"},
    {"lļ", "ADS", "admissive"}, {"drr", "ANN", "annunciative"}, {"lst", "ANP", "anticipative"},
    {"řs", "APB", "approbative"}, {"vvz", "APH", "apprehensive"}, {"xtļ", "ARB", "arbitrary"},
    {"ňj", "ATE", "attentive"}, {"pļļ", "CMD", "comedic"}, {"rrj", "CNV", "contensive"},
    {"ššč", "COI", "coincidental"}, {"gžž", "CRP", "corruptive"}, {"ňţ", "CRR", "corrective"},
    {"kšš", "CTP", "contemptive"}, {"gvv", "CTV", "contemplative"}, {"cč", "DFD", "diffident"},
    {"kff", "DIS", "dismissive"}, {"ẓmm", "DLC", "delectative"}, {"řřx", "DOL", "dolorous"},
    {"ffx", "DPB", "disapprobative"}, {"pfc", "DRS", "derisive"}, {"mmf", "DUB", "dubitative"},
    {"gzz", "EUH", "euphoric"}, {"vvt", "EUP", "euphemistic"}, {"kçç", "EXA", "exasperative"},
    {"rrs", "EXG", "exigent"}, {"lzp", "FOR", "fortuitous"}, {"žžj", "FSC", "fascinative"},
    {"mmh", "GRT", "gratificative"}, {"pšš", "IDG", "indignative"}, {"gzj", "DCC", "disconcertive"},
    {"vvr", "IFT", "infatuative"}, {"vll", "IPL", "implicative"}, {"žžv", "IPT", "impatient"},
    {"mmž", "IRO", "ironic"}, {"lçp", "ISP", "insipid"}, {"řřn", "IVD", "invidious"},
    {"msk", "MAN", "mandatory"}, {"pss", "MNF", "manifestive"}, {"ççk", "OPT", "optimal"},
    {"ksp", "PES", "pessimistic"}, {"mll", "PPT", "propitious"}, {"llh", "PPX", "perplexive"},
    {"sl", "PPV", "propositive"}, {"žžt", "PSC", "prosaic"}, {"nnţ", "PSM", "presumptive"},
    {"žžg", "DEJ", "dejective"}, {"kll", "RAC", "reactive"}, {"llm", "RFL", "reflective"},
    {"msf", "RSG", "resignative"}, {"šštļ", "RPU", "repulsive"}, {"mmļ", "RVL", "revelative"},
    {"ļţ", "SAT", "satiative"}, {"ltç", "SGS", "suggestive"}, {"rnž", "SKP", "skeptical"},
    {"ňňs", "SOL", "solicitative"}, {"ļļč", "STU", "stupefactive"}, {"llč", "TRP", "trepidative"},
    {"ksk", "VEX", "vexative"}, {"mřř", "DES", "desperative"},
    // Kept from the older table, which has it where the current one has none.
    {"mst", "RNC", "renunciative"}}};

/// Vowel forms: series 1-4 by degree 0-9; the second column the alternate written after w or y.
inline constexpr std::array<std::array<std::string_view, 10>, 4> vowel_forms {{
    {"ae", "a", "ä", "e", "i", "ëi", "ö", "o", "ü", "u"},
    {"ea", "ai", "au", "ei", "eu", "ëu", "ou", "oi", "iu", "ui"},
    {"üo", "ia", "ie", "io", "iö", "eë", "uö", "uo", "ue", "ua"},
    {"üö", "ao", "aö", "eo", "eö", "oë", "öe", "oe", "öa", "oa"},
}};
// Entry d stands beside vowel_forms[2][d], the third series: degree 1 "ia" has "uä". Degrees 0 and
// 5 are empty because those forms have no alternate.
inline constexpr std::array<std::string_view, 10> series3_alternates {
    "", "uä", "uë", "üä", "üë", "", "öë", "öä", "ië", "iä"};

} // namespace lexicon::words
