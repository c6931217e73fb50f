#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
"""Writes a list of New Ithkuil words, one a line, for the glosser's benchmarks and cross-checks: the worked
examples of the grammar notes (their section 8, the invalid words too), then words composed from slot
values over every word kind, with the real lexicon's roots and affixes. Beside the list it writes, one
JSON object a line, what each composed word must parse to, in the glosser's `--format json` shape: the
composer knows the values it wrote, so that file checks the parser by a round trip.

Run by hand: bench/make_gloss_words.py [--grammar FILE] [--count N] [--seed S] [--counts] [--one-word-a-line]
  OUT_WORDS OUT_JSON [LEXICON_FOLDER]
LEXICON_FOLDER holds roots.csv and affixes_standard.csv (default ~/.local/share/ithkuil-lookup).
The same arguments give the same bytes (a fixed-seed random.Random, no other source of chance).

A concatenation chain is one line, its members joined by hyphens, and gives one JSON line per member.
Only the composed words have JSON lines (the worked examples are parsed words, not composed ones). The
words the notes rule on (see `verdicts`) carry a key "verdict" that names the rule; it is not compared.
Forms the notes leave open are not composed: suppletive referentials, modular adjuncts of more than one
VnCn, the absolute level, a Ca whose gemination the notes do not settle, a glottal stop moved off a
non-final case, and roots and affix forms that would read as something else (see `usable_cs`)."""

import argparse
import csv
import json
import os
import random
import re
import sys
import unicodedata

VOWELS = set("aäeëiöoüu")
CONSONANTS = set("pbtdkgfvţḑszšžçxhļcẓčjmnňrlwyř")
DIPHTHONGS = {"ai", "äi", "ei", "ëi", "oi", "öi", "ui", "au", "eu", "ëu", "ou", "iu"}
STRESSED = {"a": "á", "ä": "â", "e": "é", "ë": "ê", "i": "í", "o": "ó", "ö": "ô", "u": "ú", "ü": "û"}

# The standard vowel table: series 1-4 by degree 0-9; after w (series 3, degrees 6-9) and after y
# (series 3, degrees 1-4) the second form is written.
SERIES = [
    ["ae", "a", "ä", "e", "i", "ëi", "ö", "o", "ü", "u"],
    ["ea", "ai", "au", "ei", "eu", "ëu", "ou", "oi", "iu", "ui"],
    ["üo", "ia", "ie", "io", "iö", "eë", "uö", "uo", "ue", "ua"],
    ["üö", "ao", "aö", "eo", "eö", "oë", "öe", "oe", "öa", "oa"],
]
AFTER_Y = {1: "uä", 2: "uë", 3: "üä", 4: "üë"}
AFTER_W = {6: "öë", 7: "öä", 8: "ië", 9: "iä"}


def vowel(series, degree, before=""):
    """The vowel of (series, degree) as written after the consonant group `before`."""
    if series == 3 and before.endswith("y") and degree in AFTER_Y:
        return AFTER_Y[degree]
    if series == 3 and before.endswith("w") and degree in AFTER_W:
        return AFTER_W[degree]
    return SERIES[series - 1][degree]


CASES = ("THM INS ABS AFF STM EFF ERG DAT IND POS PRP GEN ATT PDC ITP OGN IDP PAR APL PUR TRA DFR CRS TSP "
         "CMM CMP CSD FUN TFM CLA RSL CSM CON AVR CVS SIT PRN DSP COR CPS COM UTL PRD RLT ACT ASI ESS TRM "
         "SEL CFM DEP VOC LOC ATD ALL ABL ORI IRL INV NAV CNR ASS PER PRO PCV PCR ELP PLM").split()


def case_vowel(case_index):
    """(series, degree, glottal) of case 0..67: 36 without the stop, then 32 with it (degree 8 skipped)."""
    if case_index < 36:
        return case_index // 9 + 1, case_index % 9 + 1, False
    k = case_index - 36
    series, pos = k // 8 + 1, k % 8
    return series, pos + 1 if pos < 7 else 9, True


def with_glottal(v, final):
    """A vowel form carrying the glottal stop: word-finally V'V or V1'V2; elsewhere V' or diphthong' or V1'V2."""
    if len(v) == 1:
        return v + "'" + v if final else v + "'"
    if final or v not in DIPHTHONGS:
        return v[0] + "'" + v[1:]
    return v + "'"


# Vv and Vr
VV_STEM = {1: ("S1", "PRC"), 2: ("S1", "CPT"), 3: ("S2", "PRC"), 4: ("S2", "CPT"), 6: ("S0", "CPT"),
           7: ("S0", "PRC"), 8: ("S3", "CPT"), 9: ("S3", "PRC")}
VV_SHORTCUT_AFFIX = {2: ("r", 4), 3: ("t", 4), 4: ("t", 5)}
CA_SHORTCUT = {"w": {1: {}, 2: {"perspective": "G"}, 3: {"perspective": "N"},
                     4: {"perspective": "G", "essence": "RPV"}},
               "y": {1: {"extension": "PRX"}, 2: {"essence": "RPV"}, 3: {"perspective": "A"},
                     4: {"extension": "PRX", "essence": "RPV"}}}
VR_DEGREE = {1: ("STA", "BSC"), 2: ("STA", "CTE"), 3: ("STA", "CSV"), 4: ("STA", "OBJ"), 9: ("DYN", "BSC"),
             8: ("DYN", "CTE"), 7: ("DYN", "CSV"), 6: ("DYN", "OBJ")}
CONTEXTS = ["EXS", "FNC", "RPS", "AMG"]
CS_ROOT_VV = {"ëi": ("PRC", "STA"), "ëu": ("CPT", "STA"), "eë": ("PRC", "DYN"), "oë": ("CPT", "DYN")}

