// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
//
// Converts the community lexicon sheet, as frozen in the npm package @zsnout/ithkuil, into the two
// lexicon files that lookup_tool reads. Run by ithkuil-lookup-get-lexicon, which finds node and the
// check program; the README's "The full lexicon" gives the rules it keeps.

import { spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import * as fs from "node:fs";
import * as os from "node:os";
import * as path from "node:path";
import { pathToFileURL } from "node:url";

// The one version this conversion was written against; a new one is taken by changing all of it
// together. modules holds the sha256 of every module that the two data modules import, directly or
// not, themselves first, as that version's tarball holds them: only copies of these are ever loaded.
export const pinned_package = {
    name: "@zsnout/ithkuil",
    version: "0.1.122",
    integrity: "sha512-nImGZKnDLULP0k4mtjbZAHfGnnic+kdBd3hvwscWDaApONVKtbTfHBj/WerZ31TD1zjWQE3LxmITb6eMYKEbBg==",
    modules: {
        "data/roots-latest.js": "99c4ca811a03abc2ff35f813123bcc8227ce01da38efe06c579292ebec4ef884",
        "data/affixes-latest.js": "1f93de565735c3793eb9dda324721b2d49e0093c8ec8378b3dab9f6a963888ae",
        "generate/helpers/deep-freeze.js": "8ab8ebea5f9f16e21fcf27586cb6cb1d07178bd1d80203ce789f7b12e0445acf",
        "generate/helpers/with-wy-alternative.js":
            "d4840bbb04d2aa52a7aec38389cdcbc8f5dc0ab641c40ed94215a253b6a055a7",
        "generate/helpers/insert-glottal-stop.js":
            "c61c89d3ecfd4b3a48c279ea791a110f076f186460534d9bd7ed00e3762c7a8c",
        "generate/helpers/dipthongs.js": "2cc89d919998badd9b76f06eb4bb4c222d78d3c12d7eec3d01d357287054011e",
        "generate/helpers/has.js": "9828164a889ba386528c63be7f3166a8d8f6ddbd7ab1b2ae9d1b4c24ebe5fcf8",
    },
};

export const roots_file_name = "roots.csv";
export const affixes_file_name = "affixes_standard.csv";
export const manifest_file_name = "ithkuil-lookup-get-lexicon.manifest.json";
const staging_prefix = ".get-lexicon-";
// The names mkdtemp gives staging folders; earlier versions put their PID before the six characters.
const staging_name = /^\.get-lexicon-(\d+-)?[A-Za-z0-9]{6}$/;
const journal_name = "journal.json";
const data_modules = { roots: "data/roots-latest.js", affixes: "data/affixes-latest.js" };

export const roots_cols = ["Root", "General Meaning", "Stem 1 Gloss", "Stem 2 Gloss", "Stem 3 Gloss"];
export const affixes_cols = ["Affix", "Affix Abbreviation", "General Meaning"].concat(
    [1, 2, 3, 4, 5, 6, 7, 8, 9].map((degree) => `Degree ${degree} Gloss`));

const command_name = "ithkuil-lookup-get-lexicon";
const package_id = `${pinned_package.name}@${pinned_package.version}`;

// For the tests only, which set ITHKUIL_LOOKUP_GET_LEXICON_TEST_PAUSE to "STEP:DIR": on reaching STEP
// ("read-source", once the folder is locked; "journal-created", between the journal's creation and its
// writing; "move-3", just before the third move; "move-3-linked", between its two halves) the run writes its PID to DIR/paused and waits for DIR/go, so that a test
// can kill it at that step, or start a second run there, without relying on timing.
function pause_at(step) {
    const hook = process.env.ITHKUIL_LOOKUP_GET_LEXICON_TEST_PAUSE;
    const colon = hook ? hook.indexOf(":") : -1;
    if (colon < 0 || hook.slice(0, colon) !== step)
        return;
    const dir = hook.slice(colon + 1);
    fs.writeFileSync(path.join(dir, "paused"), `${process.pid}\n`);
    const nap = new Int32Array(new SharedArrayBuffer(4));
    while (!fs.existsSync(path.join(dir, "go")))
        Atomics.wait(nap, 0, 0, 10);
}

function failure(message) {
    const error = new Error(message);
    error.is_failure = true;
    return error;
}

// Set by a signal; looked at between steps.
let interrupted = false;

function is_object(value) {
    return typeof value === "object" && value !== null && !Array.isArray(value);
}

// The package writes ż where the official letter is ẓ; every other character is kept as it is.
export function official_letters(text) {
    return text.replaceAll("\u017C", "\u1E93").replaceAll("\u017B", "\u1E92");
}

// Sparse arrays and absent fields are missing cells, written as empty fields.
function field(value) {
    return value === undefined || value === null ? "" : official_letters(String(value));
}

function bare_form(form) {
    return field(form).replace(/^-+|-+$/g, "");
}

/// Rows of roots.csv, in roots_cols order. A root is written as the official lexicon writes it:
/// "čkr" becomes "-ČKR-".
export function root_rows(roots) {
    return roots.map((root) => {
        const stems = root.stems ?? [];
        return [`-${bare_form(root.cr).toUpperCase()}-`, field(stems[0]), field(stems[1]), field(stems[2]),
            field(stems[3])];
    });
}

/// Rows of affixes_standard.csv, in affixes_cols order: "sn" becomes "-sn"; degree 0 is never used.
export function affix_rows(affixes) {
    return affixes.map((affix) => {
        const degrees = affix.degrees ?? [];
        const row = [`-${bare_form(affix.cs)}`, field(affix.abbreviation), field(affix.description)];
        for (let degree = 1; degree <= 9; ++degree)
            row.push(field(degrees[degree]));
        return row;
    });
}

// Quoted where a comma, a quote, a line break or white space at either end would change the field.
function csv_field(text) {
    return /[",\r\n]|^\s|\s$/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

export function csv_text(columns, rows) {
    return [columns, ...rows].map((row) => row.map(csv_field).join(",") + "\n").join("");
}

export function sri_of_file(file) {
    return "sha512-" + createHash("sha512").update(fs.readFileSync(file)).digest("base64");
}

function sha256_of(bytes) {
    return createHash("sha256").update(bytes).digest("hex");
}

// Read only if it is a regular file, opened without blocking: a named pipe or a device in its place
// would hold the run, or never end.
function read_regular_file(file) {
    const fd = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    try {
        if (!fs.fstatSync(fd).isFile())
            throw failure(`${file} is not a file`);
        return fs.readFileSync(fd);
    } finally {
        fs.closeSync(fd);
    }
}

// A full disk, said as which folder is full (kind: "target folder" or "temporary folder") and which
// file was being written; any other error as it is.
function said_if_full(error, kind, folder, file) {
    if (error?.code !== "ENOSPC" && error?.code !== "EDQUOT")
        return error;
    const reason = error.code === "ENOSPC" ? "no space left on device" : "disk quota exceeded";
    return failure(`the ${kind} ${folder} is full (${reason}): could not write ${file}`);
}

// A new file in the temporary folder, never over an existing one.
function write_temporary_file(file, bytes) {
    try {
        fs.writeFileSync(file, bytes, { flag: "wx" });
    } catch (error) {
        throw said_if_full(error, "temporary folder", os.tmpdir(), file);
    }
}

// On disk before anything refers to it, and never over an existing file: a file of the target folder.
function write_file_synced(folder, file, text, step) {
    const fd = fs.openSync(file, "wx");
    try {
        if (step)
            pause_at(step);
        fs.writeFileSync(fd, text);
        fs.fsyncSync(fd);
    } catch (error) {
        throw said_if_full(error, "target folder", folder, file);
    } finally {
        fs.closeSync(fd);
    }
}

// For the tests only: --test-hashes FILE gives, in sha256sum's lines (# starts a comment), the modules of
// a package fixture in place of the pinned package's. Nothing is loaded unchecked with it either.
function read_test_hashes(file) {
    const modules = {};
    const lines = fs.readFileSync(file, "utf8").split("\n");
    lines.forEach((line, index) => {
        if (!line.trim() || line.startsWith("#"))
            return;
        const match = /^([0-9a-f]{64}) [ *](.+)$/.exec(line);
        if (!match)
            throw failure(`${file}:${index + 1}: not a line of sha256sum`);
        modules[match[2]] = match[1];
    });
    for (const module of Object.values(data_modules)) {
        if (!(module in modules))
            throw failure(`${file} gives no hash for ${module}`);
    }
    return modules;
}

/// What the two data modules of an unpacked package hold. Every module in modules (a path inside the
/// package and its sha256) is read once, checked, and copied into into_dir, which gets a package.json
/// of its own; the data modules are imported from there, so nothing but checked copies can be loaded.
/// A module that is missing or differs is refused, by its name, before anything is loaded.
export async function read_package_data(package_dir, modules, into_dir) {
    let manifest;
    try {
        manifest = JSON.parse(read_regular_file(path.join(package_dir, "package.json")).toString("utf8"));
    } catch {
        throw failure(`${package_dir} is not an unpacked npm package (no readable package.json)`);
    }
    if (manifest?.name !== pinned_package.name || manifest?.version !== pinned_package.version)
        throw failure(`${package_dir} holds ${manifest?.name}@${manifest?.version}, not ${package_id}`);
    for (const [module, sha256] of Object.entries(modules)) {
        if (path.isAbsolute(module) || path.normalize(module) !== module || module.startsWith(".."))
            throw failure(`${module} is not a path inside a package`);
        const file = path.join(package_dir, module);
        let bytes;
        try {
            bytes = read_regular_file(file);
        } catch {
            throw failure(`${package_dir} has no ${module}, which ${package_id} has`);
        }
        if (sha256_of(bytes) !== sha256)
            throw failure(`${file} is not the file recorded for ${package_id} (its sha256 differs); `
                + "nothing was loaded");
        const copy = path.join(into_dir, module);
        fs.mkdirSync(path.dirname(copy), { recursive: true });
        write_temporary_file(copy, bytes);
    }
    // The modules are ES modules; what the folder's own package.json says is not read.
    write_temporary_file(path.join(into_dir, "package.json"), "{\"type\": \"module\"}\n");
    const data = {};
    for (const [key, module] of Object.entries(data_modules)) {
        const loaded = await import(pathToFileURL(path.join(into_dir, module)).href);
        if (!Array.isArray(loaded[key]))
            throw failure(`${module} does not export the list "${key}"`);
        data[key] = loaded[key];
    }
    return data;
}

function run(program, args, options = {}) {
    return new Promise((resolve) => {
        const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"], ...options });
        let stdout = "";
        let stderr = "";
        child.stdout.on("data", (chunk) => (stdout += chunk));
        child.stderr.on("data", (chunk) => (stderr += chunk));
        child.on("error", (error) => resolve({ status: -1, signal: null, stdout, stderr: error.message }));
        child.on("close", (status, signal) => resolve({ status, signal, stdout, stderr }));
    });
}

// tar's own reason: its first error line, not the "Exiting with failure status" that ends them.
export function tar_reason(stderr) {
    const lines = stderr.split("\n").map((line) => line.trim()).filter(Boolean);
    return lines.find((line) => !/Exiting with failure status/.test(line)) ?? last_line(stderr);
}

function last_line(text) {
    const lines = text.split("\n").map((line) => line.trim()).filter(Boolean);
    return lines.length ? lines[lines.length - 1] : "no message";
}

// npm's own reason: the first of its error lines that is not the code, the errno, the call or a frame of
// a stack. npm 9 starts them "npm ERR!", later versions "npm error".
function npm_reason(stderr) {
    const lines = stderr.split("\n").filter((line) => /^npm (ERR!|error)/.test(line))
        .map((line) => line.replace(/^npm (ERR!|error)/, "").trim());
    return lines.find((line) => line && !/^(code|errno|syscall) \S+$/.test(line) && !line.startsWith("at "))
        ?? (stderr.trim() ? last_line(stderr) : undefined);
}

async function fetch_tarball(work_dir, progress) {
    progress(`Fetching ${package_id} with npm pack…`);
    const download = path.join(work_dir, "download");
    fs.mkdirSync(download);
    // --ignore-scripts: nothing of the package may run before its hash is checked. npm's cache, and the
    // logs it writes there, belong to this run and go with it. npm's own bounds retry for 70 s and wait
    // 5 minutes for an answer; one retry after 2 s and 7 s for an answer fail in about 17 s.
    const result = await run("npm",
        ["pack", package_id, "--ignore-scripts", "--loglevel=error", "--pack-destination", download,
            "--cache", path.join(work_dir, "npm-cache"), "--update-notifier=false", "--fetch-retries=1",
            "--fetch-retry-mintimeout=2000", "--fetch-retry-maxtimeout=2000", "--fetch-timeout=7000"],
        { cwd: work_dir });
    if (interrupted)
        throw failure("interrupted; nothing was changed");
    if (result.signal)
        throw failure(`npm pack ${package_id} was stopped by ${result.signal}`);
    if (result.status !== 0)
        throw failure(`npm pack ${package_id} failed: `
            + `${npm_reason(result.stderr) ?? `status ${result.status}, no message`}`);
    const tarballs = fs.readdirSync(download).filter((name) => name.endsWith(".tgz"));
    if (tarballs.length !== 1)
        throw failure(`npm pack ${package_id} left no tarball`);
    return path.join(download, tarballs[0]);
}

async function unpack_checked(tarball, work_dir, progress) {
    progress(`Checking ${path.basename(tarball)} against the recorded sha512…`);
    const integrity = sri_of_file(tarball);
    if (integrity !== pinned_package.integrity)
        throw failure(`${tarball} does not have the sha512 recorded for `
            + `${package_id}; refusing to unpack it (its sha512 is ${integrity})`);
    const into = path.join(work_dir, "unpacked");
    fs.mkdirSync(into);
    progress("Unpacking it…");
    const result =
        await run("tar", ["-xzf", tarball, "-C", into, "--no-same-owner", "--no-same-permissions"]);
    if (result.status !== 0) {
        const full = /No space left on device|Disk quota exceeded/.test(result.stderr)
            ? ` into the temporary folder ${os.tmpdir()}, which is full` : "";
        throw failure(`could not unpack ${tarball}${full}: ${tar_reason(result.stderr)}`);
    }
    return path.join(into, "package");
}

async function check_with_loader(check_program, folder, roots_count, affixes_count) {
    const result = await run(check_program, [folder]);
    if (result.status !== 0)
        throw failure(`the converted files do not load: ${last_line(result.stderr)}`);
    if (result.stdout.trim() !== `${roots_count} ${affixes_count}`)
        throw failure(
            `the converted files load as ${result.stdout.trim()} entries, not ${roots_count} ${affixes_count}`);
}

// The manifest as this command writes it. Anything else at its name (another program's, a damaged one,
// one that is not a file) counts as absent, so that nothing is taken for the command's own on its word.
function read_manifest(folder) {
    const absent = { files: {} };
    let manifest;
    try {
        manifest = JSON.parse(read_regular_file(path.join(folder, manifest_file_name)).toString("utf8"));
    } catch {
        return absent;
    }
    return is_object(manifest) && manifest.written_by === command_name && is_object(manifest.files)
        ? manifest : absent;
}

/// Whether the file at name in folder is the one this command wrote there, unchanged since: it is
/// listed in the manifest with the hash it has now. Anything else is the user's.
export function is_ours(folder, name, manifest) {
    const file = path.join(folder, name);
    const recorded = Object.hasOwn(manifest.files, name) ? manifest.files[name] : undefined;
    try {
        return is_object(recorded) && typeof recorded.sha256 === "string" && fs.lstatSync(file).isFile()
            && sha256_of(read_regular_file(file)) === recorded.sha256;
    } catch {
        return false;
    }
}

function entry_at(file) {
    return fs.lstatSync(file, { throwIfNoEntry: false, bigint: true });
}

function ino_at(file) {
    return entry_at(file)?.ino.toString();
}

function kept_name(folder, name, stamp) {
    const stem = name.replace(/\.csv$/, "");
    for (let n = 1;; ++n) {
        const candidate = `${stem}.kept-${stamp}${n > 1 ? `-${n}` : ""}.csv`;
        if (!entry_at(path.join(folder, candidate)))
            return candidate;
    }
}

/// Moves a file without ever replacing one: link fails on a name that exists, where rename would
/// overwrite it. Between the two halves both names hold the file.
export function move_file(from, to, step) {
    fs.linkSync(from, to);
    pause_at(`${step}-linked`);
    fs.unlinkSync(from);
}

// Each move with its paths from folder and the inode of the file it moves, which tells later whether
// it was made: the old files aside or into staging, then the new ones in.
function plan_moves(folder, staging, names, stamp) {
    const manifest = read_manifest(folder);
    const staged = path.basename(staging);
    const moves = [];
    const kept = [];
    for (const name of names) {
        const entry = entry_at(path.join(folder, name));
        if (!entry)
            continue;
        if (entry.isDirectory())
            throw failure(`${path.join(folder, name)} is a folder; move it away and run again`);
        if (name === manifest_file_name || is_ours(folder, name, manifest)) {
            moves.push({ from: name, to: `${staged}/previous-${name}` });
        } else {
            const aside = kept_name(folder, name, stamp);
            moves.push({ from: name, to: aside });
            kept.push([name, aside]);
        }
    }
    for (const name of names)
        moves.push({ from: `${staged}/${name}`, to: name });
    for (const move of moves)
        move.ino = ino_at(path.join(folder, move.from));
    return { moves, kept };
}

// Undoes, newest first, each move that was made: its file goes back to its old name, unless that name
// has been taken since, which is never overwritten. Tries them all; returns the first error.
function undo_moves(folder, moves) {
    let first_error;
    for (const move of moves.slice().reverse()) {
        const from = path.join(folder, move.from);
        const to = path.join(folder, move.to);
        if (ino_at(to) !== move.ino)
            continue;
        try {
            if (ino_at(from) !== move.ino)
                fs.linkSync(to, from);
            fs.unlinkSync(to);
        } catch (error) {
            first_error ??= error;
        }
    }
    return first_error;
}

// An error that leaves the staging folder and its journal in place, saying where each lexicon file of
// the user's is that is not back under its own name.
function copies_kept(folder, moves, what) {
    const places = [];
    for (const move of moves) {
        const back = ino_at(path.join(folder, move.from)) === move.ino;
        if (move.from.includes("/") || move.from === manifest_file_name || back)
            continue;
        if (ino_at(path.join(folder, move.to)) === move.ino)
            places.push(`your ${move.from} is now ${path.join(folder, move.to)}`);
    }
    const error = failure(`${what}, so every copy is kept${places.length ? `: ${places.join(", ")}` : ""}; `
        + `the next run of ${command_name} puts them back first`);
    error.keeps_copies = true;
    return error;
}

/// Moves the new files from staging into folder, names in order (the manifest last). A file in the
/// way that this command did not write, or that was edited since, is kept under a telling name
/// (roots.kept-STAMP.csv); one it wrote goes into staging, which the caller removes. No move replaces
/// a file. The moves are written to a journal in staging before the first is made; if one fails, those
/// made are undone, so the folder holds the old files or the new ones, never a mix. If an undo fails
/// too, every copy and the journal stay, for the next run, and the error says where the user's files
/// are. move is a parameter so that failures can be tested. Returns the names the user's files were
/// kept under.
export function place_files(folder, staging, names, stamp, move = move_file) {
    const { moves, kept } = plan_moves(folder, staging, names, stamp);
    const journal = path.join(staging, journal_name);
    write_file_synced(
        folder, journal, JSON.stringify({ written_by: command_name, moves }) + "\n", "journal-created");
    try {
        moves.forEach((planned, index) => {
            const step = `move-${index + 1}`;
            pause_at(step);
            move(path.join(folder, planned.from), path.join(folder, planned.to), step);
        });
    } catch (error) {
        const undo_error = undo_moves(folder, moves);
        if (undo_error)
            throw copies_kept(
                folder, moves, `${error.message}; undoing the moves failed too (${undo_error.message})`);
        fs.unlinkSync(journal);
        throw error;
    }
    fs.unlinkSync(journal);
    return kept;
}

// The journal first: a staging folder without one holds no file of the user's.
function remove_staging(staging) {
    fs.rmSync(path.join(staging, journal_name), { force: true });
    fs.rmSync(staging, { recursive: true, force: true });
}

// The moves that the journal in staging lists; null if there is none. It is written and synced before
// the first move, so one that holds nothing (a run killed between its creation and its writing) proves
// that no move was made; one that cannot be read is kept, with everything beside it, for the user to
// look at.
function read_journal(folder, staging) {
    const file = path.join(staging, journal_name);
    if (!entry_at(file))
        return null;
    let bytes;
    try {
        bytes = read_regular_file(file);
    } catch {
        bytes = null; // refused below
    }
    if (bytes && /^[\s\0]*$/.test(bytes.toString("latin1")))
        return [];
    const plain = /^(?!\.\.?$)[^/]+$/;
    const staged = path.basename(staging);
    const is_path = (name) => typeof name === "string"
        && (plain.test(name) || (name.startsWith(`${staged}/`) && plain.test(name.slice(staged.length + 1))));
    try {
        const journal = JSON.parse(bytes.toString("utf8"));
        if (is_object(journal) && journal.written_by === command_name && Array.isArray(journal.moves)
            && journal.moves.every((move) => is_object(move) && is_path(move.from) && is_path(move.to)
                && typeof move.ino === "string"))
            return journal.moves;
    } catch {
        // Refused below.
    }
    throw failure(`${file} cannot be read, so the moves of the run that left it cannot be undone; `
        + `look in ${path.relative(folder, staging)} for your files, then remove it and run again`);
}

// Under the lock, a staging folder is a dead run's. Its moves are undone, unless it made them all: then
// the new files are in place and the staging folder holds only the command's own old ones.
function recover(folder, progress) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        if (!staging_name.test(entry.name) || !entry.isDirectory())
            continue;
        const staging = path.join(folder, entry.name);
        const moves = read_journal(folder, staging);
        const all_made = (move) => ino_at(path.join(folder, move.to)) === move.ino
            && ino_at(path.join(folder, move.from)) !== move.ino;
        if (moves && !moves.every(all_made)) {
            progress(`Putting back the files that an interrupted run moved…`);
            const undo_error = undo_moves(folder, moves);
            if (undo_error)
                throw copies_kept(folder, moves, `an interrupted run left ${staging}, `
                    + `and putting its files back failed (${undo_error.message})`);
        }
        remove_staging(staging);
    }
}

// flock(2)'s lock, taken with util-linux's flock(1) on a descriptor that this process keeps open: the
// kernel drops it when the process ends, however it ends.
function lock(dir) {
    const fd = fs.openSync(dir, "r");
    const busy = 75;
    const result = spawnSync("flock", ["--nonblock", "--conflict-exit-code", String(busy), "3"],
        { stdio: ["ignore", "ignore", "pipe", fd] });
    if (result.status === 0)
        return fd;
    fs.closeSync(fd);
    if (result.status === busy)
        throw failure(`another run of ${command_name} is using ${dir}; try again once it has finished`);
    throw failure(`could not lock ${dir} with flock (util-linux): `
        + `${result.error?.message ?? last_line(result.stderr.toString())}`);
}

// Locks folder, or while it does not exist the nearest folder above it; once it is made, the run locks it
// too. Every run that changes folder thus holds the lock of folder itself.
function lock_folder(folder, locks) {
    for (;;) {
        let dir = folder;
        while (!fs.existsSync(dir))
            dir = path.dirname(dir);
        if (!fs.statSync(dir).isDirectory())
            throw failure(`${dir} is not a folder`);
        if (locks.some((held) => held.dir === dir))
            return;
        locks.push({ dir, fd: lock(dir) });
    }
}

// XDG's rule: $XDG_DATA_HOME if it is an absolute path, ~/.local/share otherwise.
function default_folder() {
    const { XDG_DATA_HOME: data_home, HOME: home } = process.env;
    if (data_home && path.isAbsolute(data_home))
        return path.join(data_home, "ithkuil-lookup");
    if (!home || !path.isAbsolute(home))
        throw failure("HOME is not set (or not to an absolute path), so there is no default folder: "
            + "name a FOLDER, or set XDG_DATA_HOME");
    return path.join(home, ".local", "share", "ithkuil-lookup");
}

const usage = `usage: ${command_name} [--from TARBALL|PACKAGE_FOLDER] [FOLDER]
Writes roots.csv and affixes_standard.csv from ${package_id} into FOLDER
(default: \${XDG_DATA_HOME:-~/.local/share}/ithkuil-lookup). --from converts a tarball or an unpacked
package you already have, without the network.`;

function parse_arguments(args) {
    const options =
        { from: undefined, folder: undefined, check: undefined, test_hashes: undefined, help: false };
    const with_path = { "--from": "from", "--check": "check", "--test-hashes": "test_hashes" };
    for (let i = 0; i < args.length; ++i) {
        const arg = args[i];
        if (arg === "--help" || arg === "-h")
            options.help = true;
        else if (Object.hasOwn(with_path, arg)) {
            if (i + 1 >= args.length)
                throw failure(`${arg} needs a path\n${usage}`);
            options[with_path[arg]] = args[++i];
        } else if (arg.startsWith("-"))
            throw failure(`unknown option ${arg}\n${usage}`);
        else if (options.folder === undefined)
            options.folder = arg;
        else
            throw failure(`one folder only\n${usage}`);
    }
    return options;
}

function utc_stamp() {
    return new Date().toISOString().replace(/[-:]/g, "").replace(/\.\d+Z$/, "Z");
}

// The source, read in work_dir: nothing is made anywhere else until it has been checked and converted.
async function read_source(options, modules, work_dir, progress, checkpoint) {
    let package_dir = options.from;
    if (options.from === undefined || !fs.statSync(options.from, { throwIfNoEntry: false })?.isDirectory()) {
        if (options.from !== undefined && !fs.existsSync(options.from))
            throw failure(`${options.from} does not exist`);
        const tarball = options.from ?? (await fetch_tarball(work_dir, progress));
        await checkpoint();
        package_dir = await unpack_checked(tarball, work_dir, progress);
    } else {
        progress(`Reading the unpacked package in ${options.from}, whose modules are checked one by one…`);
    }
    await checkpoint();
    progress("Converting the roots and affixes…");
    const modules_dir = path.join(work_dir, "modules");
    fs.mkdirSync(modules_dir);
    const data = await read_package_data(package_dir, modules, modules_dir);
    const roots = root_rows(data.roots);
    const affixes = affix_rows(data.affixes);
    return {
        texts: {
            [roots_file_name]: csv_text(roots_cols, roots),
            [affixes_file_name]: csv_text(affixes_cols, affixes),
        },
        counts: { [roots_file_name]: roots.length, [affixes_file_name]: affixes.length },
    };
}

function manifest_text(texts, counts) {
    const manifest = {
        written_by: command_name,
        source: package_id,
        files: Object.fromEntries(Object.keys(texts).map((name) => [name,
            { sha256: sha256_of(texts[name]), entries: counts[name] }])),
    };
    return JSON.stringify(manifest, null, 2) + "\n";
}

async function get_lexicon(options, progress) {
    for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"])
        process.on(signal, () => (interrupted = true));
    // Signals are seen between steps; once files start moving the run goes on to the end.
    const checkpoint = async () => {
        await new Promise((resolve) => setImmediate(resolve));
        if (interrupted)
            throw failure("interrupted; nothing was changed");
    };

    const modules =
        options.test_hashes === undefined ? pinned_package.modules : read_test_hashes(options.test_hashes);
    const folder = path.resolve(options.folder ?? default_folder());
    const locks = [];
    try {
        lock_folder(folder, locks);
        if (fs.existsSync(folder))
            recover(folder, progress);
        pause_at("read-source");
        const work_dir = fs.mkdtempSync(path.join(os.tmpdir(), `${command_name}-`));
        let source;
        try {
            source = await read_source(options, modules, work_dir, progress, checkpoint);
            await checkpoint();
            progress("Reading the new files back with the program's loader…");
            const checked = path.join(work_dir, "checked");
            fs.mkdirSync(checked);
            for (const [name, text] of Object.entries(source.texts))
                write_temporary_file(path.join(checked, name), text);
            await check_with_loader(
                options.check, checked, source.counts[roots_file_name], source.counts[affixes_file_name]);
            await checkpoint();
        } finally {
            fs.rmSync(work_dir, { recursive: true, force: true });
        }

        fs.mkdirSync(folder, { recursive: true });
        lock_folder(folder, locks);
        recover(folder, progress);
        const staging = fs.mkdtempSync(path.join(folder, staging_prefix));
        let keep_staging = false;
        try {
            for (const [name, text] of Object.entries(source.texts))
                write_file_synced(folder, path.join(staging, name), text);
            const manifest = manifest_text(source.texts, source.counts);
            write_file_synced(folder, path.join(staging, manifest_file_name), manifest);
            const names = [roots_file_name, affixes_file_name, manifest_file_name];
            const kept = place_files(folder, staging, names, utc_stamp());
            return { folder, counts: source.counts, kept };
        } catch (error) {
            keep_staging = error.keeps_copies === true;
            throw error;
        } finally {
            if (!keep_staging)
                remove_staging(staging);
        }
    } finally {
        for (const held of locks)
            fs.closeSync(held.fd);
    }
}

async function main() {
    const progress = (line) => process.stderr.write(`${line}\n`);
    try {
        const options = parse_arguments(process.argv.slice(2));
        if (options.help) {
            process.stdout.write(`${usage}\n`);
            return 0;
        }
        if (!options.check)
            throw failure("--check is needed: start this through ithkuil-lookup-get-lexicon");
        const result = await get_lexicon(options, progress);
        for (const [name, aside] of result.kept)
            progress(`Kept your ${name}, which this command did not write, as ${aside}.`);
        const count = (n) => n.toLocaleString("en-US");
        const { [roots_file_name]: roots, [affixes_file_name]: affixes } = result.counts;
        process.stdout.write(`Wrote ${count(roots)} roots to ${path.join(result.folder, roots_file_name)}`
            + ` and ${count(affixes)} affixes to ${path.join(result.folder, affixes_file_name)}.\n`);
        return 0;
    } catch (error) {
        process.stderr.write(`${command_name}: ${error.message.split("\n")[0]}\n`);
        if (error.message.includes("\n"))
            process.stderr.write(error.message.split("\n").slice(1).join("\n") + "\n");
        return 1;
    }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href)
    process.exitCode = await main();
