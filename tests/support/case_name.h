// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace test_support {

// Names each case of a table of cases after its name field, for INSTANTIATE_TEST_SUITE_P.
struct case_name
{
    template <typename Param> std::string operator()(const testing::TestParamInfo<Param> &test) const
    {
        return test.param.name;
    }
};

// A case prints as its name in failure reports, rather than as its bytes.
template <typename TestCase>

requires requires(const TestCase &c)
{
    c.name;
}

void PrintTo(const TestCase &c, std::ostream *out)
{
    *out << c.name;
}

} // namespace test_support

// GoogleTest finds a printer by argument-dependent lookup, in the namespace that declares the case: the
// tests declare theirs in an unnamed namespace.
namespace {
using test_support::PrintTo;
} // namespace
