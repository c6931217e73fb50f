// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Names each case of a table of cases after its name field, for INSTANTIATE_TEST_SUITE_P.
struct case_name
{
    template <typename Param> std::string operator()(const testing::TestParamInfo<Param> &test) const
    {
        return test.param.name;
    }
};

namespace test_cases {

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

} // namespace test_cases

// GoogleTest finds a printer by argument-dependent lookup, in the namespace that declares the case: the
// tests declare theirs at the top, in an unnamed namespace, or in an unnamed namespace in lexicon.
using test_cases::PrintTo;

namespace {
using test_cases::PrintTo;
} // namespace

namespace lexicon {
namespace {
    using test_cases::PrintTo;
} // namespace
} // namespace lexicon
