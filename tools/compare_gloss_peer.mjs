// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Compares our parses with the peer glosser's (the npm package @zsnout/ithkuil 0.1.122, installed outside
// the project as ../shared/bench/gloss_peer.mjs says) on every word of a file of our JSON lines: the output
// of `ithkuil-lookup-gloss --format json`, or the composer's expected JSON. Run by hand, never by the tests:
//   cd PEER_FOLDER && node PATH/TO/tools/compare_gloss_peer.mjs OUR_JSON_LINES [EXAMPLES_PER_KIND]
// (tools/compare_gloss_peer.sh does the cd). Prints how many words agree and the differences grouped by
// kind: which key differs (or which side refused the word), with a few example words each.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [file, examplesArg] = process.argv.slice(2);
if (!file) {
  console.error("usage: node compare_gloss_peer.mjs OUR_JSON_LINES [EXAMPLES_PER_KIND] (run in the peer folder)");
  process.exit(2);
}
const examples = Number(examplesArg || 4);
const require = createRequire(path.join(process.cwd(), "x.js"));
const base = path.dirname(require.resolve("@zsnout/ithkuil/package.json"));
const { parseWord } = await import(pathToFileURL(path.join(base, "parse", "index.js")).href);
const say = console.log;
console.error = console.warn = console.log = () => {}; // the package reports some invalid words itself

const VALENCE = "MNO PRL CRO RCP CPL DUP DEM CNG PTI".split(" ");
const PHASE = "PUN ITR REP ITM RCT FRE FRG VAC FLC".split(" ");
const EFFECT = "1:BEN 2:BEN 3:BEN SLF:BEN UNK SLF:DET 3:DET 2:DET 1:DET".split(" ");
const LEVEL = "MIN SBE IFR DFT EQU SUR SPL SPQ MAX".split(" ");
const VALIDATION = "OBS REC PUP RPR USP IMA CVN ITU INF".split(" ");
const TARGETS = "1m 2m 2p ma pa mi pi Mx Rdp Obv PVS".split(" ");
const EFFECTS = "NEU BEN DET".split(" ");
const CA_DEFAULT = { configuration: "UPX", affiliation: "CSL", extension: "DEL", perspective: "M", essence: "NRM" };

const norm = (s) => s.normalize("NFC").toLowerCase().replace(/ż/g, "ẓ");
const refs = (list) => {
  if (!list) return null;
  const items = [...list].map(String);
  const key = (r) => {
    const [t, e] = r.split(":");
    return TARGETS.indexOf(t) * 3 + EFFECTS.indexOf(e);
  };
  return [...new Set(items)].sort((a, b) => key(a) - key(b));
};
const ca = (c) => ({ ...CA_DEFAULT, ...(c || {}) });

function affix(a, slot) {
  if (a.ca) return { slot, form: "ca_stack", ...ca(a.ca) };
  if (a.referents) {
    return { slot, form: "referential", referents: refs(a.referents), perspective: a.perspective || "M", case: a.case };
  }
  if ("isInverse" in a) {
    return { slot, form: a.isInverse ? "inverse_case_accessor" : "case_accessor", type: a.type, case: a.case };
  }
  if (a.case && !("cs" in a)) return { slot, form: "case_stack", case: a.case };
  return { slot, form: "plain", cs: norm(String(a.cs)), degree: a.degree, type: a.type };
}

function formative(p) {
  const s = {};
  s.relation = p.type;
  s.concatenation = p.concatenationType || 0;
  let rootType = "lexical";
  let root = p.root;
  let rootDegree = null;
  if (typeof root === "bigint" || typeof root === "number") rootType = "numeric", root = String(root);
  else if (Array.isArray(root) || root instanceof Set) rootType = "referential", root = refs(root).join("+");
  else if (typeof root === "object" && root) rootType = "affix", rootDegree = root.degree, root = norm(String(root.cs));
  else root = norm(String(root));
  s.stem = rootType === "lexical" || rootType === "numeric" ? "S" + (p.stem ?? 1) : null;
  s.version = p.version || "PRC";
  s.root = root;
  s.root_type = rootType;
  s.root_degree = rootDegree;
  s.function = p.function || "STA";
  s.specification = rootType === "affix" ? null : p.specification || "BSC";
  s.context = p.context || "EXS";
  s.affixes = [...(p.slotVAffixes || []).map((a) => affix(a, "V")), ...(p.slotVIIAffixes || []).map((a) => affix(a, "VII"))];
  Object.assign(s, ca(p.ca));
  s.valence = "MNO";
  s.phase = s.effect = s.level = s.aspect = null;
  if (p.vn) {
    const v = String(p.vn);
    if (VALENCE.includes(v)) s.valence = v;
    else if (PHASE.includes(v)) s.phase = v;
    else if (EFFECT.includes(v)) s.effect = v;
    else if (LEVEL.includes(v)) s.level = v;
    else s.aspect = v;
  }
  const verbal = p.type === "UNF/K";
  s.mood = verbal ? p.mood || "FAC" : null;
  s.case_scope = verbal ? null : p.caseScope || "CCN";
  s.case = verbal ? null : p.case || "THM";
  if (verbal) {
    const iv = p.illocutionValidation || "OBS";
    if (VALIDATION.includes(iv)) s.illocution = "ASR", s.validation = iv;
    else s.illocution = iv, s.validation = null;
  } else s.illocution = s.validation = null;
  return { kind: "formative", slots: s };
}

