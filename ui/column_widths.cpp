// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/column_widths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ui {

namespace {

    // Scales the widths of the chosen columns so that they add up to `total`, none below `floor`: those
    // that would fall below it are held there and the others scale again, until none does.
    void scale_to(
        std::vector<double> &widths, const std::vector<std::size_t> &chosen, double total, double floor)
    {
        std::vector<bool> at_floor(widths.size(), false);
        const std::vector<double> wanted = widths;
        for (;;) {
            double floored = 0;
            double free_want = 0;
            for (const std::size_t i : chosen) {
                if (at_floor[i])
                    floored += floor;
                else
                    free_want += wanted[i];
            }
            const double factor = free_want > 0 ? (total - floored) / free_want : 0;
            bool changed = false;
            for (const std::size_t i : chosen) {
                if (!at_floor[i] && wanted[i] * factor < floor) {
                    at_floor[i] = true;
                    changed = true;
                }
            }
            if (changed)
                continue;
            for (const std::size_t i : chosen)
                widths[i] = at_floor[i] ? floor : wanted[i] * factor;
            return;
        }
    }

    // The need rule for the columns the user has not dragged, over `total` pixels.
    void share_by_need(std::span<const column_demand> columns, const std::vector<std::size_t> &chosen,
        double total, double floor, std::vector<double> &widths)
    {
        std::vector<std::size_t> filled;
        std::vector<std::size_t> forms;
        std::vector<std::size_t> others;
        double needs = 0;
        double form_needs = 0;
        for (const std::size_t i : chosen) {
            if (columns[i].need <= 0) {
                widths[i] = floor;
                continue;
            }
            widths[i] = std::max<double>(columns[i].need, floor);
            filled.push_back(i);
            needs += widths[i];
            if (columns[i].keep_whole) {
                forms.push_back(i);
                form_needs += widths[i];
            } else {
                others.push_back(i);
            }
        }
        const double empties = floor * static_cast<double>(chosen.size() - filled.size());
        if (filled.empty()) {
            for (const std::size_t i : chosen)
                widths[i] = total / static_cast<double>(chosen.size());
            return;
        }
        // Shares go by need, weighted by how much of the result has text in the column.
        const auto weight = [&](std::size_t i) {
            return widths[i] * std::clamp(columns[i].filled, 0.0, 1.0);
        };
        if (needs + empties <= total) {
            double weights = 0;
            for (const std::size_t i : filled)
                weights += weight(i);
            const double leftover = total - needs - empties;
            for (const std::size_t i : filled)
                widths[i] += weights > 0 ? leftover * weight(i) / weights : 0;
            return;
        }
        const auto shrink = [&](const std::vector<std::size_t> &shrinking, double room) {
            for (const std::size_t i : shrinking)
                widths[i] = weight(i);
            scale_to(widths, shrinking, room, floor);
        };
        const double others_at_floor = floor * static_cast<double>(others.size());
        if (!forms.empty() && !others.empty() && form_needs + others_at_floor + empties <= total) {
            shrink(others, total - form_needs - empties);
            return;
        }
        shrink(filled, total - empties);
    }

} // namespace

std::vector<int> share_width(std::span<const column_demand> columns, int available, int floor)
{
    const std::size_t count = columns.size();
    if (count == 0)
        return {};
    const double total = std::max(available, 0);
    std::vector<double> widths(count, total / static_cast<double>(count));

    const double min_width = std::max(floor, 1);
    if (static_cast<double>(count) * min_width <= total) {
        std::vector<std::size_t> held;
        std::vector<std::size_t> free;
        double held_sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (columns[i].held >= 0) {
                held.push_back(i);
                widths[i] = std::max(columns[i].held, 1);
                held_sum += widths[i];
            } else {
                free.push_back(i);
            }
        }
        const double room_for_held = total - min_width * static_cast<double>(free.size());
        if (free.empty() || held_sum > room_for_held) {
            // Cut back (or, with every column held, stretched) in proportion to what was dragged.
            const double target = free.empty() ? total : room_for_held;
            for (const std::size_t i : held)
                widths[i] *= target / held_sum;
            held_sum = target;
        }
        if (!free.empty())
            share_by_need(columns, free, total - held_sum, min_width, widths);
    }

    // Rounding the running sum, not each width, makes the integer widths add up to `available` exactly.
    std::vector<int> rounded(count);
    double running = 0;
    long placed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        running += widths[i];
        const long edge = std::lround(running);
        rounded[i] = static_cast<int>(edge - placed);
        placed = edge;
    }
    rounded.back() += static_cast<int>(std::lround(total) - placed);
    return rounded;
}

} // namespace ui
