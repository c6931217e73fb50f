// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/column_widths.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/search/search.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace ui {

namespace {

    // Gives the chosen columns widths that add up to `room`, each the smaller of its want and one common
    // cap, none below `floor` (max-min fair sharing, as water fills vessels of different heights).
    void fill_fairly(const std::vector<double> &wants, const std::vector<std::size_t> &chosen, double room,
        double floor, std::vector<double> &widths)
    {
        std::vector<std::size_t> order = chosen;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return wants[a] < wants[b];
        });
        double left = room;
        std::size_t unfilled = order.size();
        for (auto at = order.begin(); at != order.end(); ++at) {
            const double cap = left / static_cast<double>(unfilled);
            if (wants[*at] > cap) {
                // This one and all after it are held at the cap: whole pixels, the odd ones from the left,
                // so that no capped column is a pixel narrower than one to its right.
                std::vector<std::size_t> capped(at, order.end());
                std::sort(capped.begin(), capped.end());
                const double whole = std::floor(cap);
                auto odd = static_cast<long>(std::lround(left - whole * static_cast<double>(unfilled)));
                for (const std::size_t i : capped)
                    widths[i] = std::max(whole + (odd-- > 0 ? 1 : 0), floor);
                return;
            }
            widths[*at] = std::max(wants[*at], floor);
            left -= widths[*at];
            --unfilled;
        }
    }

    // The need rule for the columns the user has not dragged, over `total` pixels.
    void share_by_need(std::span<const column_demand> columns, const std::vector<std::size_t> &chosen,
        double total, double floor, std::vector<double> &widths)
    {
        std::vector<double> wants(columns.size(), 0);
        std::vector<std::size_t> filled;
        std::vector<std::size_t> kept;
        std::vector<std::size_t> others;
        double needs = 0;
        double kept_needs = 0;
        for (const std::size_t i : chosen) {
            if (columns[i].need <= 0) {
                widths[i] = floor;
                continue;
            }
            wants[i] = std::max<double>(columns[i].need, floor);
            filled.push_back(i);
            needs += wants[i];
            if (columns[i].keep_whole) {
                kept.push_back(i);
                kept_needs += wants[i];
            } else {
                others.push_back(i);
            }
        }
        if (filled.empty()) {
            for (const std::size_t i : chosen)
                widths[i] = total / static_cast<double>(chosen.size());
            return;
        }
        const double room = total - floor * static_cast<double>(chosen.size() - filled.size());
        if (needs <= room) {
            for (const std::size_t i : filled)
                widths[i] = wants[i] + (room - needs) * wants[i] / needs;
            return;
        }
        if (!kept.empty() && !others.empty()
            && kept_needs + floor * static_cast<double>(others.size()) <= room) {
            for (const std::size_t i : kept)
                widths[i] = wants[i];
            fill_fairly(wants, others, room - kept_needs, floor, widths);
            return;
        }
        fill_fairly(wants, filled, room, floor, widths);
    }

    // Too many columns for the floor: the forms, which name the entry, kept whole while they take at most
    // half the width and leave every other column a pixel; the others under one common cap, an empty one
    // wanting the floor. Without forms to keep, `widths` stays the equal share.
    void share_below_the_floor(
        std::span<const column_demand> columns, double total, double floor, std::vector<double> &widths)
    {
        std::vector<double> wants(columns.size(), floor);
        std::vector<std::size_t> others;
        double forms = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].form && columns[i].need > 0) {
                wants[i] = columns[i].need;
                forms += wants[i];
            } else {
                if (columns[i].need > 0)
                    wants[i] = columns[i].need;
                others.push_back(i);
            }
        }
        if (forms == 0 || forms > total / 2 || forms + static_cast<double>(others.size()) > total)
            return;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].form && columns[i].need > 0)
                widths[i] = wants[i];
        }
        fill_fairly(wants, others, total - forms, 1, widths);
    }

    // Rounding the running sum, not each width, makes the integer widths add up to `total` exactly.
    std::vector<int> round_widths(const std::vector<double> &widths, double total)
    {
        std::vector<int> rounded(widths.size());
        double running = 0;
        long placed = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            running += widths[i];
            const long edge = std::lround(running);
            rounded[i] = static_cast<int>(edge - placed);
            placed = edge;
        }
        rounded.back() += static_cast<int>(std::lround(total) - placed);
        return rounded;
    }

    std::string_view first_line(std::string_view text)
    {
        return text.substr(0, text.find('\n'));
    }

    // How much of a text is laid out when it is measured exactly, in code points: more than a column
    // can show.
    constexpr std::size_t measured_prefix = 300;

    // The most texts of one column laid out exactly. Each costs a few microseconds; estimates that are far
    // too high (emoji joined into one, say) could otherwise send every text to the layout.
    constexpr std::size_t most_laid_out = 48;

    // An estimate from the characters' own advances is off from the laid-out width by kerning and by
    // shaping; for the lexicon's scripts by far less than this share and these pixels.
    constexpr double estimate_slack = 0.1;
    constexpr double estimate_slack_px = 2;

    float advance_of(text_widths &widths, char32_t c)
    {
        const bool common = c < text_widths::common_limit;
        if (common && widths.common[c] >= 0)
            return widths.common[c];
        if (!common) {
            const auto known = widths.advances.find(c);
            if (known != widths.advances.end())
                return known->second;
        }
        // A combining mark alone would be drawn on a dotted circle; in a text it adds nothing.
        const QChar::Category category = QChar::category(c);
        const bool adds_nothing = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
            || category == QChar::Other_Format;
        const float advance = adds_nothing
            ? 0.0F
            : static_cast<float>(widths.metrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
        if (common)
            widths.common[c] = advance;
        else
            widths.advances.emplace(c, advance);
        return advance;
    }

    // The sum of the characters' advances, up to `enough`, and how many bytes that took.
    struct estimate
    {
        double width = 0;
        std::size_t bytes = 0;
    };

    estimate estimate_width(text_widths &widths, std::string_view text, double enough)
    {
        estimate found;
        std::size_t points = 0;
        while (found.bytes < text.size() && found.width <= enough && points < measured_prefix) {
            const unsigned char lead = static_cast<unsigned char>(text[found.bytes]);
            char32_t c = lead;
            std::size_t length = 1;
            if (lead >= 0x80) {
                const lexicon::code_point decoded = lexicon::decode_utf8(text.data() + found.bytes);
                c = decoded.value;
                length = decoded.length;
            }
            found.width += advance_of(widths, c);
            found.bytes += length;
            ++points;
        }
        return found;
    }

} // namespace

