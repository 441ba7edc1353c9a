/*
 * Turns a Qt item model into an .xlsx sheet through libxlsxwriter. exportModel opens a Sheet on a
 * staged file, sets the widths, writes the captions in row 0 and has Writer walk the model,
 * handing each value to Sheet::cell, which picks the cell type and gets number formats from
 * excelNumberFormat. Rows must be written in rising order, since constant-memory mode lets go of a
 * row once the next one starts. Errors leave as XlsxError, and the user's file is replaced only by
 * the final close().
 */
#include "platform/uikit/xlsx/modelexport.h"

#include <algorithm>
#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include "platform/db/decimal.h"
#include "platform/text/stagedfile.h"

namespace orv::xlsx {

namespace {

// Excel's limits: a longer text or a further row makes the file unreadable.
constexpr qsizetype kMaxText = 32767;
constexpr int kMaxRows = LXW_ROW_MAX;
constexpr double kMinWidth = 10;
constexpr double kMaxWidth = 60;
// Excel's day numbers start at 1900; earlier dates stay text.
constexpr int kFirstYear = 1900;

// A Decimal goes through its own conversion, other types through QVariant's. The result is a
// double, which holds about 15 to 17 significant digits.
double numberOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<db::Decimal>())
        return value.value<db::Decimal>().toDouble();
    return value.toDouble();
}

// The integer part of a picture section: forced digits with an optional
// grouping, rebuilt in the spreadsheet's own form ("#,##0", "0,000").
QString integerPart(int forced, bool grouping)
{
    QString part(forced, u'0');
    if (part.isEmpty())
        part = QStringLiteral("#");
    // Grouping needs a digit before the comma, so the part is padded to four places first: one
    // forced digit goes from "0" to "###0" to "#,##0". A single comma is enough, as the sheet
    // repeats the grouping for larger numbers.
    if (grouping) {
        while (part.size() < 4)
            part.prepend(u'#');
        part.insert(part.size() - 3, u',');
    }
    return part;
}

QString sectionFormat(QStringView section)
{
    QString before;  // literal text before the digits
    QString after;   // decimals and the literal text after them
    QString literal;
    int forced = 0;
    bool grouping = false;
    bool digitsSeen = false;
    bool inFraction = false;
    // Every literal goes in quotes: unquoted, the sheet takes '%' as "times
    // 100" and letters as date parts.
    auto flush = [&] {
        if (!literal.isEmpty())
            (digitsSeen ? after : before) += u'"' + literal + u'"';
        literal.clear();
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            // Double quotes inside the literal are dropped because flush wraps it in double quotes
            // itself. A quote that is never closed runs to the end of the section.
            literal += section.mid(i + 1, stop - i - 1).toString().remove(u'"');
            i = stop;
            continue;
        }
        const bool digit = c == u'0' || c == u'#';
        const bool point = c == u'.' && !inFraction;
        const bool comma = c == u',' && !inFraction;
        if (!digit && !point && !comma) {
            literal += c;
            continue;
        }
        // Must come before digitsSeen is set, so that text ahead of the first digit lands in front
        // of the number.
        flush();
        digitsSeen = true;
        if (point) {
            inFraction = true;
            after += u'.';
        } else if (comma) {
            grouping = true;
        } else if (inFraction) {
            after += c;
        } else if (c == u'0') {
            ++forced;
        }
    }
    flush();
    return before + integerPart(forced, grouping) + after;
}

// Owns the workbook and the staged file it is written to. The format pointers belong to the
// workbook and are dead once it is closed.
class Sheet {
public:
    explicit Sheet(const QString& fileName) : m_fileName(fileName), m_staged(fileName)
    {
        // The library writes the whole zip at close under its own file name;
        // that name is a staged one, so the user's previous file survives a
        // failure.
        if (!m_staged.open())
            throw XlsxError(fileName + QStringLiteral(": ") + m_staged.errorString());
        lxw_workbook_options options{};
        // Rows go straight to a temporary file with inline strings, so a
        // grid of 100,000 rows needs no more memory than one row.
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(m_staged.stagingName().toUtf8().constData(), &options);
        if (!m_book)
            throw XlsxError(fileName);
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = numberFormat(QStringLiteral("dd.mm.yyyy"));
        m_dateTime = numberFormat(QStringLiteral("dd.mm.yyyy hh:mm:ss"));
        m_time = numberFormat(QStringLiteral("hh:mm:ss"));
    }
    ~Sheet()
    {
        // Reached with a workbook only when close() did not run, as after an exception. It frees
        // the library's memory and commits nothing.
        if (m_book)
            workbook_close(m_book);
    }

    void close()
    {
        const lxw_error rc = workbook_close(m_book);
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // check can throw; otherwise the destructor would close it a second time. The commit waits
        // until the zip has been written in full.
        m_book = nullptr;
        check(rc);
        if (!m_staged.commit())
            throw XlsxError(m_fileName + QStringLiteral(": ") + m_staged.errorString());
    }

