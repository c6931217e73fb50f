// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/load.h"
#include "lexicon/words/gloss.h"
#include "lexicon/words/text.h"
#include "lexicon/words/word.h"
#include "lexicon/words/word_json.h"
#include "lexicon/words/word_letters.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lexicon;
using namespace lexicon::words;

// The roots and affixes the worked words use, rows as the full lexicon has them.
struct fixture
{
    // The tables as the loader returned them. The lexicon below is built from their roots and
    // affixes tables.
    loaded_lexicon tables;
    // The column indexes used for gloss lookups. The lexicon starts out default-built and is
    // filled by the_fixture on its first call.
    word_lexicon lexicon;
};

// Loads the test lexicon once per run into a function-local static. A load failure throws with the
// loader's message, so each test that calls this fails the same way. Indexing happens in a
// separate step on the first call. It is given the tables as stored in the static, not the ones
// from load_result. It writes through const_cast into that static.
const fixture &the_fixture()
{
    static const fixture f = [] {
        load_result loaded = load_lexicon(std::string(LOOKUP_TEST_DATA) + "/words_lexicon");
        // An empty tables means the load failed. In that case failure.message says why.
        if (!loaded.tables)
            throw std::runtime_error(loaded.failure.message);
        // The tables are moved into the fixture. The lexicon is left empty here and filled by the
        // one-time indexing below.
        fixture made {std::move(*loaded.tables), {}};
        return made;
    }();
    // This flag makes index_lexicon run on the first call only. Later calls return the fixture
    // without rebuilding its lexicon.
    static bool indexed = false;
    if (!indexed) {
        auto &mutable_fixture = const_cast<fixture &>(f);
        mutable_fixture.lexicon = index_lexicon(f.tables.roots_df, f.tables.affixes_df);
        indexed = true;
    }
    return f;
}

// Glosses the word against the fixture's lexicon. The brief style gives abbreviations such as
// "PRX", and gloss_style::full spells them out, such as "proximal".
std::string gloss_of(const parsed_word &word, gloss_style style = gloss_style::brief)
{
    std::string out;
    append_gloss(out, word, the_fixture().lexicon, style);
    return out;
}

// Passes the word's brief gloss to append_json, so the JSON carries a "gloss" key. The text is
// parsed back so tests can index into it.
nlohmann::json json_of(const parsed_word &word)
{
    std::string out;
    append_json(out, word, gloss_of(word));
    return nlohmann::json::parse(out);
}

// One worked word and what it must read as. Unlike the JSON fixture, it gives only the slots worth
// checking, not all of them.
struct worked_word
{
    const char *word;
    const char *kind; ///< "" where the word cannot be read
    // Each check splits at its first '=' into a JSON pointer and a value. For example,
    // "/affixes/0/cs=t" checks slots.affixes[0].cs against "t", and "/relation=UNF/C" checks
    // slots.relation against "UNF/C".
    const char *slots; ///< "/pointer=value" pairs, space separated, checked in the JSON's slots
    // The exact brief gloss that gloss_of must produce.
    const char *gloss;
};