std::vector<int> share_width(std::span<const column_demand> columns, int available, int floor)
{
    const std::size_t count = columns.size();
    if (count == 0)
        return {};
    const double total = std::max(available, 0);
    std::vector<double> widths(count, total / static_cast<double>(count));
    if (static_cast<double>(count) > total) {
        std::vector<int> pixels(count, 0);
        std::fill_n(pixels.begin(), static_cast<std::size_t>(total), 1);
        return pixels;
    }

    const double min_width = std::max(floor, 1);
    if (static_cast<double>(count) * min_width > total) {
        share_below_the_floor(columns, total, min_width, widths);
    } else {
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
    return round_widths(widths, total);
}

column_demand column_need(std::string_view name, int widest, int heading, int average_char)
{
    if (widest <= 0)
        return {};
    const int short_text = short_text_chars * average_char;
    const bool form = lexicon::is_form_column(name);
    if (form || widest <= short_text)
        return {std::max(widest, std::min(heading, short_text)), true, -1, form};
    return {std::min(std::max(widest, heading), reading_width_chars * average_char), false, -1};
}

text_widths::text_widths(const QFontMetricsF &font_metrics)
    : metrics(font_metrics)
    , common(common_limit, -1.0F)
{
}

int widest_text(text_widths &widths, std::span<const std::string_view> texts, int enough)
{
    struct candidate
    {
        double estimated;
        std::string_view text;
    };

    // Kerning and shaping move a text's laid-out width from its estimate by less than the slack either
    // way: an estimate of `surely_enough` is at least `enough` wide when laid out, and one more than
    // `estimate_enough` below the widest laid out so far cannot be wider than it.
    const double estimate_enough = enough * (1 + estimate_slack) + estimate_slack_px;
    const double surely_enough = (enough + estimate_slack_px) * (1 + estimate_slack);
    const auto may_be_wider = [](double estimated, double than) {
        return estimated * (1 + estimate_slack) + estimate_slack_px > than;
    };
    std::vector<candidate> candidates;
    candidates.reserve(texts.size());
    double highest = 0;
    for (const std::string_view text : texts) {
        if (text.empty())
            continue;
        const estimate guess = estimate_width(widths, text, surely_enough);
        // A gloss as wide as a column may ask for settles the column: the rest need not be read.
        if (guess.width >= surely_enough)
            return enough;
        candidates.push_back({guess.width, text});
        highest = std::max(highest, guess.width);
    }
    // Only the texts that may be wider than the highest estimate's text is at least are sorted and laid
    // out; over a thousand forms of much the same length, sorting them all cost as much as the layouts.
    const double laid_out_at_least = highest / (1 + estimate_slack) - estimate_slack_px;
    const auto past_reach = std::partition(candidates.begin(), candidates.end(), [&](const candidate &next) {
        return may_be_wider(next.estimated, laid_out_at_least);
    });
    std::sort(candidates.begin(), past_reach, [](const candidate &a, const candidate &b) {
        return a.estimated > b.estimated;
    });
    double widest = 0;
    std::size_t laid_out = 0;
    for (auto next = candidates.begin(); next != past_reach; ++next) {
        if (widest >= enough || laid_out == most_laid_out || !may_be_wider(next->estimated, widest))
            break;
        const std::size_t bytes = estimate_width(widths, next->text, estimate_enough).bytes;
        const QString shown = QString::fromUtf8(next->text.data(), static_cast<qsizetype>(bytes));
        widest = std::max(widest, widths.metrics.horizontalAdvance(shown));
        ++laid_out;
    }
    return static_cast<int>(std::ceil(widest));
}

row_range rows_to_measure(std::size_t top, std::size_t shown, std::size_t rows)
{
    const std::size_t first = std::min(top, rows);
    return {first - std::min(first, margin_rows), std::min(rows, first + shown + margin_rows)};
}

std::vector<column_demand> measure_columns(const lexicon::table_view &result, row_range measured,
    text_widths &widths, int padding, int average_char, std::span<const int> heading_widths, bool forms_only)
{
    const std::size_t end = std::min(measured.end, result.rows.size());
    const std::size_t first = std::min(measured.first, end);
    std::vector<column_demand> demands(result.columns.size());
    std::vector<std::string_view> lines(end - first);
    for (std::size_t column = 0; column < demands.size(); ++column) {
        const bool form = lexicon::is_form_column(result.columns[column]);
        if (forms_only && !form)
            continue;
        for (std::size_t row = first; row < end; ++row)
            lines[row - first] = first_line(lexicon::cell_text(result, row, column));
        // A form is measured to its end; any other text only as far as a column of it can ask for.
        const int enough = form ? std::numeric_limits<int>::max() / 2 : reading_width_chars * average_char;
        const int widest = widest_text(widths, lines, enough);
        const int heading = column < heading_widths.size() ? heading_widths[column] : 0;
        demands[column] =
            column_need(result.columns[column], widest > 0 ? widest + padding : 0, heading, average_char);
    }
    return demands;
}

bool must_share_again(
    std::span<const column_demand> given, std::span<const int> widths, std::span<const column_demand> now)
{
    if (given.size() != now.size() || widths.size() != now.size())
        return true;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if ((given[i].need > 0) != (now[i].need > 0))
            return true;
        if (now[i].need > widths[i] && now[i].need > given[i].need)
            return true;
    }
    return false;
}

} // namespace ui
