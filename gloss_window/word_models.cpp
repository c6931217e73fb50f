// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/word_models.h"

#include "ui/cell_painting.h"

#include <QApplication>
#include <QPainter>
#include <QPoint>
#include <QStyle>

namespace gloss_window {

namespace {

    // Passes the explicit size, since a string_view need not end in a null.
    QString from_utf8(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    const QColor light_error(0xb0, 0x00, 0x20);
    const QColor dark_error(0xff, 0x8a, 0x80);

} // namespace

// Picks the red with the higher contrast against the palette's Base colour. On a tie, light_error
// is chosen.
QColor error_colour(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    return ui::contrast_ratio(light_error, base) >= ui::contrast_ratio(dark_error, base) ? light_error
                                                                                         : dark_error;
}

words_model::words_model(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// A new lexicon changes every gloss, so the cache and rows are dropped and every word is read
// again inside a model reset. update_text stores its argument into state.text, so it is given a
// copy rather than a view of state.text.
void words_model::set_lexicon(const lexicon::words::word_lexicon *lexicon)
{
    beginResetModel();
    state.lexicon = lexicon;
    state.cache.clear();
    state.rows.clear();
    state.previous_rows.clear();
    const std::string text = state.text;
    update_text(state, text);
    state.previous_rows.clear();
    endResetModel();
}

void words_model::set_text(std::string_view text)
{
    // The rows are taken in one step. The views hear of as many rows changed in place as the update
    // both removed and inserted (a word retyped: no row moves, the selection stays), then of the rows
    // removed or inserted beyond those, and see the rows of each step meanwhile.
    told = update_text(state, text);
    // For example, first 1, removed 3 and inserted 1 give common 1: view row 1 changes in place,
    // and rows 2 and 3 are removed.
    const std::size_t common = std::min(told.removed, told.inserted);
    const int first = static_cast<int>(told.first);
    const int changed_end = first + static_cast<int>(common);
    if (told.removed > told.inserted) {
        // Each step is set before the call that makes the views read rows, so rowCount and row_at
        // show the list as it stands at that point. While the removal is announced, the views see
        // the old rows.
        telling = before_update;
        beginRemoveRows({}, changed_end, first + static_cast<int>(told.removed) - 1);
        telling = removed_beyond;
        endRemoveRows();
        telling = updated;
        if (common > 0)
            emit dataChanged(index(first, 0), index(changed_end - 1, columnCount() - 1));
    } else if (told.inserted > told.removed) {
        // The rows changed in place are shown new against the old count, so the insertion of the
        // rest lands on a list the views already agree with.
        telling = changed_in_place;
        if (common > 0)
            emit dataChanged(index(first, 0), index(changed_end - 1, columnCount() - 1));
        beginInsertRows({}, changed_end, first + static_cast<int>(told.inserted) - 1);
        // This is set before endInsertRows, so the views see the full new list once the insertion
        // ends.
        telling = updated;
        endInsertRows();
    } else {
        telling = updated;
        if (common > 0)
            emit dataChanged(index(first, 0), index(changed_end - 1, columnCount() - 1));
    }
    telling = updated;
    // Pruning runs only after the views are told, and it keeps the previous rows' words, so no row
    // the views may read loses its glossed word.
    forget_unused(state);
}

// Chooses between the two lists by step. before_update shows the previous rows. removed_beyond
// shows previous rows in [first, changed_end) and new rows elsewhere. changed_in_place shows new
// rows below changed_end and previous rows from there on.
const text_row &words_model::row_at(int view_row) const
{
    const auto r = static_cast<std::size_t>(view_row);
    const std::size_t changed_end = told.first + std::min(told.removed, told.inserted);
    switch (telling) {
    case before_update:
        return state.previous_rows[r];
    case removed_beyond:
        return r >= told.first && r < changed_end ? state.previous_rows[r] : state.rows[r];
    case changed_in_place:
        return r < changed_end ? state.rows[r] : state.previous_rows[r];
    default:
        return state.rows[r];
    }
}

int words_model::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // While the removal is announced and while rows change in place, the count is still the old
    // one.
    if (telling == before_update || telling == changed_in_place)
        return static_cast<int>(state.previous_rows.size());
    return static_cast<int>(state.rows.size());
}

int words_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant words_model::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const text_row &row = row_at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case 0:
            return from_utf8(written(row));
        case 1:
            // A word with a parse or chain error shows not read as its kind, while foreign text
            // shows its own kind.
            return row.ok() || row.foreign() ? from_utf8(kind_text(row)) : QStringLiteral("not read");
        default:
            return from_utf8(shown_gloss(row));
        }
    case Qt::ForegroundRole:
        // Foreign text keeps the default colour. Only words not read are red, and the palette is
        // read at each call.
        if (!row.ok() && !row.foreign())
            return error_colour(QApplication::palette());
        return {};
    case bold_part_role:
        // Converts the byte offsets into UTF-16 counts by converting the prefix and the bold part.
        // For S1-“adult human”-PRX with bold_begin 6 and length 11, the prefix is 4 units, giving
        // QPoint(4, 11).
        if (index.column() == 2 && row.ok() && row.glossed->bold_length > 0) {
            const std::string &gloss = row.glossed->gloss;
            const auto begin = from_utf8(std::string_view(gloss).substr(0, row.glossed->bold_begin)).size();
            const auto length =
                from_utf8(std::string_view(gloss).substr(row.glossed->bold_begin, row.glossed->bold_length))
                    .size();
            return QPoint(static_cast<int>(begin), static_cast<int>(length));
        }
        return {};
    default:
        return {};
    }
}