// The worked words of the grammar notes: kind, slot values and brief gloss (THM and OBS left out, the
// fixture's meanings). Where the notes rule a word invalid, it is.
const worked_word worked_words[] = {
    {"lada", "formative", "/relation=UNF/C /root=l /extension=PRX /case=THM /stem=S1",
        "S1-“adult human”-PRX"},
    {"LADA", "formative", "/extension=PRX", "S1-“adult human”-PRX"},
    {"Lada", "formative", "/extension=PRX", "S1-“adult human”-PRX"},
    {"alḑala", "formative", "/root=lḑ", "S1-“tree”"},
    {"ekštalo", "formative", "/stem=S2 /case=ERG", "S2-“stool”-ERG"},
    {"ükštalai", "formative", "/stem=S3 /version=CPT /case=POS", "S3.CPT-“ottoman/footstool”-POS"},
    {"ölöela", "formative", "/stem=S0 /function=DYN /specification=OBJ /context=AMG",
        "S0.CPT-“human being”-DYN.OBJ.AMG"},
    {"liula", "formative", "/function=DYN /specification=CTE /context=FNC", "S1-“adult human”-DYN.CTE.FNC"},
    {"liala", "formative", "/context=RPS", "S1-“adult human”-RPS"},
    {"lyuäla", "formative", "/root=ly /context=RPS", "S1-“creating a work of art”-RPS"},
    {"malái", "formative", "/relation=UNF/K /illocution=DIR /validation=null /case=null",
        "S1-“linguistic utterance for communication”-DIR"},
    {"laléi", "formative", "/illocution=IRG", "S1-“adult human”-IRG"},
    {"lalí", "formative", "/illocution=ASR /validation=RPR", "S1-“adult human”-RPR"},
    {"lalêi", "formative", "/validation=USP", "S1-“adult human”-USP"},
    {"ladá", "formative", "/relation=UNF/K /validation=OBS /mood=FAC", "S1-“adult human”-PRX"},
    {"lal", "formative", "/relation=UNF/K /validation=OBS", "S1-“adult human”"},
    {"ápsala", "formative", "/relation=FRM /case=THM", "S1-“occurrence of something, happening”\\FRM"},
    {"lála", "formative", "/relation=UNF/C", "S1-“adult human”"},
    {"lalëu", "formative", "/case=PDC", "S1-“adult human”-PDC"},
    {"lali'a", "formative", "/case=LOC", "S1-“adult human”-LOC"},
    {"lali’a", "formative", "/case=LOC", "S1-“adult human”-LOC"},
    {"laliʼa", "formative", "/case=LOC", "S1-“adult human”-LOC"},
    {"lalo'a", "formative", "/case=PLM", "S1-“adult human”-PLM"},
    {"laläti'a", "formative", "/affixes/0/cs=t /affixes/0/degree=2 /affixes/0/slot=VII /case=LOC",
        "S1-“adult human”-‘that’₁-LOC"},
    {"la'lätia", "formative", "/case=LOC", "S1-“adult human”-‘that’₁-LOC"},
    {"lalo'la", "formative", "/affixes/0/degree=7 /case=PRN", "S1-“adult human”-‘not even X’₁-PRN"},
    {"zvatya", "formative", "/configuration=MSS /perspective=A",
        "S1-“🐕 domestic dog, dingo (Canis familiaris, Canis lupus dingo)”-MSS.A"},
    {"lanļa", "formative", "/affiliation=ASO", "S1-“adult human”-ASO"},
    {"kslatļa", "formative", "/essence=RPV /perspective=M", "S1-“idea”-RPV"},
    {"larżxa", "formative", "/affiliation=COA /configuration=MFF /extension=GRA /perspective=N /essence=RPV",
        "S1-“adult human”-COA.MFF.GRA.N.RPV"},
    {"larẓxa", "formative", "/configuration=MFF", "S1-“adult human”-COA.MFF.GRA.N.RPV"},
    {"arratassa", "formative", "/affixes/0/slot=V /affixes/0/cs=t /configuration=DPX",
        "S1-“🐈 cat (Felis catus)”-‘this’₁-DPX"},
    {"arratadda", "formative", "/extension=PRX", "S1-“🐈 cat (Felis catus)”-‘this’₁-PRX"},
    {"arratakka", "formative", "/configuration=MSC", "S1-“🐈 cat (Felis catus)”-‘this’₁-MSC"},
    {"arratannta", "formative", "/configuration=MSS /extension=PRX",
        "S1-“🐈 cat (Felis catus)”-‘this’₁-MSS.PRX"},
    {"arratabbva", "formative", "/configuration=MSF /extension=ICP",
        "S1-“🐈 cat (Felis catus)”-‘this’₁-MSF.ICP"},
    {"arratassra", "formative", "/configuration=DPX /perspective=G",
        "S1-“🐈 cat (Felis catus)”-‘this’₁-DPX.G"},
    {"arrataňňa", "formative", "/affiliation=VAR", "S1-“🐈 cat (Felis catus)”-‘this’₁-VAR"},
    {"arratattļa", "formative", "/essence=RPV", "S1-“🐈 cat (Felis catus)”-‘this’₁-RPV"},
    {"arratabbla", "formative", "/extension=ATV /essence=RPV", "S1-“🐈 cat (Felis catus)”-‘this’₁-ATV.RPV"},
    {"a'rratarpëilla", "formative", "/affixes/0/slot=V /affixes/1/cs=rp /affixes/1/degree=5",
        "S1-“🐈 cat (Felis catus)”-‘this’₁-‘frequent/often’₁-{Ca}"},
    {"arratarpëilla", "", "", ""},
    {"latalli'a", "formative", "/affixes/0/slot=V /case=LOC", "S1-“adult human”-‘this’₁-{Ca}-LOC"},
    {"lalla", "", "", ""},
    {"arrtassa", "", "", ""},
    {"malëuţřait", "formative", "/affixes/0/cs=ţř /affixes/0/degree=5 /affixes/0/type=2 /affixes/1/type=2",
        "S1-“linguistic utterance for communication”-‘A feedback-driven/self-sustaining/autopoietic system "
        "based on X’₂-‘this’₂"},
    {"lalaeta", "formative", "/affixes/0/degree=0 /affixes/0/type=1", "S1-“adult human”-DCD/0₁"},
    {"laleata", "formative", "/affixes/0/degree=0 /affixes/0/type=2", "S1-“adult human”-DCD/0₂"},
    {"laluoturpa", "formative", "/affixes/0/type=3 /affixes/0/degree=7 /affixes/1/degree=9",
        "S1-“adult human”-‘that yonder [+head]’₃-‘constant/continuous/all the time’₁"},
    {"laluota", "formative", "/affixes/0/form=referential /affixes/0/referents/0=2p:BEN /affixes/0/case=OGN",
        "S1-“adult human”-(2p.BEN-OGN)"},
    {"laloela", "formative", "/affixes/0/form=referential /affixes/0/case=ERG", "S1-“adult human”-(1m-ERG)"},
    {"laloswa", "formative", "/affixes/0/form=case_accessor /affixes/0/type=1 /affixes/0/case=ERG",
        "S1-“adult human”-(acc:ERG)₁"},
    {"laliažya", "formative", "/affixes/0/form=inverse_case_accessor /affixes/0/type=2 /affixes/0/case=LOC",
        "S1-“adult human”-(ia:LOC)₂"},
    {"lalolwa", "formative", "/affixes/0/form=case_stack /affixes/0/case=ERG", "S1-“adult human”-(case:ERG)"},
    {"lalüösa", "formative", "/affixes/0/form=ca_stack /affixes/0/configuration=DPX",
        "S1-“adult human”-(DPX)"},
    {"laliwo", "formative", "/aspect=PRG /valence=MNO /case=ERG", "S1-“adult human”-PRG-ERG"},
    {"ţtaliwa", "formative", "/aspect=PRG", "S1-“knowing ontological fact”-PRG"},
    {"ţtalihňú", "formative", "/valence=RCP /mood=HYP /validation=INF",
        "S1-“knowing ontological fact”-RCP.HYP-INF"},
    {"lalahwi'ö", "formative", "/aspect=RTR /case_scope=CCA /case=ABL", "S1-“adult human”-RTR.CCA-ABL"},
    {"lalauhna", "formative", "/phase=ITR /case_scope=CCP", "S1-“adult human”-ITR.CCP"},
    {"laliaha", "formative", "/effect=1:BEN", "S1-“adult human”-1:BEN"},
    {"lalaoha", "formative", "/level=MIN", "S1-“adult human”-MIN"},
    {"lalahla", "formative", "/valence=MNO /case_scope=CCA", "S1-“adult human”-CCA"},
    {"ţtahlá", "formative", "/mood=SUB /relation=UNF/K", "S1-“knowing ontological fact”-SUB"},
    {"lalayoha", "", "", ""},
    {"aimlala", "formative", "/affixes/0/cs=r /affixes/0/degree=4 /affixes/0/slot=VII",
        "S1.‘relative negation’-“yellow”"},
    {"iakštalei", "formative", "/affixes/0/cs=t /affixes/0/degree=4 /case=GEN",
        "S1.‘previously mentioned’-“🪑 chair”-GEN"},
    {"eokštalei", "formative", "/stem=S2 /affixes/0/degree=5", "S2.‘[+head]’-“stool”-GEN"},
    {"waimla", "formative", "/perspective=G", "S1.G-“yellow”"},
    {"yuämla", "formative", "/perspective=A", "S1.A-“yellow”"},
    {"yarro", "formative", "/extension=PRX /case=ERG", "S1.PRX-“🐈 cat (Felis catus)”-ERG"},
    {"yaorra", "formative", "/extension=PRX /essence=RPV", "S1.PRX.RPV-“🐈 cat (Felis catus)”"},
    {"waimla'ta", "formative", "/affixes/0/slot=V /case=THM", "S1.G-“yellow”-‘this’₁-{Ca}"},
    {"wai'rratëi'rpa", "formative", "/affixes/1/slot=V /affixes/1/degree=5",
        "S1.G-“🐈 cat (Felis catus)”-‘this’₁-‘frequent/often’₁-{Ca}"},
    {"wairra'ti'a", "formative", "/affixes/0/slot=V /case=LOC",
        "S1.G-“🐈 cat (Felis catus)”-‘this’₁-{Ca}-LOC"},
    {"halalo", "formative", "/concatenation=1 /case=ERG", "T1-S1-“adult human”-ERG"},
    {"hwalaliá", "formative", "/concatenation=2 /case=LOC /relation=UNF/C", "T2-S1-“adult human”-LOC"},
    {"hálala", "", "", ""},
    {"hlarrau", "formative", "/concatenation=1 /case=PRP", "T1-S1-“🐈 cat (Felis catus)”-PRP"},
    {"hlailo", "formative", "/perspective=G", "T1-S1.G-“adult human”-ERG"},
    {"hmalo", "formative", "/extension=PRX", "T1-S1.PRX-“adult human”-ERG"},
    {"hnalo", "formative", "/concatenation=2", "T2-S1.PRX-“adult human”-ERG"},
    {"hriarra", "formative", "/perspective=N", "T2-S1.N-“🐈 cat (Felis catus)”"},
    {"eëtäla", "formative", "/root_type=affix /root_degree=2 /stem=null /function=DYN /specification=null",
        "‘that’-DYN"},
    {"ëilal", "formative", "/root_type=affix /root_degree=1 /function=STA",
        "‘but, yet, still (nevertheless)’"},
    {"aesala", "formative", "/root_type=referential /root=2m:NEU", "S1-2m"},
    {"eanlala", "formative", "/root=1m:NEU+2p:NEU /version=CPT", "S1.CPT-[2p+1m]"},
    {"kšala", "formative", "/root=kš", "S1-“performing as a clown”"},
    {"la", "referential", "/referents/0=1m:NEU /case=THM /case2=null /referents2=null", "1m"},
    {"so", "referential", "/case=ERG", "2m-ERG"},
    {"nle", "referential", "/referents/0=1m:NEU /referents/1=2p:NEU /case=ABS", "[2p+1m]-ABS"},
    {"ëtla", "referential", "/referents/1=2p:BEN", "[2p.BEN+1m]"},
    {"ļma", "referential", "/perspective=G", "[ma+G]"},
    {"ëlá", "referential", "/essence=RPV", "1m\\RPV"},
    {"mi'a", "referential", "/case=LOC", "ma-LOC"},
    {"lowes", "referential", "/case=ERG /case2=ABS /referents2/0=2m:NEU /perspective2=M", "1m-ERG-ABS-2m"},
    {"royež", "referential", "/referents/0=1m:BEN /referents2/0=2m:DET", "1m.BEN-ERG-ABS-2m.DET"},
    {"lawa", "referential", "/case2=THM /referents2=null", "1m"},
    {"zaxtat", "referential", "/specification=CTE /affixes/0/cs=t /affixes/0/slot=null", "mi-CTE-‘this’₁"},
    {"üohlawe", "referential", "/suppletive_type=CAR /referents=[] /perspective=null /case2=ABS",
        "[CAR]-ABS"},
    {"alawes", "", "", ""},
    {"ata", "affixual adjunct", "/scope=V:DOM /scope2=null /concatenated_stem_only=false", "‘this’₁"},
    {"atö", "affixual adjunct", "/scope=ADJACENT", "‘this’₁-{adjacent}"},
    {"alḑ", "affixual adjunct", "/affixes/0/cs=lḑ /affixes/0/degree=1 /affixes/0/type=1",
        "‘completely the opposite extreme, polar opposite of, to the utmost opposite/negative extreme, "
        "couldn’t "
        "be worse, totally backfired’₁"},
    {"ëtehaxa", "affixual adjunct", "/affixes/0/degree=3 /affixes/1/cs=x /scope=V:DOM /scope2=V:DOM",
        "‘that yonder’₁-‘too small’₁"},
    {"tehaxai", "affixual adjunct", "/scope2=V:DOM", "‘that yonder’₁-‘too small’₁"},
    {"ao", "modular adjunct", "/vn1=DCL /type=WHOLE", "DCL"},
    {"wia", "modular adjunct", "/type=PARENT /vn1=PMP", "{parent}-PMP"},
    {"ihna", "modular adjunct", "/vn1=RCP /mood_or_case_scope=COU/CCP /vn2=null /vn3=MNO /scope=null",
        "RCP-(COU/CCP)-MNO"},
    {"ihná", "modular adjunct", "/vn2=null /scope=CASE/MOOD+ILL/VAL", "RCP-(COU/CCP)-{form.}"},
    {"ha", "register adjunct", "/register=DSV /position=START", "DSV"},
    {"hai", "register adjunct", "/register=DSV /position=END", "DSV_END"},
    {"hü", "register adjunct", "/register=END /position=END", "END_END"},
    {"a'", "parsing adjunct", "/stress=monosyllabic", "mono:"},
    {"u'", "parsing adjunct", "/stress=antepenultimate", "ante:"},
    {"lf", "bias adjunct", "/bias=ACC", "ACC"},
    {"kçç", "bias adjunct", "/bias=EXA", "EXA"},
    {"hla", "suppletive adjunct", "/type=CAR /case=THM", "[CAR]"},
    {"hma", "suppletive adjunct", "/type=QUO", "[QUO]"},
    {"hňa", "suppletive adjunct", "/type=PHR", "[PHR]"},
    {"12", "numeric adjunct", "/number=12", "12"},
    {"hra", "", "", ""},
    {"wezvwïmpa", "", "", ""},
    {"lāda", "", "", ""},
    {"lálá", "", "", ""},
    {"lalü'ü", "", "", ""},
    {"lanl͕a", "formative", "/affiliation=ASO", "S1-“adult human”-ASO"},
    {"ççala", "", "", ""},
};

