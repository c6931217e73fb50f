// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
//
// The moves that put a new lexicon in place, with a move that fails at a chosen step: whatever step
// fails, the folder must hold exactly what it held before; and no move replaces a file that appears in
// its way.

import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import * as fs from "node:fs";
import * as os from "node:os";
import * as path from "node:path";
import { test } from "node:test";

import { manifest_file_name, move_file, place_files } from "../../lexicon_command/get_lexicon.mjs";

const names = ["roots.csv", "affixes_standard.csv", manifest_file_name];

function contents(folder) {
    return Object.fromEntries(fs.readdirSync(folder, { withFileTypes: true }).filter((entry) => entry.isFile())
        .map((entry) => [entry.name, fs.readFileSync(path.join(folder, entry.name), "utf8")]));
}

// A folder with the user's own roots.csv and an affixes file written by an earlier run, and the
// staged new pair and manifest beside it.
function set_up() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "place_files_test-"));
    const staging = path.join(folder, ".get-lexicon-staging");
    fs.mkdirSync(staging);
    fs.writeFileSync(path.join(folder, "roots.csv"), "Root,Meaning\n-L-,mine\n");
    fs.writeFileSync(path.join(folder, "affixes_standard.csv"), "Affix\n-t\n");
    const sha256 = createHash("sha256").update("Affix\n-t\n").digest("hex");
    const earlier = {
        written_by: "ithkuil-lookup-get-lexicon",
        files: { "affixes_standard.csv": { sha256 } },
    };
    fs.writeFileSync(path.join(folder, manifest_file_name), JSON.stringify(earlier));
    for (const name of names)
        fs.writeFileSync(path.join(staging, name), `new ${name}\n`);
    return { folder, staging };
}

// A move that does what it is told before the move numbered step.
function before_move(step, what) {
    let calls = 0;
    return (from, to, name) => {
        if (++calls === step)
            what(from, to);
        move_file(from, to, name);
    };
}

// Moves: the user's roots.csv aside, the earlier run's affixes and manifest into staging, then the
// three new files into place.
const steps = [["user's roots.csv aside", 1], ["earlier affixes_standard.csv", 2], ["old manifest", 3],
    ["new roots.csv", 4], ["new affixes_standard.csv (the second move into place)", 5], ["new manifest", 6]];
for (const [label, step] of steps) {
    test(`a failure at the ${label} undoes every move before it`, () => {
        const { folder, staging } = set_up();
        const before = contents(folder);
        const staged = contents(staging);
        const fails = before_move(step, (from) => {
            throw new Error(`moving ${path.basename(from)} failed`);
        });
        assert.throws(() => place_files(folder, staging, names, "STAMP", fails), /failed/);
        assert.deepEqual(contents(folder), before);
        assert.deepEqual(contents(staging), staged);
        fs.rmSync(folder, { recursive: true });
    });
}

// A file that something else puts where a move is about to go stays as it is. In the way of the user's
// file going aside, the moves are undone; in the way of the new roots.csv, the user's roots.csv cannot
// go back, and the error says where it is.
const intruders = [["the name the user's roots.csv is kept under", 1, "roots.kept-STAMP.csv", /EEXIST/],
    ["roots.csv, once the user's has gone aside", 4, "roots.csv",
        /EEXIST.*your roots\.csv is now .*roots\.kept-STAMP\.csv/]];
for (const [label, step, name, message] of intruders) {
    test(`a file that appears at ${label} is never replaced`, () => {
        const { folder, staging } = set_up();
        const before = contents(folder);
        const intrudes =
            before_move(step, () => fs.writeFileSync(path.join(folder, name), "someone else's\n"));
        assert.throws(() => place_files(folder, staging, names, "STAMP", intrudes), message);
        const after = contents(folder);
        assert.equal(after[name], "someone else's\n");
        const all = Object.values(after).concat(Object.values(contents(staging)));
        for (const [old_name, text] of Object.entries(before))
            assert.ok(all.includes(text), `${old_name} is lost`);
        fs.rmSync(folder, { recursive: true });
    });
}

test("with no failure, the new files are in place and only the user's file is kept aside", () => {
    const { folder, staging } = set_up();
    const before = contents(folder);
    const kept = place_files(folder, staging, names, "STAMP");
    assert.deepEqual(kept, [["roots.csv", "roots.kept-STAMP.csv"]]);
    assert.deepEqual(contents(folder), {
        "roots.csv": "new roots.csv\n",
        "affixes_standard.csv": "new affixes_standard.csv\n",
        [manifest_file_name]: `new ${manifest_file_name}\n`,
        "roots.kept-STAMP.csv": before["roots.csv"],
    });
    fs.rmSync(folder, { recursive: true });
});
