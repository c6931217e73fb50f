// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace test_support {

/// A new folder of the test's own under the temporary folder, made by mkdtemp so that tests run at once
/// never share one, and removed with everything in it when the test is done with it.
struct scratch_folder
{
    std::filesystem::path path;

    scratch_folder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ithkuil-lookup-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path = pattern;
    }

    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    scratch_folder(const scratch_folder &) = delete;
    scratch_folder &operator=(const scratch_folder &) = delete;

    /// The folder name (a relative path) inside this one, made with its parents if need be.
    std::filesystem::path folder(const std::string &name) const
    {
        std::filesystem::create_directories(path / name);
        return path / name;
    }

    /// The file name (a relative path) inside this one, written with content, its folders made.
    std::filesystem::path file(const std::string &name, const std::string &content) const
    {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << content;
        return path / name;
    }
};

} // namespace test_support
