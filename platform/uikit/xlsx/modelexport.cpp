#include "platform/uikit/xlsx/modelexport.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QStringList>

#include <xlsxwriter.h>

#include <algorithm>

namespace orv::xlsx {

namespace {

// Excel's limits: a longer text or a further row makes the file unreadable.
constexpr qsizetype kMaxText = 32767;
constexpr int kMaxRows = LXW_ROW_MAX;
constexpr double kMinWidth = 10;
constexpr double kMaxWidth = 60;

class Sheet {
public:
    explicit Sheet(const QString& fileName)
        : m_fileName(fileName)
    {
        lxw_workbook_options options{};
        // Rows go straight to a temporary file with inline strings, so a
        // grid of 100,000 rows needs no more memory than one row.
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(fileName.toUtf8().constData(), &options);
        if (!m_book)
            throw XlsxError(fileName);
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd.mm.yyyy");
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, "dd.mm.yyyy hh:mm:ss");
    }
    ~Sheet()
    {
        if (m_book)
            workbook_close(m_book);
    }

    void close()
    {
        const lxw_error rc = workbook_close(m_book);
        m_book = nullptr;
        check(rc);
    }

    void width(int col, double chars) { worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), std::clamp(chars, kMinWidth, kMaxWidth), nullptr); }
    void caption(int col, const QString& text) { check(worksheet_write_string(m_sheet, 0, lxw_col_t(col), utf8(text), m_bold)); }

    void cell(lxw_row_t row, int colIndex, const QVariant& value)
    {
        const auto col = lxw_col_t(colIndex);
        if (!value.isValid() || value.isNull())
            return;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            check(worksheet_write_number(m_sheet, row, col, value.toDouble(), nullptr));
            return;
        case QMetaType::Bool:
            check(worksheet_write_boolean(m_sheet, row, col, value.toBool(), nullptr));
            return;
        case QMetaType::QDate:
            check(worksheet_write_datetime(m_sheet, row, col, stamp(value.toDate().startOfDay()), m_date));
            return;
        case QMetaType::QDateTime:
            check(worksheet_write_datetime(m_sheet, row, col, stamp(value.toDateTime()), m_dateTime));
            return;
        default:
            const QString text = value.toString();
            if (!text.isEmpty())
                check(worksheet_write_string(m_sheet, row, col, utf8(text.left(kMaxText)), nullptr));
        }
    }

private:
    lxw_datetime* stamp(const QDateTime& t)
    {
        const QDate d = t.date();
        const QTime tm = t.time();
        m_stamp = {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second() + tm.msec() / 1000.0};
        return &m_stamp;
    }
    const char* utf8(const QString& text)
    {
        m_buffer = text.toUtf8();
        return m_buffer.constData();
    }
    void check(lxw_error rc) const
    {
        if (rc != LXW_NO_ERROR)
            throw XlsxError(m_fileName + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(rc)));
    }

    QString m_fileName;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
    QByteArray m_buffer;
    lxw_datetime m_stamp{};
};

class Writer {
public:
    Writer(const QAbstractItemModel& model, const QList<int>& columns, Sheet& sheet)
        : m_model(model), m_columns(columns), m_sheet(sheet)
    {
    }

    void rows(const QModelIndex& parent)
    {
        for (int r = 0, n = m_model.rowCount(parent); r < n; ++r) {
            if (m_row >= lxw_row_t(kMaxRows))
                throw XlsxError(QStringLiteral("%1 > %2").arg(m_row).arg(kMaxRows));
            for (int c = 0; c < m_columns.size(); ++c)
                m_sheet.cell(m_row, c, m_model.index(r, m_columns[c], parent).data(Qt::DisplayRole));
            ++m_row;
            const QModelIndex first = m_model.index(r, 0, parent);
            if (m_model.hasChildren(first))
                rows(first);
        }
    }

private:
    const QAbstractItemModel& m_model;
    const QList<int>& m_columns;
    Sheet& m_sheet;
    lxw_row_t m_row = 1;
};

}  // namespace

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
    sheet.close();
}

}  // namespace orv::xlsx