# Ca
CONFIGS = [("UPX", ""), ("DPX", "s"), ("MSS", "t"), ("DSS", "c"), ("MSC", "k"), ("DSC", "ks"), ("MSF", "p"),
           ("DSF", "ps"), ("MDS", "ţ"), ("DDS", "ţs"), ("MDC", "f"), ("DDC", "fs"), ("MDF", "ç"), ("DDF", "š"),
           ("MFS", "z"), ("DFS", "č"), ("MFC", "ž"), ("DFC", "kš"), ("MFF", "ẓ"), ("DFF", "pš")]
EXTENSIONS = [("DEL", "", ""), ("PRX", "t", "d"), ("ICP", "k", "g"), ("ATV", "p", "b"), ("GRA", "g", "gz"),
              ("DPL", "b", "bz")]
AFFILIATIONS = [("CSL", "", ""), ("ASO", "l", "nļ"), ("COA", "r", "rļ"), ("VAR", "ř", "ň")]
# (perspective, essence): after other material, standing alone, after k/p/t
PERSPECTIVES = [("M", "NRM", "", "l", ""), ("M", "RPV", "l", "tļ", "l"), ("G", "NRM", "r", "r", "r"),
                ("G", "RPV", "ř", "ř", "ř"), ("N", "NRM", "w", "v", "w"), ("N", "RPV", "m", "m", "h"),
                ("A", "NRM", "y", "j", "y"), ("A", "RPV", "n", "n", "ç")]
SUBSTITUTIONS = [("pp", "mp", False), ("tt", "nt", False), ("kk", "nk", False), ("ll", "pļ", False),
                 ("pb", "mb", False), ("kg", "ng", False), ("çy", "nd", False), ("rr", "ns", False),
                 ("rř", "nš", False), ("řr", "ňs", False), ("řř", "ňš", False), ("gm", "x", True),
                 ("gn", "ň", True), ("nň", "ňn", False), ("çx", "xw", True), ("bm", "v", True),
                 ("bn", "ḑ", True), ("fv", "vw", False), ("ţḑ", "ḑy", False)]
CA_DEFAULT = {"configuration": "UPX", "affiliation": "CSL", "extension": "DEL", "perspective": "M",
              "essence": "NRM"}


def ca_form(aff, conf, ext, persp, ess):
    """The plain Ca form of the five values (indexes into the tables above)."""
    a = AFFILIATIONS[aff]
    c = CONFIGS[conf]
    e = EXTENSIONS[ext]
    p = PERSPECTIVES[persp * 2 + ess]
    others_default = aff == 0 and conf == 0 and ext == 0
    if p[0] == "M" and p[1] == "NRM" and others_default:
        return "l"
    if persp == 0 and ess == 0 and conf == 0 and ext == 0:
        return a[2]
    if aff == 0 and conf == 0 and ext == 0:
        return p[3]
    body = a[1] + c[1] + (e[2] if conf == 0 else e[1])
    tail = p[4] if body[-1:] in ("k", "p", "t") else p[2]
    raw = body + tail
    for old, new, not_start in SUBSTITUTIONS:
        if not_start:
            raw = raw[:1] + raw[1:].replace(old, new)
        else:
            raw = raw.replace(old, new)
    return raw


GEMINATED_ENDINGS = [("pt", "bbḑ"), ("pk", "bbv"), ("kt", "ggḑ"), ("kp", "ggv"), ("tk", "ḑvv"), ("tp", "ddv"),
                     ("pm", "vvm"), ("pn", "vvn"), ("km", "xxm"), ("kn", "xxn"), ("tm", "ḑḑm"), ("tn", "ḑḑn"),
                     ("bm", "mmw"), ("bn", "mml"), ("gm", "ňňw"), ("gn", "ňňl"), ("dm", "nnw"), ("dn", "nnl")]


def geminate(ca):
    """The geminated Ca, or None where only the open rules 8 and 9 would apply."""
    if len(ca) == 1:
        return ca + ca
    if ca == "tļ":
        return "ttļ"
    if ca[0] in "tkpdgb" and ca[1] in "lrřwy":
        return ca[0] + ca
    for i, ch in enumerate(ca):
        if ch in "sšzžçcčjẓ":
            return ca[: i + 1] + ch + ca[i + 1 :]
    if ca[0] in "fţvḑnmň":
        return ca[0] + ca
    if ca[0] in "tkp" and ca[1] in "sšfţç":
        return ca[:2] + ca[1] + ca[2:]
    for end, gem in GEMINATED_ENDINGS:
        if ca.endswith(end):
            return ca[: -len(end)] + gem
    return None


def build_ca_tables():
    plain, gem = {}, {}
    for aff in range(4):
        for conf in range(20):
            for ext in range(6):
                for persp in range(4):
                    for ess in range(2):
                        values = {"configuration": CONFIGS[conf][0], "affiliation": AFFILIATIONS[aff][0],
                                  "extension": EXTENSIONS[ext][0], "perspective": PERSPECTIVES[persp * 2][0],
                                  "essence": ["NRM", "RPV"][ess]}
                        form = ca_form(aff, conf, ext, persp, ess)
                        plain[form] = values
                        g = geminate(form)
                        if g is not None:
                            gem[g] = (form, values)
    return plain, gem


CA_PLAIN, CA_GEMINATED = build_ca_tables()
CA_PLAIN_LIST = sorted(CA_PLAIN)
CA_GEM_LIST = sorted(CA_GEMINATED)

# Slot VIII
VN_PATTERN1 = [("valence", "MNO PRL CRO RCP CPL DUP DEM CNG PTI".split()),
               ("phase", "PUN ITR REP ITM RCT FRE FRG VAC FLC".split()),
               ("effect", "1:BEN 2:BEN 3:BEN SLF:BEN UNK SLF:DET 3:DET 2:DET 1:DET".split()),
               ("level", "MIN SBE IFR DFT EQU SUR SPL SPQ MAX".split())]
ASPECTS = ("RTR PRS HAB PRG IMM PCS REG SMM ATP RSM CSS PAU RGR PCL CNT ICS EXP IRP PMP CLM DLT TMP XPD LIM "
           "EPD PTC PPR DCL CCL CUL IMD TRD TNS ITC MTV SQN").split()
