// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// Owners of PCRE2's objects, for the tests and fuzz targets that match with PCRE2 itself to check the
// search against; the program's own use of PCRE2 stays inside its regex engine.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <memory>
#include <pcre2.h>

namespace test_support {

template <auto FreeFunction> struct pcre2_deleter
{
    void operator()(auto *object) const { FreeFunction(object); }
};

using pcre2_code_ptr = std::unique_ptr<pcre2_code, pcre2_deleter<pcre2_code_free>>;
using pcre2_compile_context_ptr =
    std::unique_ptr<pcre2_compile_context, pcre2_deleter<pcre2_compile_context_free>>;
using pcre2_match_context_ptr = std::unique_ptr<pcre2_match_context, pcre2_deleter<pcre2_match_context_free>>;
using pcre2_match_data_ptr = std::unique_ptr<pcre2_match_data, pcre2_deleter<pcre2_match_data_free>>;
using pcre2_jit_stack_ptr = std::unique_ptr<pcre2_jit_stack, pcre2_deleter<pcre2_jit_stack_free>>;

} // namespace test_support
