// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/output.h"

#include "search_tool/terminal_width.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace search_tool {

namespace {

    // Writes all of text to fd; false, with errno set, where a write fails.
    bool write_all(int fd, std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t written = ::write(fd, text.data(), text.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    // The exit statuses of a shell that could not run the command: not found, not executable.
    bool pager_did_not_start(int status)
    {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 127 || WEXITSTATUS(status) == 126);
    }

} // namespace

std::optional<terminal_size> output_terminal()
{
    if (!::isatty(STDOUT_FILENO))
        return std::nullopt;
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return terminal_size {80, 24};
    return terminal_size {size.ws_col, size.ws_row};
}

bool use_escapes(color_choice color, bool on_terminal, const char *no_color, const char *term)
{
    if (color != color_choice::automatic)
        return color == color_choice::always;
    const bool has_escapes = term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
    return on_terminal && has_escapes && (no_color == nullptr || *no_color == '\0');
}

std::optional<std::string> pager_command(const char *pager)
{
    if (pager == nullptr)
        return "less";
    const std::string_view command(pager);
    if (command.empty() || command == "cat")
        return std::nullopt;
    return std::string(command);
}

std::size_t screen_rows(std::string_view text, std::size_t columns)
{
    std::size_t rows = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        // The text's only escapes are the SGR ones, ESC [ digits m.
        for (std::size_t at; (at = line.find('\x1b')) != std::string::npos;)
            line.erase(at, line.find('m', at) - at + 1);
        const std::size_t width = terminal_width(line);
        rows += width == 0 ? 1 : (width + columns - 1) / std::max<std::size_t>(columns, 1);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return rows;
}

bool write_output(std::string_view text, const std::optional<std::string> &pager)
{
    if (!pager)
        return write_all(STDOUT_FILENO, text);
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return write_all(STDOUT_FILENO, text);
    ::setenv("LESS", "FRX", 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    const char *shell_arguments[] = {"sh", "-c", pager->c_str(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(
        &child, "/bin/sh", &actions, nullptr, const_cast<char *const *>(shell_arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[0]);
    if (spawned != 0) {
        ::close(pipe_ends[1]);
        return write_all(STDOUT_FILENO, text);
    }

    // A pager quit before it read everything closes the pipe: that is the user's choice, not a fault.
    // An interrupt typed into the pager is the pager's: ended by it, this program would hand the
    // terminal back to the shell while the pager still draws on it.
    struct sigaction ignore
    {
    };

    ignore.sa_handler = SIG_IGN;

    struct sigaction previous_pipe
    {
    };

    struct sigaction previous_interrupt
    {
    };

    struct sigaction previous_quit
    {
    };

    ::sigaction(SIGPIPE, &ignore, &previous_pipe);
    ::sigaction(SIGINT, &ignore, &previous_interrupt);
    ::sigaction(SIGQUIT, &ignore, &previous_quit);
    write_all(pipe_ends[1], text);
    ::close(pipe_ends[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    ::sigaction(SIGPIPE, &previous_pipe, nullptr);
    ::sigaction(SIGINT, &previous_interrupt, nullptr);
    ::sigaction(SIGQUIT, &previous_quit, nullptr);
    if (pager_did_not_start(status))
        return write_all(STDOUT_FILENO, text);
    return true;
}

} // namespace search_tool