// A JSON value as the table writes it: strings bare, the rest as JSON.
std::string shown(const nlohmann::json &value)
{
    // Leaving strings bare lets the table write "PRX" instead of "\"PRX\"". Other values go
    // through dump(), so a JSON null, the number 2, false and an empty array match the table's
    // "null", "2", "false" and "[]".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

TEST(worked_words, read_as_the_grammar_notes_say)
{
    // One parsed_word is reused for every row. Each row's checks therefore also rely on parse_word
    // leaving nothing of the previous word behind.
    parsed_word word;
    for (const worked_word &w : worked_words) {
        SCOPED_TRACE(w.word);
        parse_word(w.word, word);
        // An empty kind marks a word the grammar rules invalid. If it is read anyway, the message
        // shows its kind and gloss.
        if (*w.kind == '\0') {
            EXPECT_FALSE(word.ok()) << "read as " << kind_name(word.kind) << ": " << gloss_of(word);
            continue;
        }
        // If a word that should be valid is refused, the test stops here. Its JSON and gloss would
        // mean nothing.
        ASSERT_TRUE(word.ok()) << word.error;
        const nlohmann::json json = json_of(word);
        EXPECT_EQ(json["kind"], w.kind);
        EXPECT_EQ(gloss_of(word), w.gloss);
        // The stream splits the space-separated checks. No value in the table contains a space.
        std::istringstream checks(w.slots);
        std::string check;
        while (checks >> check) {
            // Only the first '=' separates pointer from value, so values keep their slashes and
            // colons, as in "2p:BEN".
            const std::size_t equals = check.find('=');
            // A pointer with several parts walks into nested values. For example,
            // "/affixes/1/degree" reads the degree of the second affix.
            const nlohmann::json::json_pointer pointer(check.substr(0, equals));
            // Checks that the key exists before it is read. A missing slot then fails with its
            // check text, not at the lookup through the const JSON.
            ASSERT_TRUE(json["slots"].contains(pointer)) << check;
            EXPECT_EQ(shown(json["slots"][pointer]), check.substr(equals + 1)) << check;
        }
    }
}

// A word that must be refused, with the whole error text parse_word must give it.
struct refused_word
{
    const char *word;
    const char *message;
};

// One word for each kind of fault, with its whole message.
TEST(why_not, names_the_place_and_the_fault)
{
    // Every message starts with the word as written, then ": ". For bytes that are not UTF-8, the
    // expected echo holds U+FFFD replacement characters in their place, so the message itself
    // stays valid UTF-8. The empty word gives a message that starts with ": ".
    const refused_word refused[] = {
        {"wezvwïmpa", "wezvwïmpa: ï is not a New Ithkuil letter"},
        {"qala", "qala: q is not a New Ithkuil letter (it looks like the older Ithkuil)"},
        {"lalla", "lalla: a geminated Ca (ll) with no slot V affix before it"},
        {"lëila", "lëila: \"ëi\" after the root is not a Vr form (degree 5 is no Vr of a root)"},
        {"laela", "laela: \"ae\" after the root is not a Vr form (degree 0 is no Vr of a root)"},
        {"lálá", "lálá: two syllables are marked as stressed"},
        {"álalala", "álalala: the stress is marked four or more syllables from the end"},
        {"laí", "laí: \"aí\": the accent goes on the first vowel of a diphthong"},
        {"lalü'ü", "lalü'ü: \"ü'ü\" with a glottal stop is no Vc form"},
        {"lalaia", "lalaia: \"aia\" is no vowel form: three vowels in a row"},
        {"la'la'a", "la'la'a: two glottal stops after the root: only one marks the case"},
        {"l'a", "l'a: \"'a\": a glottal stop must follow a vowel"},
        {"arratarpëilla",
            "arratarpëilla: two or more slot V affixes need a glottal stop in the Vv (as in a'…)"},
        {"a'rratassa",
            "a'rratassa: the glottal stop in \"a'\" marks two or more slot V affixes, and there is one"},
        {"lalaäxa", "lalaäxa: \"aä\" before x is no affix vowel (Vx)"},
        {"lalahka", "lalahka: hk cannot be an affix's consonants (Cs)"},
        {"lalüöxa", "lalüöxa: üö stacks a Ca, but x is no Ca"},
        {"lalaoxa", "lalaoxa: \"ao\" makes a referential affix, but x is no referent"},
        {"hálala",
            "hálala: a concatenated formative takes no antepenultimate stress (only penultimate or "
            "ultimate)"},
        {"halali'a", "halali'a: a concatenated formative shows its case by stress, with no glottal stop"},
        {"lali'í", "lali'í: a glottal stop marks a case, but the stress makes the last vowel a Vk (verbal)"},
        {"lalêu", "lalêu: \"êu\" is no Vk form (illocution and validation)"},
        {"laha",
            "laha: h stands where the Ca goes, and is neither a Ca nor a Cn shortcut (the default Cn h is "
            "never written)"},
        {"lalaha", "lalaha: \"ah\" is the default slot VIII (MNO, FAC/CCN), which is never written"},
        {"laqla", "laqla: q is not a New Ithkuil letter (it looks like the older Ithkuil)"},
        {"lamla", "lamla: ml is not a Ca"},
        {"lalahlal", "lalahlal: the formative continued unexpectedly after its last vowel (l)"},
        {"ççala", "ççala: çç cannot be a root (it would be read as the sentence prefix)"},
        {"eëwala", "eëwala: w cannot be an affix root's consonants"},
        {"wëila", "wëila: the affix root l cannot take a Ca shortcut (w)"},
        {"aeqala", "aeqala: q is not a New Ithkuil letter (it looks like the older Ithkuil)"},
        {"aexala", "aexala: x after \"ae\" is no cluster of referents"},
        {"alawes", "alawes: w stands where the Ca goes, and is neither a Ca nor a Cn shortcut"},
        {"hka", "hka: hk is no cluster of referents"},
        {"lf'", "lf': a glottal stop must follow a vowel"},
        {"mf", "mf: mf is no bias (a word of consonants alone is a bias adjunct)"},
        {"hra",
            "hra: hr and a vowel is the older grammar's mood or case-scope adjunct, which this does not "
            "read"},
        {"hä", "hä: \"ä\" after h is no register"},
        {"i'", "i': \"i'\" is no parsing adjunct (a' e' o' u')"},
        {"atü", "atü: \"ü\" is no scope vowel (Vs) of an affixual adjunct"},
        {"tehraxa", "tehraxa: hr is no Cz (the scope after an affixual adjunct's first affix)"},
        {"wëa", "wëa: \"ëa\" is no aspect"},
        {"ihnü'", "ihnü': \"ü'\": a modular adjunct has no glottal stop"},
        {"la1l", "la1l: digits and consonants are mixed in one group: a numeral stands alone between vowels"},
        {"la12", "la12: 12 is not a Ca"},
        {"la-la", "la-la: a hyphen joins the formatives of a chain, and cannot stand here"},
        {"", ": an empty word"},
        {"\xC3", "\uFFFD: it is not UTF-8 text"},
        {"la\xC0\x80", "la\uFFFD\uFFFD: it is not UTF-8 text"},
        {"la\xED\xA0\x80", "la\uFFFD\uFFFD\uFFFD: it is not UTF-8 text"},
        {"la\xE0\x80\x80", "la\uFFFD\uFFFD\uFFFD: it is not UTF-8 text"},
        {"la\xE1\x80", "la\uFFFD\uFFFD: it is not UTF-8 text"},
        {"la\xE1\x80"
         "a",
            "la\uFFFD\uFFFDa: it is not UTF-8 text"},
        {"ç", "ç: ç is no bias (a word of consonants alone is a bias adjunct)"},
        {"çë", "çë: the sentence prefix stands alone, with no word after it"},
    };
    parsed_word word;
    for (const refused_word &r : refused) {
        // The parsed_word is reused across rows. Each comparison relies on parse_word overwriting
        // the previous error, or clearing it.
        parse_word(r.word, word);
        EXPECT_EQ(word.error, r.message) << r.word;
    }
}

TEST(why_not, refuses_a_megabyte_word_with_its_length)
{
    parsed_word word;
    // 1 << 20 is 1048576 bytes of 'a'. This is the byte count the message must quote, far above
    // the 512 it reads up to.
    parse_word(std::string(1 << 20, 'a'), word);
    // Only the part from ": " on is compared. The echoed start of the word is left unpinned, and
    // the length and the limit are checked exactly.
    EXPECT_EQ(word.error.substr(word.error.find(": ")),
        ": a word of 1048576 bytes is longer than any word of the language (this reads up to 512)");
    // A limit of 200 bytes proves the million-byte word is not echoed in full. At most a short
    // start of it is echoed.
    EXPECT_LT(word.error.size(), 200u) << "the message shows the start of the word only";
}

TEST(ca_forms, are_distinct_plain_and_geminated)
{
    // There are 3840 plain and 3840 geminated forms. find_ca returns one index shared by both
    // sets, and ca_form turns an index back into letters. "rẓx" shows that this round trip gives
    // the same letters back.
    EXPECT_EQ(ca_form_count(false), 3840u);
    EXPECT_EQ(ca_form_count(true), 3840u);
    EXPECT_EQ(ca_form(find_ca("rẓx", false), false), "rẓx");
    // A geminated form finds the same index as the plain form it stands for. For example,
    // geminated "bbv" finds the index of plain "pk", so the parser gets one set of Ca values from
    // either spelling.
    EXPECT_EQ(find_ca("bbv", true), find_ca("pk", false));
    EXPECT_EQ(find_ca("ççw", true), find_ca("çw", false));
}

TEST(glosses, read_a_numeral_as_a_root_or_an_affix)
{
    parsed_word word;
    // Digits may fill the root slot. The gloss shows the number itself after the stem, and the
    // JSON marks root_type "numeric".
    parse_word("12ala", word);
    ASSERT_TRUE(word.ok()) << word.error;
    EXPECT_EQ(gloss_of(word), "S1-12");
    EXPECT_EQ(json_of(word)["slots"]["root_type"], "numeric");
    EXPECT_EQ(json_of(word)["slots"]["stem"], "S1");
    // Here the digits are an affix's consonants. The lexicon has no such affix, so the gloss shows
    // them as letters, then a slash and the degree, then the type as a subscript, as in "DCD/0₁"
    // for degree 0.
    parse_word("lala12a", word);
    ASSERT_TRUE(word.ok()) << word.error;
    EXPECT_EQ(json_of(word)["slots"]["affixes"][0]["cs"], "12");
    EXPECT_EQ(gloss_of(word), "S1-“adult human”-12/1₁");
}

TEST(glosses, read_a_needless_accent_and_say_so)
{
    parsed_word word;
    // An accent on the default penultimate syllable is accepted. It leaves a note that append_json
    // writes under "note".
    parse_word("lála", word);
    ASSERT_TRUE(word.ok());
    EXPECT_EQ(json_of(word)["note"],
        "the accent marks the default (penultimate) stress, which is written without one");
    parse_word("lál", word);
    ASSERT_TRUE(word.ok());
    EXPECT_EQ(word.note, "the accent is needless on a word of one syllable");
    // With no needless accent the note stays empty, and the JSON then has no "note" key at all.
    parse_word("lala", word);
    EXPECT_TRUE(word.note.empty());
    EXPECT_FALSE(json_of(word).contains("note"));
}

TEST(glosses, full_names_every_category)
{
    parsed_word word;
    parse_word("lada", word);
    // The full style replaces each abbreviation with its name, such as S1 with stem_one and PRX
    // with proximal. It keeps the separators and the quoted root meaning as they are.
    EXPECT_EQ(gloss_of(word, gloss_style::full), "stem_one-“adult human”-proximal");
    parse_word("ëlá", word);
    EXPECT_EQ(gloss_of(word, gloss_style::full), "speaker\\representative");
    parse_word("hmalo", word);
    EXPECT_EQ(gloss_of(word, gloss_style::full), "type_one-stem_one.proximal-“adult human”-ergative");
}

// Every bias of the grammar's table (and the older table's mst), word to gloss, brief and full.
struct bias_case
{
    // string_view fields that point at literals, so rows can be compared directly with the gloss
    // strings.
    std::string_view word;
    std::string_view brief;
    std::string_view full;
};

// Each row is a bias written as consonants alone, with its brief abbreviation and full name. The
// gloss must give exactly these.
const bias_case bias_cases[] = {
    {"lf", "ACC", "accidental"},
    {"cč", "DFD", "diffident"},
    {"vvr", "IFT", "infatuative"},
    {"kll", "RAC", "reactive"},
    {"mçt", "ACH", "archetypal"},
    {"kff", "DIS", "dismissive"},
    {"vll", "IPL", "implicative"},
    {"llm", "RFL", "reflective"},
    {"lļ", "ADS", "admissive"},
    {"ẓmm", "DLC", "delectative"},
    {"žžv", "IPT", "impatient"},
    {"msf", "RSG", "resignative"},
    {"drr", "ANN", "annunciative"},
    {"řřx", "DOL", "dolorous"},
    {"mmž", "IRO", "ironic"},
    {"šštļ", "RPU", "repulsive"},
    {"lst", "ANP", "anticipative"},
    {"ffx", "DPB", "disapprobative"},
    {"lçp", "ISP", "insipid"},
    {"mmļ", "RVL", "revelative"},
    {"řs", "APB", "approbative"},
    {"pfc", "DRS", "derisive"},
    {"řřn", "IVD", "invidious"},
    {"ļţ", "SAT", "satiative"},
    {"vvz", "APH", "apprehensive"},
    {"mmf", "DUB", "dubitative"},
    {"msk", "MAN", "mandatory"},
    {"ltç", "SGS", "suggestive"},
    {"xtļ", "ARB", "arbitrary"},
    {"gzz", "EUH", "euphoric"},
    {"pss", "MNF", "manifestive"},
    {"rnž", "SKP", "skeptical"},
    {"ňj", "ATE", "attentive"},
    {"vvt", "EUP", "euphemistic"},
    {"ççk", "OPT", "optimal"},
    {"ňňs", "SOL", "solicitative"},
    {"pļļ", "CMD", "comedic"},
    {"kçç", "EXA", "exasperative"},
    {"ksp", "PES", "pessimistic"},
    {"ļļč", "STU", "stupefactive"},
    {"rrj", "CNV", "contensive"},
    {"rrs", "EXG", "exigent"},
    {"mll", "PPT", "propitious"},
    {"llč", "TRP", "trepidative"},
    {"ššč", "COI", "coincidental"},
    {"lzp", "FOR", "fortuitous"},
    {"llh", "PPX", "perplexive"},
    {"ksk", "VEX", "vexative"},
    {"gžž", "CRP", "corruptive"},
    {"žžj", "FSC", "fascinative"},
    {"sl", "PPV", "propositive"},
    {"ňţ", "CRR", "corrective"},
    {"mmh", "GRT", "gratificative"},
    {"žžt", "PSC", "prosaic"},
    {"kšš", "CTP", "contemptive"},
    {"pšš", "IDG", "indignative"},
    {"nnţ", "PSM", "presumptive"},
    {"gvv", "CTV", "contemplative"},
    {"gzj", "DCC", "disconcertive"},
    {"žžg", "DEJ", "dejective"},
    {"mřř", "DES", "desperative"},
    {"mst", "RNC", "renunciative"},
};

TEST(glosses, name_every_bias)
{
    for (const bias_case &c : bias_cases) {
        // A fresh parsed_word for each bias, so a failing row cannot carry state into the next.
        parsed_word word;
        parse_word(c.word, word);
        ASSERT_TRUE(word.ok()) << c.word << ": " << word.error;
        EXPECT_EQ(word.kind, word_kind::bias_adjunct) << c.word;
        EXPECT_EQ(gloss_of(word), c.brief) << c.word;
        EXPECT_EQ(gloss_of(word, gloss_style::full), c.full) << c.word;
        // Both the bias slot and the top-level gloss must hold the brief abbreviation. The second
        // matches because json_of passes the brief gloss.
        EXPECT_EQ(json_of(word)["slots"]["bias"], c.brief) << c.word;
        EXPECT_EQ(json_of(word)["gloss"], c.brief) << c.word;
    }
}

TEST(glosses, show_a_form_the_lexicon_lacks_by_its_letters)
{
    parsed_word word;
    // The fixture has no root pţ. The gloss shows its letters after the stem instead of a quoted
    // meaning.
    parse_word("pţala", word);
    EXPECT_EQ(gloss_of(word), "S1-pţ");
    parse_word("lalaňša", word);
    EXPECT_EQ(gloss_of(word), "S1-“adult human”-ňš/1₁");
    std::vector<slot_line> lines;
    // describe_slots lists one line per slot, with the lexicon entry of that slot where one
    // exists.
    describe_slots(word, the_fixture().lexicon, lines);
    bool found = false;
    // This scans for the slot VII affix line. The found flag makes the test fail if describe_slots
    // leaves that line out, since otherwise the loop would pass having checked nothing.
    for (const slot_line &l : lines)
        if (l.slot == "affix (slot VII)") {
            found = true;
            EXPECT_TRUE(l.missing);
            // The missing entry is still shown in the lexicon's own spelling, with the hyphen
            // before the affix consonants.
            EXPECT_EQ(l.entry_form, "-ňš");
        }
    EXPECT_TRUE(found);
}

TEST(glosses, describe_each_slot_with_its_lexicon_entry)
{
    parsed_word word;
    parse_word("malëuţřait", word);
    std::vector<slot_line> lines;
    describe_slots(word, the_fixture().lexicon, lines);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].slot, "Vv (slot II)");
    EXPECT_EQ(lines[0].values, "S1 stem one, PRC processual");
    EXPECT_EQ(lines[1].slot, "Cr (slot III)");
    EXPECT_EQ(lines[1].entry_form, "-M-");
    EXPECT_EQ(lines[1].entry_meaning, "linguistic communication");
    EXPECT_EQ(lines[1].entry_gloss, "linguistic utterance for communication");
    // This line of the first affix quotes its letters as written, vowel and consonants together.
    // Its values give the degree and type read from the vowel.
    EXPECT_EQ(lines[4].letters, "ëuţř");
    EXPECT_EQ(lines[4].values, "degree 5, type 2");
    EXPECT_EQ(lines[4].entry_form, "-ţř");
    EXPECT_EQ(lines[4].entry_meaning, "SYS");
    EXPECT_EQ(lines[4].entry_gloss, "A feedback-driven/self-sustaining/autopoietic system based on X");
    EXPECT_EQ(lines[5].entry_gloss, "this");
    EXPECT_EQ(lines[5].entry_meaning, "Deictic Demonstratives");
    EXPECT_EQ(lines[6].values, "THM thematic");
    // The Vr line lists three values, STA, BSC and EXS, each abbreviation with its name.
    EXPECT_EQ(lines[2].values, "STA static, BSC basic, EXS existential");

    parse_word("ihná", word);
    // The same vector is passed again without clearing. A size of 3 therefore shows that
    // describe_slots replaces the lines and does not add to them.
    describe_slots(word, the_fixture().lexicon, lines);
    ASSERT_EQ(lines.size(), 3u);
    // Letters and values are joined with "|" so one assertion checks both and shows both on
    // failure.
    EXPECT_EQ(lines[0].letters + "|" + lines[0].values, "i|RCP reciprocal");
    EXPECT_EQ(lines[1].letters + "|" + lines[1].values, "hn|COU counterfactive, CCP precedent");
    EXPECT_EQ(lines[2].letters, "á");
}