CN1 = ["h", "hl", "hr", "hm", "hn", "hň"]
CN2 = ["w", "hw", "hrw", "hmw", "hnw", "hňw"]
MOODS = ["FAC", "SUB", "ASM", "SPC", "COU", "HYP"]
CASE_SCOPES = ["CCN", "CCA", "CCS", "CCQ", "CCP", "CCV"]
VALIDATIONS = "OBS REC PUP RPR USP IMA CVN ITU INF".split()
ILLOCUTIONS = "ASR DIR DEC IRG VRF ADM POT HOR CNJ".split()

# Referents: target, then the NEU BEN DET forms
REFERENTS = [("1m", "l", "r", "ř"), ("2m", "s", "š", "ž"), ("2p", "n", "t", "d"), ("ma", "m", "p", "b"),
             ("pa", "ň", "k", "g"), ("mi", "z", "ţ", "ḑ"), ("pi", "ẓ", "f", "v"), ("Mx", "c", "č", "j"),
             ("Rdp", "th", "ph", "kh"), ("Obv", "ll", "rr", "řř"), ("PVS", "mm", "nn", "ňň")]
EFFECTS = ["NEU", "BEN", "DET"]
SINGLE_REFERENTS = [(t, i, f[i]) for t, *f in REFERENTS[:8] for i in range(3)]
REFERENT_ORDER = {t: n for n, (t, *_) in enumerate(REFERENTS)}

BIASES = {"lf": "ACC", "mçt": "ACH", "lļ": "ADS", "drr": "ANN", "lst": "ANP", "řs": "APB", "vvz": "APH",
          "xtļ": "ARB", "ňj": "ATE", "pļļ": "CMD", "rrj": "CNV", "ššč": "COI", "gžž": "CRP", "ňţ": "CRR",
          "kšš": "CTP", "gvv": "CTV", "cč": "DFD", "kff": "DIS", "ẓmm": "DLC", "řřx": "DOL", "ffx": "DPB",
          "pfc": "DRS", "mmf": "DUB", "gzz": "EUH", "vvt": "EUP", "kçç": "EXA", "rrs": "EXG", "lzp": "FOR",
          "žžj": "FSC", "mmh": "GRT", "pšš": "IDG", "gzj": "DCC", "vvr": "IFT", "vll": "IPL", "žžv": "IPT",
          "mmž": "IRO", "lçp": "ISP", "řřn": "IVD", "msk": "MAN", "pss": "MNF", "ççk": "OPT", "ksp": "PES",
          "mll": "PPT", "llh": "PPX", "sl": "PPV", "žžt": "PSC", "nnţ": "PSM", "žžg": "DEJ", "kll": "RAC",
          "llm": "RFL", "msf": "RSG", "šštļ": "RPU", "mmļ": "RVL", "ļţ": "SAT", "ltç": "SGS", "rnž": "SKP",
          "ňňs": "SOL", "ļļč": "STU", "llč": "TRP", "ksk": "VEX", "mřř": "DES"}
REGISTERS = [("ha", "DSV", "START"), ("hai", "DSV", "END"), ("he", "PNT", "START"), ("hei", "PNT", "END"),
             ("hi", "SPF", "START"), ("hiu", "SPF", "END"), ("ho", "EXM", "START"), ("hoi", "EXM", "END"),
             ("hu", "CGT", "START"), ("hui", "CGT", "END"), ("hü", "END", "END")]
PARSING = [("a'", "monosyllabic"), ("e'", "ultimate"), ("o'", "penultimate"), ("u'", "antepenultimate")]
SUPPLETIVE = [("hl", "CAR"), ("hm", "QUO"), ("hn", "NAM"), ("hň", "PHR")]
AFFIX_SCOPES = [("a", "h", "V:DOM"), ("u", "'h", "V:SUB"), ("e", "'hl", "VII:DOM"), ("i", "'hr", "VII:SUB"),
                ("o", "hw", "FORMATIVE"), ("ö", "'hw", "ADJACENT")]
MODULAR_SCOPES = {"a": "CASE/MOOD+ILL/VAL", "e": "CASE/MOOD", "i": "FORMATIVE", "u": "FORMATIVE",
                  "o": "ADJACENT"}

# Affix forms read as structure rather than looked up, and forms that cannot be a Cs
SPECIAL_CS = {"sw", "zw", "čw", "sy", "zy", "čy", "šw", "žw", "jw", "šy", "žy", "jy", "lw", "ly", "nļ"}
INVALID_ROOTS = {"ļ", "ç", "çç", "çw", "w", "y"}


def normalize_form(text):
    text = unicodedata.normalize("NFC", text).lower().replace("-", "").replace("ż", "ẓ")
    return text.strip()


def read_forms(path, word):
    """The form column's values (first column naming `word` and not an abbreviation), normalized."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = csv.reader(f)
        header = next(rows)
        col = next(i for i, h in enumerate(header) if word in h.lower() and "abbrev" not in h.lower())
        forms = [normalize_form(r[col]) for r in rows if len(r) > col and r[col].strip()]
    return sorted(set(forms))


def has_double(form):
    return any(a == b for a, b in zip(form, form[1:]))


def usable_cs(cs):
    """An affix form that reads as itself wherever a Cs stands: consonants only, not h/w/y-initial, not
    ç ļ ļw ļy, not read as structure, no doubled letter (a geminated Ca would be looked for there), and
    never a Ca form's geminate."""
    return (cs and all(c in CONSONANTS for c in cs) and cs[0] not in "hwy" and cs not in {"ç", "ļ", "ļw", "ļy"}
            and cs not in SPECIAL_CS and not has_double(cs) and cs not in CA_GEMINATED)


def usable_root(cr):
    return (cr and all(c in CONSONANTS for c in cr) and cr[0] not in "hwy" and cr not in INVALID_ROOTS
            and not cr.startswith("çw") and not cr.startswith("çç"))


# Syllables and stress


