// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
//
// What the command says when tar fails: tar's own first error line. Only the pinned tarball is ever
// unpacked (its sha512 is checked first), so the fault is made here with real tar on a tarball of the
// package fixture, unpacked into a full tmpfs in a mount namespace of its own.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import * as fs from "node:fs";
import * as os from "node:os";
import * as path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";

import { tar_reason } from "../../lexicon_command/get_lexicon.mjs";

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), "../data/package_fixture");

test("a tarball unpacked onto a full disk gives tar's first line, not its closing one", (t) => {
    if (spawnSync("unshare", ["--map-root-user", "--mount", "true"]).status !== 0) {
        t.skip("unshare cannot make a mount namespace here, so no full disk can be made");
        return;
    }
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tar_reason_test-"));
    try {
        const tarball = path.join(scratch, "package.tgz");
        const into = path.join(scratch, "full");
        fs.mkdirSync(into);
        fs.cpSync(fixture, path.join(scratch, "package"), { recursive: true });
        assert.equal(spawnSync("tar", ["-czf", tarball, "-C", scratch, "package"]).status, 0);
        const result = spawnSync("unshare", ["--map-root-user", "--mount", "sh", "-c",
            "mount -t tmpfs -o size=16k tmpfs \"$0\" && { head -c 1000000 /dev/zero >\"$0/fill\" 2>/dev/null; "
                + "exec tar -xzf \"$1\" -C \"$0\" --no-same-owner --no-same-permissions; }", into, tarball],
        { encoding: "utf8" });
        assert.notEqual(result.status, 0, "tar unpacked onto a full disk");
        const lines = result.stderr.trim().split("\n");
        assert.match(lines.at(-1), /Exiting with failure status/, result.stderr);
        const reason = tar_reason(result.stderr);
        assert.match(reason, /^tar: package\/.*: Cannot (write|open): No space left on device$/, result.stderr);
        assert.equal(reason, lines.find((line) => !/Exiting/.test(line)));
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
});

test("tar's reason: the first line that is not its closing one", () => {
    for (const [stderr, reason] of [
        ["tar: a: Cannot write: No space left on device\ntar: b: Cannot write: No space left on device\n"
            + "tar: Exiting with failure status due to previous errors\n",
        "tar: a: Cannot write: No space left on device"],
        ["\ngzip: stdin: not in gzip format\ntar: Child returned status 1\n"
            + "tar: Error is not recoverable: exiting now\n", "gzip: stdin: not in gzip format"],
        ["tar: Exiting with failure status due to previous errors\n",
            "tar: Exiting with failure status due to previous errors"],
    ])
        assert.equal(tar_reason(stderr), reason);
});