QVariant words_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Word");
    case 1:
        return QStringLiteral("Kind");
    default:
        return QStringLiteral("Gloss");
    }
}

slots_model::slots_model(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void slots_model::show_word(const text_row *row, const lexicon::words::word_lexicon *lexicon)
{
    beginResetModel();
    // Foreign text, a word not read or a missing lexicon leaves the table empty. Slots are
    // described into scratch and copied, so scratch keeps its capacity across words. A context
    // note is added as a last line named note.
    shown.clear();
    if (row != nullptr && row->ok() && lexicon != nullptr) {
        lexicon::words::describe_slots(row->glossed->word, *lexicon, scratch);
        shown = scratch;
        if (!row->context_note.empty()) {
            lexicon::words::slot_line note;
            note.slot = "note";
            note.values.assign(row->context_note);
            shown.push_back(std::move(note));
        }
    }
    endResetModel();
}

int slots_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown.size());
}

int slots_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant slots_model::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const lexicon::words::slot_line &line = shown[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return from_utf8(line.slot);
    case 1:
        return from_utf8(line.letters);
    case 2:
        return from_utf8(line.values);
    case 3:
        // The Entry column is empty without an entry, and shows the meaning in parentheses after
        // the form when the entry has one.
        if (!line.has_entry)
            return QString();
        if (line.entry_meaning.empty())
            return from_utf8(line.entry_form);
        return from_utf8(line.entry_form) + QStringLiteral(" (") + from_utf8(line.entry_meaning)
            + QLatin1Char(')');
    default:
        // A slot missing from the lexicon is named as such instead of showing its gloss.
        if (line.missing)
            return QStringLiteral("not in the lexicon");
        return from_utf8(line.entry_gloss);
    }
}

QVariant slots_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Slot");
    case 1:
        return QStringLiteral("Letters");
    case 2:
        return QStringLiteral("Values");
    case 3:
        return QStringLiteral("Entry");
    default:
        return QStringLiteral("Gloss");
    }
}

void bold_part_delegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant part = index.data(bold_part_role);
    // Cells without a bold part are drawn entirely by the base delegate.
    if (!part.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style draws the background, selection and focus with the text cleared, and the text is
    // then drawn over it here.
    opt.text.clear();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    // The text area is inset by the focus-frame margin plus one on each side, and drawing is
    // clipped to it.
    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
            .adjusted(style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1, 0,
                -style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) - 1, 0);
    const QPoint bold = part.toPoint();
    QFont bold_font = opt.font;
    bold_font.setBold(true);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive,
            selected ? QPalette::HighlightedText : QPalette::Text));
    // The text is cut at UTF-16 positions from bold_part_role: the part before the bold, the bold
    // part, and the rest.
    const QString pieces[3] = {
        text.left(bold.x()), text.mid(bold.x(), bold.y()), text.mid(bold.x() + bold.y())};
    // Cut as the style cuts a cell: the piece that does not fit ends in "…", and nothing follows it.
    qreal x = area.left();
    for (int i = 0; i < 3; ++i) {
        const QFont &font = i == 1 ? bold_font : opt.font;
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        const qreal room = area.right() + 1 - x;
        const qreal width = metrics.horizontalAdvance(pieces[i]);
        // A piece that exactly fills the room is also cut when a non-empty piece follows, so the
        // ellipsis shows that more text continues. With room 50 and pieces 20 and 40 wide, the
        // first is drawn whole and the second is elided into the remaining 30.
        const bool cut = width > room || (i < 2 && width == room && !pieces[i + 1].isEmpty());
        const QString shown = cut ? metrics.elidedText(pieces[i], Qt::ElideRight, room) : pieces[i];
        painter->drawText(QRectF(x, area.top(), room, area.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        if (cut)
            break;
        x += width;
    }
    painter->restore();
}

} // namespace gloss_window