TEST(lexicon_columns, are_found_by_name_in_any_case)
{
    lexicon_table roots;
    // The column names vary in case and have words around the key, such as "stem 2 GLOSS" and "the
    // affix". Lookup must still find them by name.
    roots.columns = {"notes", "ROOT", "stem 2 GLOSS", "Definition"};
    roots.cells.resize(4);
    lexicon_table affixes;
    affixes.columns = {"Affix abbrev", "the affix", "DEGREE 3 gloss", "degree 10 gloss"};
    affixes.cells.resize(4);
    const word_lexicon lexicon = index_lexicon(roots, affixes);
    // "ROOT" is column 1, so root_form is 1. The "notes" column before it is ignored.
    EXPECT_EQ(lexicon.root_form, 1u);
    EXPECT_EQ(lexicon.stem[2], 2u);
    // No column names stem 1, so stem[1] is npos.
    EXPECT_EQ(lexicon.stem[1], word_lexicon::npos);
    EXPECT_EQ(lexicon.root_meaning, 2u) << "no General Meaning: the first column whose name holds gloss";
    EXPECT_EQ(lexicon.affix_form, 1u);
    EXPECT_EQ(lexicon.affix_abbreviation, 0u);
    // "DEGREE 3 gloss" is column 2, so degree[3] is 2.
    EXPECT_EQ(lexicon.degree[3], 2u);
    // The name of column 3 begins with "degree 1". This checks that the degree number is read
    // whole.
    EXPECT_EQ(lexicon.degree[1], word_lexicon::npos) << "degree 10 is no degree";
}

