// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/text_source.h"

#include "lexicon/reading/read_sizes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>
#include <system_error>
#include <vector>

namespace lexicon {

namespace {

    // How long a pipe or device may keep the reader waiting for its next bytes: a writer that has not
    // started in that time is not coming, and the program must not hang before it has a window.
    constexpr int stream_wait_seconds = 10;

    // Reads at most n bytes of a pipe or device into out, waiting stream_wait_seconds at most for them;
    // 0 at its end. The file is open without blocking, so that a named pipe with no writer yet neither
    // holds up the open nor reads as ended: poll waits for a writer's bytes, or for a writer that came
    // and went.
    std::size_t read_stream(int fd, char *out, std::size_t n, std::string_view name, bool named_pipe)
    {
        using clock = std::chrono::steady_clock;
        const clock::time_point deadline = clock::now() + std::chrono::seconds(stream_wait_seconds);
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
            pollfd ready {fd, POLLIN, 0};
            const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
            if (polled == 0)
                throw stream_given_up(std::string(name) + ": "
                    + (named_pipe ? "a named pipe, and nothing was written to it in "
                                  : "a device, and nothing could be read from it in ")
                    + std::to_string(stream_wait_seconds) + " seconds");
            if (polled < 0) {
                if (errno != EINTR)
                    fail_read(name, errno);
                continue;
            }
            const ssize_t got = ::read(fd, out, n);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR && errno != EAGAIN)
                fail_read(name, errno);
        }
    }

    // Reads at most n bytes of the file from offset into out; 0 at its end.
    std::size_t read_at(int fd, std::size_t offset, char *out, std::size_t n, std::string_view name)
    {
        for (;;) {
            const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                fail_read(name, errno);
        }
    }

    // Line feeds in the file before offset, read again from its start: only a message needs them.
    std::size_t line_feeds_before(int fd, std::size_t offset)
    {
        std::vector<char> piece(std::size_t {1} << 16);
        std::size_t count = 0;
        for (std::size_t at = 0; at < offset;) {
            const ssize_t got =
                ::pread(fd, piece.data(), std::min(piece.size(), offset - at), static_cast<off_t>(at));
            if (got <= 0)
                break;
            count += static_cast<std::size_t>(std::count(piece.begin(), piece.begin() + got, '\n'));
            at += static_cast<std::size_t>(got);
        }
        return count;
    }

} // namespace

std::function<std::size_t(std::size_t)> line_feeds_counter(std::string_view text)
{
    return [text](std::size_t at) {
        return static_cast<std::size_t>(
            std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
}

text_source memory_source(std::string_view text)
{
    text_source source;
    source.size_hint = text.size();
    source.read_at = [text](std::size_t offset, char *out, std::size_t n) {
        n = offset < text.size() ? std::min(n, text.size() - offset) : 0;
        if (n > 0)
            std::memcpy(out, text.data() + offset, n);
        return n;
    };
    source.line_feeds_before = line_feeds_counter(text);
    return source;
}

[[noreturn]] void fail_read(std::string_view name, int error)
{
    throw_csv_error(name, "cannot read: " + std::generic_category().message(error));
}

[[noreturn]] void fail_changed(std::string_view name)
{
    throw csv_error(std::string(name) + " changed while it was being read");
}

bool same_file_state(const struct stat &a, const struct stat &b)
{
    const auto same_time = [](const timespec &x, const timespec &y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.st_size == b.st_size && same_time(a.st_mtim, b.st_mtim) && same_time(a.st_ctim, b.st_ctim);
}

text_source regular_file_source(int fd, const struct stat &opened, std::string_view name,
    const std::function<void(std::size_t)> &after_each_read)
{
    const auto size = static_cast<std::size_t>(std::max<off_t>(opened.st_size, 0));
    text_source source;
    source.size_hint = size;
    source.read_at = [fd, size, name, &after_each_read](std::size_t offset, char *out, std::size_t n) {
        n = offset < size ? std::min(n, size - offset) : 0;
        if (n == 0)
            return std::size_t {0};
        const std::size_t got = read_at(fd, offset, out, n, name);
        if (got == 0)
            fail_changed(name);
        if (after_each_read)
            after_each_read(offset + got);
        return got;
    };
    source.line_feeds_before = [fd](std::size_t at) {
        return line_feeds_before(fd, at);
    };
    return source;
}

text_source stream_source(int fd, const struct stat &opened, std::string_view name)
{
    text_source source;
    source.read_at = [fd, name, named_pipe = S_ISFIFO(opened.st_mode)](
                         std::size_t offset, char *out, std::size_t n) {
        const std::size_t got =
            read_stream(fd, out, std::min(n, stream_limit + 1 - offset), name, named_pipe);
        if (offset + got > stream_limit)
            throw stream_given_up(std::string(name)
                + ": more than 4 GiB from a pipe or device; a lexicon this large must be a regular file");
        return got;
    };
    return source;
}

} // namespace lexicon