// The package's parse of one word in the schema's shape, or { error }.
function peer(word) {
  let p;
  try {
    p = parseWord(word);
  } catch (e) {
    return { error: String(e && e.message) };
  }
  if (p === undefined || p === null) return { error: "no parse" };
  if (typeof p === "bigint" || typeof p === "number") return { kind: "numeric adjunct", slots: { number: String(p) } };
  if (typeof p === "string") {
    if (/^[A-Z]+:(START|END)$/.test(p)) {
      const [register, position] = p.split(":");
      return { kind: "register adjunct", slots: { register, position } };
    }
    if (["monosyllabic", "ultimate", "penultimate", "antepenultimate"].includes(p)) {
      return { kind: "parsing adjunct", slots: { stress: p } };
    }
    return { kind: "bias adjunct", slots: { bias: p } };
  }
  if ("root" in p) return formative(p);
  if ("appliesToConcatenatedStemOnly" in p) {
    const scope = p.scope || "V:DOM";
    return {
      kind: "affixual adjunct",
      slots: {
        affixes: p.affixes.map((a) => affix(a, null)),
        scope,
        scope2: p.affixes.length > 1 ? p.scope2 || scope : null,
        concatenated_stem_only: !!p.appliesToConcatenatedStemOnly,
      },
    };
  }
  if ("referents" in p || ("type" in p && "case2" in p)) {
    const combination = "specification" in p;
    return {
      kind: "referential",
      slots: {
        referents: refs(p.referents) || [],
        suppletive_type: p.referents ? null : p.type,
        perspective: p.referents ? p.perspective || "M" : null,
        essence: p.essence || "NRM",
        case: p.case || "THM",
        case2: p.case2 ?? null,
        referents2: refs(p.referents2),
        perspective2: p.referents2 ? p.perspective2 || "M" : null,
        specification: combination ? p.specification || "BSC" : null,
        affixes: (p.affixes || []).map((a) => affix(a, null)),
      },
    };
  }
  if ("vn1" in p || ("type" in p && ["WHOLE", "PARENT", "CONCAT"].includes(p.type))) {
    return {
      kind: "modular adjunct",
      slots: {
        type: p.type || "WHOLE",
        vn1: p.vn1 ?? null,
        mood_or_case_scope: p.cn || "FAC/CCN",
        vn2: p.vn2 ?? null,
        vn3: p.vn3 ?? null,
        scope: p.scope ?? null,
      },
    };
  }
  if ("type" in p && "case" in p) return { kind: "suppletive adjunct", slots: { type: p.type, case: p.case } };
  return { kind: "unknown", slots: {} };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
// The keys that differ between two slot objects; an affix list is compared affix by affix.
function differences(ours, theirs) {
  const out = [];
  const keys = new Set([...Object.keys(ours), ...Object.keys(theirs)]);
  for (const k of keys) {
    if (same(ours[k], theirs[k])) continue;
    if (k === "affixes" && Array.isArray(ours[k]) && Array.isArray(theirs[k])) {
      if (ours[k].length !== theirs[k].length) {
        out.push("affixes: count");
        continue;
      }
      ours[k].forEach((a, i) => {
        const b = theirs[k][i];
        for (const ak of new Set([...Object.keys(a), ...Object.keys(b)])) {
          if (!same(a[ak], b[ak])) out.push(`affixes[].${ak}` + (ak === "form" ? ` ${a.form}≠${b.form}` : ""));
        }
      });
      continue;
    }
    out.push(k);
  }
  return [...new Set(out)];
}

const lines = readFileSync(file, "utf8").split("\n").filter((l) => l.trim());
const groups = new Map();
let agree = 0;
let total = 0;
const note = (kind, word, ours, theirs) => {
  if (!groups.has(kind)) groups.set(kind, { count: 0, words: [] });
  const g = groups.get(kind);
  g.count++;
  if (g.words.length < examples) g.words.push({ word, ours, theirs });
};
for (const line of lines) {
  const ours = JSON.parse(line);
  if (ours.kind === "foreign text") continue;
  total++;
  const theirs = peer(ours.word);
  // The composer names the notes' rule a word tests; our command's own output has no such key.
  const label = (ours.verdict ? `${ours.verdict}; ` : "") + (ours.kind || "error");
  if (ours.error && theirs.error) agree++;
  else if (ours.error) note(`${label}: we refuse, the peer reads it (as ${theirs.kind})`, ours.word, ours.error, theirs.kind);
  else if (theirs.error) note(`${label}: the peer refuses it`, ours.word, "", theirs.error);
  else if (ours.kind !== theirs.kind) note(`kind: ${ours.kind} ≠ ${theirs.kind}`, ours.word, ours.kind, theirs.kind);
  else {
    const diff = differences(ours.slots, theirs.slots);
    if (diff.length === 0) agree++;
    else {
      for (const d of diff) {
        const k = d.startsWith("affixes") ? d : d;
        const o = d.startsWith("affixes") ? "" : JSON.stringify(ours.slots[d]);
        const t = d.startsWith("affixes") ? "" : JSON.stringify(theirs.slots[d]);
        note(`${label}: ${k}`, ours.word, o, t);
      }
    }
  }
}
say(`${agree} of ${total} words agree (${((100 * agree) / Math.max(total, 1)).toFixed(2)} %)`);
say(`${total - agree} differ; by kind (a word may count under several keys):`);
for (const [kind, g] of [...groups].sort((a, b) => b[1].count - a[1].count)) {
  say(`  ${g.count}\t${kind}`);
  for (const e of g.words) say(`\t\t${e.word}${e.ours || e.theirs ? `\tours ${e.ours}\tpeer ${e.theirs}` : ""}`);
}
