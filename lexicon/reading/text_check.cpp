// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/text_check.h"

#include "lexicon/base/unicode_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace lexicon {

namespace {

    // Bytes of text before a UTF-8 sequence that its end may have cut short, the rest of which is still
    // to be read.
    std::size_t before_a_cut_sequence(std::string_view text)
    {
        // A UTF-8 sequence is at most four bytes, so only the last three can belong to one still
        // short of bytes. For a text ending E2 82, back 1 is a continuation byte and back 2 finds
        // the lead E2, whose length 3 exceeds 2, so the result is n - 2.
        const std::size_t n = text.size();
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, n); ++back) {
            const char byte = text[n - back];
            if (!is_utf8_continuation(byte))
                return static_cast<unsigned char>(byte) >= 0xC0 && utf8_sequence_length(byte) > back
                    ? n - back
                    : n;
        }
        // Three trailing continuation bytes, or a text of nothing else, are left whole for
        // find_invalid_utf8 to judge.
        return n;
    }

} // namespace

void encoding_check::check_until(std::size_t until)
{
    if (elsewhere)
        return;
    const std::string_view text(window.data, window.size);
    // Unless the text has ended, a sequence cut short by the window's end is held back until the
    // next piece completes it.
    until = std::min(until - window.base, window.at_end ? text.size() : before_a_cut_sequence(text));
    std::size_t from = checked - window.base;
    if (from >= until)
        return;
    // The NUL bounds the UTF-8 search, so an invalid sequence before the first NUL is the fault
    // reported, and the fault named is the earliest in the range.
    const auto *nul = static_cast<const char *>(std::memchr(text.data() + from, '\0', until - from));
    const std::size_t nul_at = nul ? static_cast<std::size_t>(nul - text.data()) : until;
    const std::size_t invalid_at = find_invalid_utf8(text, from, nul_at);
    checked = window.base + from;
    if (invalid_at != std::string_view::npos) {
        const std::size_t at = window.base + invalid_at;
        // A UTF-16 byte-order mark only explains a fault at the text's first byte; messages count
        // bytes from 1.
        const bool utf16_mark = at == 0 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"));
        throw_csv_error(name, line_of(at),
            "invalid UTF-8 at byte " + std::to_string(at + 1)
                + (utf16_mark ? " (the file starts with a UTF-16 byte-order mark; it must be UTF-8)" : ""));
    }
    // Cutting the text at a NUL would silently drop the rest; a NUL mostly means UTF-16.
    if (nul) {
        const std::size_t at = window.base + nul_at;
        throw_csv_error(name, line_of(at),
            "NUL byte at byte " + std::to_string(at + 1) + " (is the file UTF-16? it must be UTF-8)");
    }
}

void encoding_thread::start(const text_source &source, std::string_view name, std::size_t piece)
{
    // source and the bytes name views are held by reference, so they must outlive the thread.
    thread = std::thread([this, &source, name, piece] {
        try {
            text_window window = piecewise_window(source, piece);
            window.whole_lines = false;
            encoding_check encoding {window, name};
            // Each pass drops what is checked but its last 64 bytes and reads one more piece;
            // stop, set by the destructor, ends the loop between pieces.
            while (!stop.load(std::memory_order_relaxed) && window.advance(encoding.checked_to_drop())) {
                encoding.check_held();
                progress.store(encoding.checked, std::memory_order_release);
                progress.notify_all();
            }
        } catch (...) {
            // fault is written before the release store of failed, so an acquire load that sees
            // failed also sees fault.
            fault = std::current_exception();
            failed.store(true, std::memory_order_release);
        }
        // Progress reaches the maximum on a fault as well as at the end, so no waiter blocks for
        // ever.
        progress.store(std::numeric_limits<std::size_t>::max(), std::memory_order_release);
        progress.notify_all();
    });
}

void encoding_thread::wait_for(std::size_t offset) const
{
    for (;;) {
        const std::size_t reached = progress.load(std::memory_order_acquire);
        // Checked after the load, so a maximum progress that follows a fault throws here rather
        // than reading as a finished check.
        throw_a_fault_found();
        if (reached >= offset)
            return;
        // Sleeps until progress differs from reached, then loads it again.
        progress.wait(reached, std::memory_order_acquire);
    }
}

void encoding_thread::finish()
{
    // Joining first means fault is no longer written when it is read.
    thread.join();
    if (fault)
        std::rethrow_exception(fault);
}

} // namespace lexicon