TEST(lexicon_columns, find_each_form_by_its_key_and_the_first_row_of_a_form)
{
    // "-L-" and "-l-" fold to the same key l, so the first row wins. "-ŁD-" folds its Ł and
    // lowercases to ļd. The row with an empty form is one that no lookup may find.
    const lexicon_table roots = test_support::table_from_cells({"Root", "Stem 1 Gloss"},
        {{"-L-", "first"}, {"-l-", "second"}, {"-LḐ-", "tree"}, {"", "no form"}, {"-ŁD-", "folded"}});
    const lexicon_table affixes =
        test_support::table_from_cells({"Affix", "Degree 1 Gloss"}, {{"-żk", "valence"}});
    const word_lexicon lexicon = index_lexicon(roots, affixes);
    EXPECT_EQ(find_root(lexicon, "l"), 0);
    EXPECT_EQ(find_root(lexicon, "lḑ"), 2);
    EXPECT_EQ(find_root(lexicon, "ļd"), 4);
    // An empty key finds no row, -1, even though row 3's form is empty.
    EXPECT_EQ(find_root(lexicon, ""), -1);
    EXPECT_EQ(find_root(lexicon, "ẓk"), -1);
    // The affix "-żk" is stored under its folded key ẓk, so the lookup by ẓk finds row 0.
    EXPECT_EQ(find_affix(lexicon, "ẓk"), 0);
    EXPECT_EQ(find_affix(lexicon, "żk"), -1) << "keys are looked up as the parser spells them";
}

