// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Lexicon files for the tests that start the program: in-process (startup_test), as a process under a
// private X server (startup_files_test) and through the launcher (launcher_test).
namespace test_support {

// Stand-ins for file contents that are not bytes.
inline const QByteArray missing = "<missing>";
inline const QByteArray folder = "<folder>";
inline const QByteArray symlink_loop = "<symlink loop>";
inline const QByteArray named_pipe = "<named pipe>"; ///< with no writer
inline const QByteArray nul_device = "<link to /dev/zero>";

inline const QByteArray good_roots = "Root,Meaning\n-L-,human being\n";
inline const QByteArray good_affixes = "Affix,Meaning\n-t,this X\n-rx,similar X\n";
/// Fails on line 2 with "roots.csv:2: invalid UTF-8 at byte 21".
inline const QByteArray invalid_utf8_roots = "Root,Meaning\n-L-,hum\xC3,an\n";

/// Puts content at dir/name: a file, a folder, a link to itself, a named pipe, a link to a device, or
/// nothing for missing.
inline bool place(const QString &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir + QLatin1Char('/') + name;
    if (content == missing)
        return true;
    if (content == folder)
        return QDir(dir).mkdir(name);
    if (content == symlink_loop) {
        // As root no permission stops a read; a link to itself fails to open with ELOOP instead.
        return ::symlink(name.toUtf8().constData(), path.toUtf8().constData()) == 0;
    }
    if (content == named_pipe)
        return ::mkfifo(path.toUtf8().constData(), 0600) == 0;
    if (content == nul_device)
        return ::symlink("/dev/zero", path.toUtf8().constData()) == 0;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// Puts both lexicon files in dir, as place does.
inline bool place_lexicon(const QString &dir, const QByteArray &roots, const QByteArray &affixes)
{
    return place(dir, QStringLiteral("roots.csv"), roots)
        && place(dir, QStringLiteral("affixes_standard.csv"), affixes);
}

} // namespace test_support