    void width(int col, double chars)
    {
        worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), std::clamp(chars, kMinWidth, kMaxWidth), nullptr);
    }
    void caption(int col, const QString& text)
    {
        check(worksheet_write_string(m_sheet, 0, lxw_col_t(col), utf8(text), m_bold));
    }

    void cell(lxw_row_t row, int colIndex, const QVariant& value, const QString& picture)
    {
        const auto col = lxw_col_t(colIndex);
        // Nothing is written for a missing value, so the cell stays blank instead of showing a
        // zero.
        if (!value.isValid() || value.isNull())
            return;
        if (db::isNumber(value)) {
            lxw_format* format = picture.isEmpty() ? nullptr : numberFormat(excelNumberFormat(picture));
            check(worksheet_write_number(m_sheet, row, col, numberOf(value), format));
            return;
        }
        switch (value.typeId()) {
            case QMetaType::Bool:
                check(worksheet_write_boolean(m_sheet, row, col, value.toBool(), nullptr));
                return;
            case QMetaType::QDate:
                // An earlier date leaves the switch and is written as text below. An invalid date
                // has year 0 and goes the same way, but its text is empty, so no cell is written.
                if (value.toDate().year() >= kFirstYear) {
                    check(worksheet_write_datetime(m_sheet, row, col, stamp(value.toDate().startOfDay()), m_date));
                    return;
                }
                break;
            case QMetaType::QDateTime:
                if (value.toDateTime().date().year() >= kFirstYear) {
                    check(worksheet_write_datetime(m_sheet, row, col, stamp(value.toDateTime()), m_dateTime));
                    return;
                }
                break;
            case QMetaType::QTime:
                // A time is stored as a fraction of a day: 06:00 is 21,600,000 ms, which gives
                // 0.25.
                check(worksheet_write_number(m_sheet, row, col, value.toTime().msecsSinceStartOfDay() / 86400000.0,
                                             m_time));
                return;
            default:
                break;
        }
        const QString text = value.toString();
        if (!text.isEmpty())
            check(worksheet_write_string(m_sheet, row, col, utf8(text.left(kMaxText)), nullptr));
    }

private:
    lxw_format* numberFormat(const QString& excel)
    {
        // One format is made per distinct format text and then shared, so the workbook does not
        // gain a new one for each number cell.
        if (lxw_format* known = m_formats.value(excel))
            return known;
        lxw_format* format = workbook_add_format(m_book);
        format_set_num_format(format, excel.toUtf8().constData());
        m_formats.insert(excel, format);
        return format;
    }
    lxw_datetime* stamp(const QDateTime& t)
    {
        const QDate d = t.date();
        const QTime tm = t.time();
        // Milliseconds go into the fractional seconds: 5 s and 250 ms become 5.25. The returned
        // pointer is to a member that the next call overwrites, so it serves one library call.
        m_stamp = {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second() + tm.msec() / 1000.0};
        return &m_stamp;
    }
    const char* utf8(const QString& text)
    {
        // The member keeps the bytes alive while the library reads them; a second call invalidates
        // the pointer from the first.
        m_buffer = text.toUtf8();
        return m_buffer.constData();
    }
    void check(lxw_error rc) const
    {
        if (rc != LXW_NO_ERROR)
            throw XlsxError(m_fileName + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(rc)));
    }

    QString m_fileName;
    orv::text::StagedFile m_staged;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
    lxw_format* m_time = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QByteArray m_buffer;
    lxw_datetime m_stamp{};
};

class Writer {
public:
    Writer(const QAbstractItemModel& model, const QList<int>& columns, Sheet& sheet)
        : m_model(model), m_columns(columns), m_sheet(sheet)
    {}

    // Writes a row, then its children, before the next sibling. m_row counts on through the
    // recursion, so each row of the tree gets a sheet row of its own.
    void rows(const QModelIndex& parent)
    {
        for (int r = 0, n = m_model.rowCount(parent); r < n; ++r) {
            // Row indexes start at 0, so kMaxRows itself is already one too far. Throwing here
            // abandons the export before anything is committed.
            if (m_row >= lxw_row_t(kMaxRows))
                throw XlsxError(QStringLiteral("%1 > %2").arg(m_row).arg(kMaxRows));
            for (int c = 0; c < m_columns.size(); ++c) {
                // The sheet column is the place in the list, not the model's column: with columns
                // {4, 1}, model column 4 goes to sheet column 0.
                const QModelIndex index = m_model.index(r, m_columns[c], parent);
                QVariant value = index.data(CellValueRole);
                if (!value.isValid())
                    value = index.data(Qt::DisplayRole);
                m_sheet.cell(m_row, c, value, index.data(NumberPictureRole).toString());
            }
            ++m_row;
            // Children hang under column 0 by Qt's convention for trees, whichever columns are
            // exported.
            const QModelIndex first = m_model.index(r, 0, parent);
            if (m_model.hasChildren(first))
                rows(first);
        }
    }

private:
    const QAbstractItemModel& m_model;
    const QList<int>& m_columns;
    Sheet& m_sheet;
    // Row 0 holds the captions.
    lxw_row_t m_row = 1;
};

}  // namespace

QString excelNumberFormat(QStringView picture)
{
    if (picture.isEmpty())
        return QStringLiteral("General");
    QStringList sections;
    for (QStringView section : picture.split(u';'))
        sections << sectionFormat(section);
    // Each section is converted by itself, so 0.00;-0.00 becomes 0.00;"-"0.00.
    return sections.join(u';');
}

void exportModel(const QAbstractItemModel& model, const QList<int>& columns, const QString& fileName)
{
    Sheet sheet(fileName);
    QStringList captions;
    for (int column : columns)
        captions << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Column widths must precede the first row in constant-memory mode.
    for (int c = 0; c < captions.size(); ++c)
        sheet.width(c, double(captions[c].size()) + 2);
    for (int c = 0; c < captions.size(); ++c)
        sheet.caption(c, captions[c]);
    Writer(model, columns, sheet).rows(QModelIndex());
    // Without this call the destructor would still close the workbook, but the staged file would
    // not replace the target.
    sheet.close();
}

}  // namespace orv::xlsx
