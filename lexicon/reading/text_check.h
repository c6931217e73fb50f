// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/reading/text_window.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <string_view>
#include <thread>

// The check that a text is well-formed UTF-8 without NUL bytes, a stretch at a time, a little ahead of
// the parse or on a thread of its own.
namespace lexicon {

// Checks the text for invalid UTF-8 and NUL bytes a stretch at a time, a little ahead of the parse,
// so that the parse reads bytes still in the cache. The first fault in the text is the one reported,
// whatever the parse has met before it.
struct encoding_check
{
    const text_window &window;
    std::string_view name;
    bool elsewhere = false; ///< the text is checked on another thread, and this check does nothing
    std::size_t checked = 0; ///< every byte of the text before it is well-formed and not NUL
    static constexpr std::size_t stretch = std::size_t {128} << 10;

    std::size_t line_of(std::size_t at) const { return 1 + window.line_feeds_before(at); }

    // Checks the text up to until, or as far as the window holds it.
    void check_until(std::size_t until);

    void check_window() { check_until(window.base + window.end); }

    void check_held() { check_until(window.base + window.size); }

    // What a check that reads on by itself can drop of the window: all it has checked but the last
    // cache line, so that the next piece lands just past it. Read into the same offset within a page
    // as the file's, the pieces took the kernel's copy a good deal longer (here, 40 ms more for a
    // 100 MB file).
    std::size_t checked_to_drop() const
    {
        const std::size_t done = checked - window.base;
        return done - std::min<std::size_t>(done, 64);
    }

    // Keeps the check a stretch ahead of offset.
    void keep_ahead_of(std::size_t offset)
    {
        if (offset + stretch / 2 > checked)
            check_until(std::max(offset, checked) + stretch);
    }
};

// Checks a text's encoding from its start on a thread of its own, a piece at a time, while the caller
// parses it. The first fault it finds is the first in the text; the parse stops at its next read.
struct encoding_thread
{
    std::atomic<bool> stop {false};
    std::atomic<bool> failed {false}; ///< fault is set
    std::exception_ptr fault;
    /// Every byte of the text before it has been checked; the end of the size_t range once the
    /// check has stopped, for a fault or at the end of the text.
    std::atomic<std::size_t> progress {0};
    std::thread thread;

    void start(const text_source &source, std::string_view name, std::size_t piece);

    // Waits until the text before offset has been checked; throws the fault found, if there is one.
    void wait_for(std::size_t offset) const;

    // For the parse, before each of its reads: throws the fault found, if there is one by now.
    void throw_a_fault_found() const
    {
        if (failed.load(std::memory_order_acquire))
            std::rethrow_exception(fault);
    }

    // Waits for the whole text to be checked, and throws the first fault it holds.
    void finish();

    ~encoding_thread()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }
};

} // namespace lexicon