// Every key of the written word's kind, in the order the JSON lists them.
TEST(json, has_every_key_of_each_kind)
{
    // Each entry pairs one word of a kind with the keys its JSON slots must list, in order. The
    // referential pair, "lowes" and "zaxtat", has the same keys, so a word's own values never add
    // or drop a key.
    const std::pair<const char *, std::vector<std::string>> kinds[] = {
        {"lada",
            {"relation", "concatenation", "stem", "version", "root", "root_type", "root_degree", "function",
                "specification", "context", "affixes", "configuration", "affiliation", "extension",
                "perspective", "essence", "valence", "phase", "effect", "level", "aspect", "mood",
                "case_scope", "case", "illocution", "validation"}},
        {"lowes",
            {"referents", "suppletive_type", "perspective", "essence", "case", "case2", "referents2",
                "perspective2", "specification", "affixes"}},
        {"zaxtat",
            {"referents", "suppletive_type", "perspective", "essence", "case", "case2", "referents2",
                "perspective2", "specification", "affixes"}},
        {"ata", {"affixes", "scope", "scope2", "concatenated_stem_only"}},
        {"ihna", {"type", "vn1", "mood_or_case_scope", "vn2", "vn3", "scope"}},
        {"hai", {"register", "position"}},
        {"o'", {"stress"}},
        {"hma", {"type", "case"}},
        {"lf", {"bias"}},
        {"1_000", {"number"}},
    };
    parsed_word word;
    for (const auto &[text, keys] : kinds) {
        parse_word(text, word);
        ASSERT_TRUE(word.ok()) << word.error;
        std::string out;
        append_json(out, word, "");
        // ordered_json keeps keys in the order append_json wrote them. Plain json would sort them,
        // and the order check would mean nothing.
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out);
        EXPECT_EQ(json["word"], text);
        std::vector<std::string> seen;
        for (const auto &item : json["slots"].items())
            seen.push_back(item.key());
        EXPECT_EQ(seen, keys) << text;
        // append_json is given an empty gloss here, and then it writes no "gloss" key.
        EXPECT_FALSE(json.contains("gloss")) << "no gloss key without a gloss";
    }
    parse_word("laluota", word);
    const nlohmann::json affixes = json_of(word)["slots"]["affixes"];
    // "laluota" does not write its perspective, yet the referential affix still lists "M" for it.
    EXPECT_EQ(affixes[0]["perspective"], "M");
    parse_word("1_000", word);
    // The underscore that groups digits is dropped from the number slot, so "1_000" becomes
    // "1000".
    EXPECT_EQ(json_of(word)["slots"]["number"], "1000");
}