def nuclei(word):
    """Positions of the syllable nuclei (the index of each nucleus's first vowel)."""
    out = []
    i = 0
    n = len(word)
    while i < n:
        if word[i] in VOWELS:
            j = i
            while j < n and (word[j] in VOWELS):
                j += 1
            group = word[i:j]
            k = 0
            while k < len(group):
                if group[k : k + 2] in DIPHTHONGS:
                    out.append(i + k)
                    k += 2
                else:
                    out.append(i + k)
                    k += 1
            i = j
        else:
            i += 1
    return out


def stress(word, which):
    """Marks the ultimate or antepenultimate nucleus; None where the word lacks the syllables."""
    pos = nuclei(word)
    need = {"ultimate": 2, "antepenultimate": 3}[which]
    if len(pos) < need:
        return None
    at = pos[-1] if which == "ultimate" else pos[-3]
    return word[:at] + STRESSED[word[at]] + word[at + 1 :]


def plain_affix(slot, cs, degree, type_):
    return {"slot": slot, "form": "plain", "cs": cs, "degree": degree, "type": type_}


def referent_key(target, effect):
    return (REFERENT_ORDER[target], effect)


def referent_list(items):
    """Referents as the JSON writes a set: in the order of the targets, NEU before BEN before DET."""
    refs = sorted(set(items), key=lambda r: referent_key(r[0], EFFECTS.index(r[1])))
    return [f"{t}:{e}" for t, e in refs]


