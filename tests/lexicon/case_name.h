// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a table of cases after its name field, for INSTANTIATE_TEST_SUITE_P.
struct case_name
{
    template <typename Param> std::string operator()(const testing::TestParamInfo<Param> &test) const
    {
        return test.param.name;
    }
};