TEST(json, escapes_every_control_character)
{
    std::string text;
    for (int c = 1; c < 0x20; ++c)
        text.push_back(static_cast<char>(c));
    text += "\x7F\"\\ ţ";
    parsed_word word;
    parse_word("la" + text, word);
    // The word is refused. Its echo must still be written as JSON that parses back to the same
    // bytes, or the parse would throw.
    ASSERT_FALSE(word.ok());
    std::string out;
    append_json(out, word, "");
    const nlohmann::json json = nlohmann::json::parse(out);
    EXPECT_EQ(json["word"], "la" + text);
    EXPECT_TRUE(json.contains("error"));
    // A refused word has exactly two keys: the word and its error.
    EXPECT_EQ(json.size(), 2u);
}

// Shows each cut as "offset:text", where the offset is in bytes. A chain member is marked "-" if
// more members follow and "]" if it is the last.
std::vector<std::string> words_of(std::string_view text)
{
    std::vector<text_word> cuts;
    split_text(text, cuts);
    std::vector<std::string> out;
    for (const text_word &w : cuts)
        out.push_back(std::to_string(w.offset) + ":" + std::string(text.substr(w.offset, w.length))
            + (w.in_chain ? (w.chain_last ? "]" : "-") : ""));
    return out;
}

TEST(texts, are_cut_at_white_space_and_punctuation)
{
    using list = std::vector<std::string>;
    // Offsets count bytes. š takes two bytes, so "kšala" runs from 6 to 12, and "ha" after ". ("
    // starts at 15. After "!) ", the two-byte « puts "hai" at 22.
    EXPECT_EQ(words_of("Lada, kšala. (ha!) «hai»"), (list {"0:Lada", "6:kšala", "15:ha", "22:hai"}));
    // Two formatives joined by a hyphen form one chain. The first is marked "-" and the last "]".
    // "hlarrau" after the space is not part of that chain.
    EXPECT_EQ(words_of("halalo-lada hlarrau"), (list {"0:halalo-", "7:lada]", "12:hlarrau"}));
    // The curly quote “ takes three bytes, so "lada" starts at 3. The ellipsis and the tab also
    // separate words.
    EXPECT_EQ(words_of("“lada”…ekštalo;\tso?"), (list {"3:lada", "13:ekštalo", "23:so"}));
    EXPECT_EQ(words_of("u’ lali’a"), (list {"0:u’", "5:lali’a"}))
        << "a ’ with no quote open is a glottal stop";
    // The ‘ opens a quote that the first ’ closes, so the first "u" loses its ’. The second "u’"
    // keeps it as a glottal stop.
    EXPECT_EQ(words_of("‘lada u’ u’"), (list {"3:lada", "8:u", "13:u’"})) << "the quote closes once";
    EXPECT_EQ(words_of("1_000 lada_12 _5 12_ 3__4"),
        (list {"0:1_000", "6:lada", "11:12", "15:5", "17:12", "21:3", "24:4"}))
        << "a _ only between two digits groups a number";
    std::vector<text_word> cuts;
    std::vector<parsed_word> read;
    // read_text returns the number of cuts and fills one parsed word for each. "1_000" reads as a
    // numeric adjunct, not as punctuation.
    ASSERT_EQ(read_text("lada 1_000.", cuts, read), 2u);
    EXPECT_EQ(read[1].kind, word_kind::numeric_adjunct) << read[1].error;
    EXPECT_EQ(gloss_of(read[1]), "1000");
    // The no-break space counts as white space, so text made only of spaces gives no words.
    EXPECT_EQ(words_of("  \u00A0 "), list {});
}