class Composer:
    def __init__(self, roots, affixes, seed):
        self.rng = random.Random(seed)
        self.roots = [r for r in roots if usable_root(r)]
        self.one_letter_roots = [r for r in self.roots if len(r) == 1]
        self.affixes = [a for a in affixes if usable_cs(a)]
        self.ca_stack_forms = [f for f in CA_PLAIN_LIST if usable_cs(f) and f != "l"]

    # pieces

    def pick(self, seq):
        return seq[self.rng.randrange(len(seq))]

    def chance(self, p):
        return self.rng.random() < p

    def vx(self, types=(1, 2), before="", zero=True, not_e=False):
        """(written vowel, degree, type) of an affix's Vx."""
        while True:
            t = self.pick(types)
            d = self.rng.randrange(0 if zero else 1, 10)
            v = vowel(t, d, before)
            if not (not_e and v.startswith("ë")):
                return v, d, t

    def referent_cluster(self, count, one_letter_only=False):
        refs = []
        while len(refs) < count:
            t, e, form = self.pick(SINGLE_REFERENTS)
            if any(r[0] == t for r in refs):
                continue
            refs.append((t, EFFECTS[e], form))
        text = "".join(r[2] for r in refs)
        return text, referent_list([(t, e) for t, e, _ in refs])

    # formatives

    def formative(self, concat=0, shortcut_cc=None, root_mode="lexical", want_relation=None, slot_v=None,
                  mark_v=True, concat_fault=None):
        """A formative as (word, slots); None when the pick cannot be written (tried again). slot_v forces the
        number of slot V affixes; mark_v=False leaves out the Vv glottal stop that two or more of them need, and
        concat_fault ("antepenultimate" or "glottal") writes a concatenated formative the way the notes rule
        out: those words are written, but their slots are no parse."""
        rng = self.rng
        slots = {}
        cc = ""
        shortcut = None
        if concat:
            cc = {1: {None: "h", "w": "hl", "y": "hm"}, 2: {None: "hw", "w": "hr", "y": "hn"}}[concat][shortcut_cc]
            shortcut = shortcut_cc
        elif shortcut_cc:
            cc = shortcut_cc
            shortcut = shortcut_cc
        relation = "UNF/C" if concat else (want_relation or self.pick(["UNF/C", "UNF/C", "UNF/K", "FRM"]))

        # slot V and the affixes of slot VII
        n_v = self.pick([0, 0, 0, 1, 1, 2]) if not concat else self.pick([0, 0, 1])
        if slot_v is not None:
            n_v = slot_v
        n_vii = self.pick([0, 1, 1, 2, 3])

        # Vv
        series = 1
        if root_mode == "lexical":
            series = self.pick([1, 1, 1, 1, 2, 3, 4])
        deg = self.pick([1, 2, 3, 4, 6, 7, 8, 9])
        if root_mode == "affix":
            vv = self.pick(list(CS_ROOT_VV))
            version, function = CS_ROOT_VV[vv]
            stem = None
        elif root_mode == "referential":
            vv = self.pick(["ae", "ea"])
            version = "PRC" if vv == "ae" else "CPT"
            stem = None
            function = None
        else:
            vv = vowel(series, deg, cc)
            stem, version = VV_STEM[deg]
            function = None
        vv_marked = n_v >= 2 and mark_v

        # Cr
        if root_mode == "lexical":
            cr = self.pick(self.roots)
            root = cr
            root_degree = None
        elif root_mode == "affix":
            cr = self.pick(self.affixes)
            root = cr
        else:
            cr, refs = self.referent_cluster(self.pick([1, 1, 2]))
            root = "+".join(refs)
            root_degree = None

        # Vr
        if shortcut:
            vr = ""
            function, specification_value, context = "STA", "BSC", "EXS"
            if root_mode == "affix":
                return None
        elif root_mode == "affix":
            ctx = rng.randrange(1, 5)
            root_degree = rng.randrange(1, 10)
            vr = vowel(ctx, root_degree, cr)
            specification_value = None
            context = CONTEXTS[ctx - 1]
        else:
            ctx = rng.randrange(1, 5)
            d = self.pick(list(VR_DEGREE))
            function, specification_value = VR_DEGREE[d]
            context = CONTEXTS[ctx - 1]
            vr = vowel(ctx, d, cr)

        affixes_v, affixes_vii = [], []
        text_v = ""
        ca_values = dict(CA_DEFAULT)
        cn_shortcut = None
        glottal_case = False
        if not shortcut:
            for _ in range(n_v):
                cs = self.pick(self.affixes)
                v, d, t = self.vx(types=(1, 2) if n_v < 2 else (1, 2, 3), before=cs)
                text_v += cs + v
                affixes_v.append(plain_affix("V", cs, d, t))
            if n_v:
                ca = self.pick(CA_GEM_LIST)
                ca_values = dict(CA_GEMINATED[ca][1])
                ca_text = ca
            elif self.chance(0.08):
                cn_shortcut = rng.randrange(1, 6)
                ca_text = CN1[cn_shortcut]
            else:
                ca_text = self.pick(CA_PLAIN_LIST) if self.chance(0.7) else "l"
                ca_values = dict(CA_PLAIN[ca_text])
            body = text_v + ca_text
        else:
            ca_values.update(CA_SHORTCUT[shortcut][series])
            body = ""
            # slot V affixes of a shortcut: Vx Cs pairs, the last Vx with the glottal stop
            prev = cr
            for i in range(n_v):
                v, d, t = self.vx(types=(1, 2) if n_v < 2 else (1, 2, 3), before=prev, zero=False)
                cs = self.pick(self.affixes)
                if i == n_v - 1:
                    v = with_glottal(v, False)
                body += v + cs
                affixes_v.append(plain_affix("V", cs, d, t))
                prev = cs
            ca_text = prev if n_v else cr

        # slot VII
        prev = body[-1:] if body else cr
        vii_text = ""
        for i in range(n_vii):
            pick = rng.random()
            if pick < 0.82 or concat:
                v, d, t = self.vx(types=(1, 2, 3) if n_vii >= 2 else (1, 2), before=prev)
                cs = self.pick(self.affixes)
                affixes_vii.append(plain_affix("VII", cs, d, t))
            elif pick < 0.86:
                cs = self.pick(self.ca_stack_forms)
                v = "üö"
                affixes_vii.append(dict({"slot": "VII", "form": "ca_stack"}, **CA_PLAIN[cs]))
            elif pick < 0.92:
                kind = self.pick([0, 0, 1])
                t = rng.randrange(1, 4)
                ci = rng.randrange(68)
                s, d, g = case_vowel(ci)
                cs = (["s", "z", "č"] if kind == 0 else ["š", "ž", "j"])[t - 1] + ("y" if g else "w")
                v = vowel(s, d, prev)
                form = "case_accessor" if kind == 0 else "inverse_case_accessor"
                affixes_vii.append({"slot": "VII", "form": form, "type": t, "case": CASES[ci]})
            elif pick < 0.95:
                ci = rng.randrange(68)
                s, d, g = case_vowel(ci)
                cs = "ly" if g else "lw"
                v = vowel(s, d, prev)
                affixes_vii.append({"slot": "VII", "form": "case_stack", "case": CASES[ci]})
            else:
                t, e, cs = self.pick(SINGLE_REFERENTS)
                d = rng.randrange(1, 10)
                v = vowel(4, d)
                affixes_vii.append({"slot": "VII", "form": "referential", "referents": [f"{t}:{EFFECTS[e]}"],
                                    "perspective": "M", "case": CASES[d - 1]})
            vii_text += v + cs
            prev = cs
        if series > 1 and not shortcut and root_mode == "lexical":
            cs, d = VV_SHORTCUT_AFFIX[series]
            affixes_vii.append(plain_affix("VII", cs, d, 1))

        # slot VIII
        vn_text = ""
        slot8 = {"valence": "MNO", "phase": None, "effect": None, "level": None, "aspect": None}
        cn_index = 0
        if cn_shortcut is not None:
            cn_index = cn_shortcut
        elif self.chance(0.3):
            if self.chance(0.5):
                cat = rng.randrange(4)
                d = rng.randrange(1, 10)
                cn_index = rng.randrange(6)
                if cat == 0 and d == 1 and cn_index == 0:
                    cn_index = 1
                slot8[VN_PATTERN1[cat][0]] = VN_PATTERN1[cat][1][d - 1]
                vn_text = vowel(cat + 1, d, prev) + CN1[cn_index]
            else:
                a = rng.randrange(36)
                cn_index = rng.randrange(6)
                slot8["aspect"] = ASPECTS[a]
                cn = CN2[cn_index]
                if cn == "w" and self.chance(0.5):
                    cn = "y"
                vn_text = vowel(a // 9 + 1, a % 9 + 1, prev) + cn
            prev = vn_text[-1]

        # slot IX
        case = illocution = validation = None
        vc_text = ""
        if relation == "UNF/K":
            if self.chance(0.6):
                s = self.pick([1, 2])
                d = rng.randrange(1, 10)
                if s == 2 and d == 5:
                    d = 4
                vc_text = vowel(s, d)
                if s == 1:
                    illocution, validation = "ASR", VALIDATIONS[d - 1]
                else:
                    illocution, validation = ILLOCUTIONS[d if d < 5 else d - 1], None
            else:
                illocution, validation = "ASR", "OBS"
        else:
            ci = rng.randrange(68) if self.chance(0.7) else 0
            if concat_fault == "glottal":
                ci = rng.randrange(36, 68)
            elif concat_fault == "antepenultimate":
                ci = rng.randrange(36)
            s, d, g = case_vowel(ci)
            case = CASES[ci]
            v = vowel(s, d, prev)
            if concat_fault == "glottal":
                vc_text = with_glottal(v, True)
            elif concat:
                vc_text = v if (ci or self.chance(0.5)) else ""
            elif g:
                glottal_case = True
                vc_text = with_glottal(v, True)
            elif ci or self.chance(0.5):
                vc_text = v

        if vv_marked:
            vv_written = with_glottal(vv, False)
        else:
            vv_written = vv
        elide = (not cc and vv == "a" and not vv_marked and len(cr) == 1 and root_mode == "lexical")
        word = cc + ("" if elide else vv_written) + cr + vr + body + vii_text + vn_text + vc_text
        if glottal_case and word.count("'") > (3 if shortcut or not mark_v else 2):
            return None

        # stress
        nuc = len(nuclei(word))
        if concat:
            if nuc < 2:
                return None
            if concat_fault == "antepenultimate":
                word = stress(word, "antepenultimate")
                if word is None:
                    return None
            elif concat_fault is None and case is not None and CASES.index(case) >= 36:
                word = stress(word, "ultimate")
        elif relation == "UNF/C":
            if nuc < 2:
                return None
        elif relation == "UNF/K":
            if nuc >= 2:
                word = stress(word, "ultimate")
        else:
            word = stress(word, "antepenultimate")
            if word is None:
                return None
        if word.startswith("ç") and (word[1] in VOWELS or word[1] in "wç"):
            return None

        mood = case_scope = None
        if relation == "UNF/K":
            mood = MOODS[cn_index]
        else:
            case_scope = CASE_SCOPES[cn_index]
        slots = {"relation": relation, "concatenation": concat, "stem": stem, "version": version, "root": root,
                 "root_type": root_mode, "root_degree": root_degree if root_mode == "affix" else None,
                 "function": function, "specification": specification_value, "context": context,
                 "affixes": affixes_v + affixes_vii}
        slots.update(ca_values)
        slots.update(slot8)
        slots.update({"mood": mood, "case_scope": case_scope, "case": case, "illocution": illocution,
                      "validation": validation})
        return word, {"word": word, "kind": "formative", "slots": slots}

    # referentials

    def referential(self, dual=False):
        rng = self.rng
        count = self.pick([1, 1, 1, 2])
        c1, refs = self.referent_cluster(count)
        persp = "M"
        if self.chance(0.2):
            persp, marker = self.pick([("G", "ļ"), ("N", "ç"), ("A", "y")])
            if (marker == "ļ" and c1.endswith("t")) or (marker == "ç" and c1[-1] in "lrřmnň"):
                persp, marker = "M", ""
            c1 += marker
        epenthetic = "ë" if len(c1) > 1 else ""
        ci = rng.randrange(68)
        s, d, g = case_vowel(ci)
        v1 = vowel(s, d, c1)
        slots = {"referents": refs, "suppletive_type": None, "perspective": persp, "essence": "NRM",
                 "case": CASES[ci], "case2": None, "referents2": None, "perspective2": None,
                 "specification": None, "affixes": []}
        if not dual:
            word = epenthetic + c1 + (with_glottal(v1, True) if g else v1)
        else:
            glide = self.pick(["w", "y"])
            ci2 = rng.randrange(36)
            s2, d2, _ = case_vowel(ci2)
            v2 = vowel(s2, d2, glide)
            c2 = ""
            if self.chance(0.7):
                t, e, c2 = self.pick(SINGLE_REFERENTS)
                slots["referents2"] = [f"{t}:{EFFECTS[e]}"]
                slots["perspective2"] = "M"
            if g:
                v1 = with_glottal(v1, False)
            word = epenthetic + c1 + v1 + glide + v2 + c2
            slots["case2"] = CASES[ci2]
        if self.chance(0.25):
            marked = stress(word, "ultimate")
            if marked is None:
                if epenthetic:
                    return None
                marked = stress("ë" + word, "ultimate")
            word = marked
            slots["essence"] = "RPV"
        return word, {"word": word, "kind": "referential", "slots": slots}

    def combination_referential(self):
        rng = self.rng
        c1, refs = self.referent_cluster(self.pick([1, 1, 2]))
        epenthetic = "ë" if len(c1) > 1 else ""
        ci = rng.randrange(36)
        s, d, _ = case_vowel(ci)
        specification_form, specification_value = self.pick([("x", "BSC"), ("xt", "CTE"), ("xp", "CSV"), ("xx", "OBJ")])
        word = epenthetic + c1 + vowel(s, d, c1) + specification_form
        affixes = []
        prev = specification_form
        for _ in range(self.pick([0, 1, 1, 2])):
            v, deg, t = self.vx(before=prev)
            cs = self.pick(self.affixes)
            word += v + cs
            affixes.append(plain_affix(None, cs, deg, t))
            prev = cs
        case2 = None
        if affixes and self.chance(0.5):
            ci2 = rng.randrange(36)
            if ci2 == 0:
                word += "üa"
            else:
                s2, d2, _ = case_vowel(ci2)
                word += vowel(s2, d2, prev)
            case2 = CASES[ci2]
        essence = "NRM"
        if self.chance(0.2) and len(nuclei(word)) >= 2:
            word = stress(word, "ultimate")
            essence = "RPV"
        slots = {"referents": refs, "suppletive_type": None, "perspective": "M", "essence": essence,
                 "case": CASES[ci], "case2": case2, "referents2": None, "perspective2": None,
                 "specification": specification_value, "affixes": affixes}
        return word, {"word": word, "kind": "referential", "slots": slots}

    # adjuncts

    def single_affix_adjunct(self):
        v, d, t = self.vx(not_e=True)
        cs = self.pick(self.affixes)
        vs, _, scope = self.pick(AFFIX_SCOPES + [("", "", "V:DOM")])
        word = v + cs + vs
        concat = False
        if self.chance(0.2) and len(nuclei(word)) >= 2:
            word = stress(word, "ultimate")
            concat = True
        slots = {"affixes": [plain_affix(None, cs, d, t)], "scope": scope, "scope2": None,
                 "concatenated_stem_only": concat}
        return word, {"word": word, "kind": "affixual adjunct", "slots": slots}

    def multiple_affix_adjunct(self):
        cs = self.pick(self.affixes)
        _, cz, scope = self.pick(AFFIX_SCOPES)
        while True:
            v, d, t = self.vx(before=cs)
            if not cz.startswith("'") or len(v) == 1 or v in DIPHTHONGS:
                break
        word = ("ë" if len(cs) > 1 else "") + cs + v + cz
        affixes = [plain_affix(None, cs, d, t)]
        prev = cz
        for _ in range(self.pick([1, 1, 2])):
            v, d, t = self.vx(before=prev)
            cs = self.pick(self.affixes)
            word += v + cs
            affixes.append(plain_affix(None, cs, d, t))
            prev = cs
        scope2 = scope
        if self.chance(0.6):
            vz, _, s2 = self.pick(AFFIX_SCOPES + [("ai", "", None)])
            word += vz
            scope2 = s2 or scope
        concat = False
        if self.chance(0.2):
            word = stress(word, "ultimate")
            concat = True
        slots = {"affixes": affixes, "scope": scope, "scope2": scope2, "concatenated_stem_only": concat}
        return word, {"word": word, "kind": "affixual adjunct", "slots": slots}

    def modular_adjunct(self):
        rng = self.rng
        prefix, type_ = self.pick([("", "WHOLE"), ("", "WHOLE"), ("w", "PARENT"), ("y", "CONCAT")])
        slots = {"type": type_, "vn1": None, "mood_or_case_scope": "FAC/CCN", "vn2": None, "vn3": None,
                 "scope": None}
        if self.chance(0.35):
            a = rng.randrange(36)
            v = vowel(a // 9 + 1, a % 9 + 1, prefix)
            if not prefix and (v.startswith("ë") or v.startswith("äi")):
                return None
            slots["vn1"] = ASPECTS[a]
            word = prefix + v
        else:
            if self.chance(0.5):
                cat = rng.randrange(4)
                d = rng.randrange(1, 10)
                cn_i = rng.randrange(1, 6) if (cat == 0 and d == 1) else rng.randrange(6)
                vn = vowel(cat + 1, d, prefix)
                slots["vn1"] = VN_PATTERN1[cat][1][d - 1]
                cn = CN1[cn_i]
            else:
                a = rng.randrange(36)
                cn_i = rng.randrange(1, 6)
                vn = vowel(a // 9 + 1, a % 9 + 1, prefix)
                slots["vn1"] = ASPECTS[a]
                cn = CN2[cn_i]
            if not prefix and (vn.startswith("ë") or vn.startswith("äi")):
                return None
            slots["mood_or_case_scope"] = f"{MOODS[cn_i]}/{CASE_SCOPES[cn_i]}"
            if self.chance(0.5):
                cat = rng.randrange(4)
                d = rng.randrange(1, 10)
                word = prefix + vn + cn + vowel(cat + 1, d, cn)
                slots["vn3"] = VN_PATTERN1[cat][1][d - 1]
            else:
                h = self.pick(list(MODULAR_SCOPES))
                word = stress(prefix + vn + cn + h, "ultimate")
                slots["scope"] = MODULAR_SCOPES[h]
        return word, {"word": word, "kind": "modular adjunct", "slots": slots}


def section8_words(grammar):
    """The words of the worked examples' tables (section 8, before its sentences)."""
    words = []
    in8 = False
    with open(grammar, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in8 = line.startswith("## 8.")
            if line.startswith("### 8.10"):
                in8 = False
            if not in8 or not line.startswith("| "):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 2 or not cells[0].isdigit():
                continue
            for w in cells[1].split(","):
                w = w.strip().strip("`")
                if w and w != "–":
                    words.append(w)
    return words


def compose(composer, count):
    """(lines, json lines, counts by kind): each word once."""
    seen = set()
    lines, objects = [], []
    counts = {}
    rng = composer.rng

    def add(kind, result):
        if result is None:
            return False
        word, obj = result
        obj = dict(obj, word=word)
        if word in seen:
            return False
        seen.add(word)
        lines.append(word)
        objects.append(obj)
        counts[kind] = counts.get(kind, 0) + 1
        return True

    def fixed(kind, items):
        for word, obj in items:
            add(kind, (word, {"word": word, "kind": kind.split(":")[0], "slots": obj}))

    fixed("register adjunct", [(w, {"register": r, "position": p}) for w, r, p in REGISTERS])
    fixed("parsing adjunct", [(w, {"stress": s}) for w, s in PARSING])
    fixed("bias adjunct", [(cb, {"bias": b}) for cb, b in sorted(BIASES.items()) if not cb.startswith("çç")])
    for cp, t in SUPPLETIVE:
        for ci in range(68):
            s, d, g = case_vowel(ci)
            v = vowel(s, d, cp)
            w = cp + (with_glottal(v, True) if g else v)
            add("suppletive adjunct", (w, {"word": w, "kind": "suppletive adjunct",
                                           "slots": {"type": t, "case": CASES[ci]}}))
    for _ in range(400):
        n = str(rng.randrange(1, 10 ** rng.randrange(1, 7)))
        add("numeric adjunct", (n, {"word": n, "kind": "numeric adjunct", "slots": {"number": n}}))

    # the composed kinds, by share of the count
    plan = [("formative", 0.40, lambda: composer.formative()),
            ("formative: Ca shortcut", 0.07, lambda: composer.formative(shortcut_cc=composer.pick(["w", "y"]))),
            ("formative: affix root", 0.04, lambda: composer.formative(root_mode="affix")),
            ("formative: referential root", 0.03, lambda: composer.formative(root_mode="referential")),
            ("referential: single", 0.08, lambda: composer.referential()),
            ("referential: dual", 0.06, lambda: composer.referential(dual=True)),
            ("referential: combination", 0.06, lambda: composer.combination_referential()),
            ("affixual adjunct: single", 0.06, lambda: composer.single_affix_adjunct()),
            ("affixual adjunct: multiple", 0.06, lambda: composer.multiple_affix_adjunct()),
            ("modular adjunct", 0.04, lambda: composer.modular_adjunct())]
    for kind, share, make in plan:
        want = int(count * share)
        tries = 0
        got = 0
        while got < want and tries < want * 20:
            tries += 1
            if add(kind, make()):
                got += 1

    # chains: one or two concatenated formatives and their parent, hyphenated on one line
    want = int(count * 0.10)
    got = tries = 0
    while got < want and tries < want * 20:
        tries += 1
        members = []
        for _ in range(composer.pick([1, 1, 2])):
            m = composer.formative(concat=composer.pick([1, 2]), shortcut_cc=composer.pick([None, None, "w", "y"]))
            if m is None:
                break
            members.append(m)
        else:
            parent = composer.formative()
            if parent is None or parent[1]["slots"]["root"] == "s":
                continue
            members.append(parent)
            if any(m[1]["slots"]["root"] == "s" for m in members):
                continue
            line = "-".join(m[0] for m in members)
            if line in seen:
                continue
            seen.add(line)
            lines.append(line)
            objects.extend(m[1] for m in members)
            counts["formative: concatenation chain"] = counts.get("formative: concatenation chain", 0) + 1
            got += 1
    verdicts(composer, add, lines, objects, count)
    return lines, objects, counts


def verdicts(composer, add, lines, objects, count):
    """Words on which the notes rule against one of their sources (their section 9), with the notes'
    verdict as the expected value: allographs that read as their canonical letter (#6 composite d͕ l͕, #7 ż,
    the right quotation mark for the glottal stop, capitals), accents on the default syllable (#2: read,
    with a warning), and faults that make a word unreadable (#3 antepenultimate stress and #4 a glottal stop
    in a concatenated formative, #5 two slot V affixes without the Vv mark, #8 the roots ç çç çw ļ, #27 a
    degree-5 Vr on a lexical root)."""
    rng = composer.rng
    want = max(count // 240, 20)
    composed = [(w, o) for w, o in zip(lines, objects) if "-" not in w and "slots" in o]
    rng.shuffle(composed)

    def respell(kind, test, change):
        got = 0
        for w, o in composed:
            if got >= want:
                break
            if test(w):
                nw = change(w)
                if add(kind, (nw, dict(o, word=nw, verdict=kind))):
                    got += 1

    respell("verdict #6: d͕ for ḑ", lambda w: "ḑ" in w, lambda w: w.replace("ḑ", "d\u0355"))
    respell("verdict #6: l͕ for ļ", lambda w: "ļ" in w, lambda w: w.replace("ļ", "l\u0355"))
    respell("verdict #7: ż for ẓ", lambda w: "ẓ" in w, lambda w: w.replace("ẓ", "ż"))
    respell("allograph: ’ for '", lambda w: "'" in w, lambda w: w.replace("'", "\u2019"))
    respell("allograph: capitals", lambda w: w[:1].isalpha(), lambda w: w[:1].upper() + w[1:])

    def marked_default(w):
        pos = nuclei(w)
        return w[: pos[-2]] + STRESSED[w[pos[-2]]] + w[pos[-2] + 1 :]

    respell("verdict #2: accent on the default syllable",
            lambda w: w.isalpha() and len(nuclei(w)) >= 2 and not any(c in w for c in STRESSED.values())
            and w[0] not in "0123456789", marked_default)

    def faulty(kind, make):
        got = tries = 0
        while got < want and tries < want * 30:
            tries += 1
            r = make()
            if r is not None and add(kind, (r[0], {"word": r[0], "error": kind, "verdict": kind})):
                got += 1

    faulty("verdict #3: antepenultimate stress on a concatenated formative",
           lambda: composer.formative(concat=composer.pick([1, 2]), concat_fault="antepenultimate"))
    faulty("verdict #4: a glottal stop in a concatenated formative",
           lambda: composer.formative(concat=composer.pick([1, 2]), concat_fault="glottal"))
    faulty("verdict #5: two slot V affixes without the Vv mark",
           lambda: composer.formative(slot_v=2, mark_v=False))

    def bad_root():
        cr = composer.pick(["ç", "çç", "çw", "ļ"])
        vv = composer.pick(["a", "e", "i", "o", "u"])
        ca = composer.pick(CA_PLAIN_LIST)
        return vv + cr + composer.pick(["a", "ä", "e", "i"]) + ca + composer.pick(["a", "o", "e", "ai"]), None

    faulty("verdict #8: a root the notes rule out", bad_root)

    def degree5_vr():
        cr = composer.pick(composer.one_letter_roots)
        return cr + composer.pick(["ëi", "ëu", "eë", "oë"]) + composer.pick(CA_PLAIN_LIST) + \
            composer.pick(["a", "o", "e"]), None

    faulty("verdict #27: a degree-5 Vr on a lexical root", degree5_vr)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("out_words")
    p.add_argument("out_json")
    p.add_argument("lexicon", nargs="?", default=os.path.expanduser("~/.local/share/ithkuil-lookup"))
    p.add_argument("--grammar", default=os.path.join(here, "..", "..", "shared", "ithkuil-grammar.md"))
    p.add_argument("--count", type=int, default=24000, help="about how many words to compose (default 24000)")
    p.add_argument("--seed", type=int, default=25)
    p.add_argument("--counts", action="store_true", help="print the words per kind to standard error")
    p.add_argument("--one-word-a-line", action="store_true",
                   help="write a chain's members on lines of their own (for the speed figures)")
    a = p.parse_args()
    roots = read_forms(os.path.join(a.lexicon, "roots.csv"), "root")
    affixes = read_forms(os.path.join(a.lexicon, "affixes_standard.csv"), "affix")
    examples = section8_words(a.grammar) if os.path.exists(a.grammar) else []
    if not examples:
        print(f"no worked examples read from {a.grammar}", file=sys.stderr)
    lines, objects, counts = compose(Composer(roots, affixes, a.seed), a.count)
    with open(a.out_words, "w", encoding="utf-8") as f:
        for w in examples + lines:
            if a.one_word_a_line:
                w = w.replace("-", "\n")
            f.write(w + "\n")
    with open(a.out_json, "w", encoding="utf-8") as f:
        for o in objects:
            f.write(json.dumps(o, ensure_ascii=False, separators=(",", ":")) + "\n")
    if a.counts:
        print(f"worked examples: {len(examples)}", file=sys.stderr)
        for k in sorted(counts):
            print(f"{k}: {counts[k]}", file=sys.stderr)
        print(f"composed lines: {len(lines)}, JSON objects: {len(objects)}", file=sys.stderr)


if __name__ == "__main__":
    main()