TEST(texts, read_carriers_chains_and_the_sentence_prefix)
{
    std::vector<text_word> cuts;
    std::vector<parsed_word> words;
    // "hla" takes the next word as foreign text. The two words of "lada-hla" are each refused for
    // their place in the chain. "çalada" is read as lada with the sentence prefix. The count is 7.
    const std::size_t n = read_text("hla Tom lada-hla. çalada halalo-lada", cuts, words);
    ASSERT_EQ(n, 7u);
    EXPECT_EQ(words[0].kind, word_kind::suppletive_adjunct);
    EXPECT_EQ(words[1].kind, word_kind::foreign_text);
    EXPECT_EQ(words[1].written, "Tom");
    EXPECT_EQ(words[2].error,
        "lada: in a chain joined by hyphens, every word before the last is a concatenated formative (h, hw, "
        "hl, "
        "hr, hm or hn first)");
    EXPECT_EQ(words[3].error,
        "hla: the last word of a chain joined by hyphens is a formative that is not concatenated");
    EXPECT_TRUE(words[4].ok()) << words[4].error;
    EXPECT_TRUE(words[4].sentence_start);
    EXPECT_EQ(words[4].written, "çalada");
    EXPECT_EQ(gloss_of(words[4]), "S1-“adult human”-PRX");
    EXPECT_TRUE(words[5].ok() && words[6].ok());
    EXPECT_EQ(gloss_of(words[5]), "T1-S1-“adult human”-ERG");
    // "halalo-lada" begins after the two-byte ç of "çalada", so its "lada" starts at byte 33.
    EXPECT_EQ(cuts[6].offset, 33u);
    std::string json;
    append_json(json, words[1], "");
    // Foreign text gets only the word and kind keys. It has no slots, gloss or error.
    EXPECT_EQ(json, R"({"word":"Tom","kind":"foreign text"})");

    EXPECT_TRUE(words[5].note.empty()) << "a chain's member has its parent";
    // The vectors are reused. The second text's words replace the first's, and their notes are
    // worked out afresh.
    read_text("halalo lada. halalo", cuts, words);
    EXPECT_TRUE(words[0].note.empty()) << "the next word is its parent";
    // A concatenated formative at the end of its sentence is still valid. It only gets a note that
    // nothing follows for it to join.
    EXPECT_EQ(words[2].note, "a concatenated formative, with no formative after it to join");
    EXPECT_TRUE(words[2].ok());

    // The prefix works in either form, "çë" before a word or "ç" joined to it. The word it leads
    // is glossed as if the prefix were not there.
    read_text("çëlada çwia", cuts, words);
    EXPECT_EQ(gloss_of(words[0]), "S1-“adult human”-PRX");
    EXPECT_EQ(gloss_of(words[1]), "{parent}-PMP");
}

TEST(texts, show_foreign_text_in_valid_utf8)
{
    std::vector<text_word> cuts;
    std::vector<parsed_word> words;
    // The stray byte after "Tom" still counts toward the same foreign word. The written form swaps
    // that byte for U+FFFD.
    ASSERT_EQ(read_text("hla Tom\xC3 lada", cuts, words), 3u);
    EXPECT_EQ(words[1].kind, word_kind::foreign_text);
    EXPECT_EQ(words[1].written, "Tom\uFFFD");
}

TEST(texts, carry_nothing_from_one_text_to_the_next)
{
    std::vector<text_word> cuts;
    std::vector<parsed_word> words;
    read_text("hla", cuts, words);
    // "hla" would make the next word foreign text. Because "lada" is read as a formative in the
    // second call, nothing from the first call is carried over.
    read_text("lada", cuts, words);
    EXPECT_EQ(words[0].kind, word_kind::formative);
}

} // namespace
