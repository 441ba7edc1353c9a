#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

namespace orv::ui {

enum class ColumnKind { Text, Number, Date, Check, Lookup, Picture };

// A lookup column's keys and the texts shown for them, in the order a
// combo offers them.
using LookupChoices = QList<std::pair<QVariant, QString>>;

// One column of a data grid or of a child-row grid: which field it shows,
// how, and (in a child-row grid) what a cell takes.
struct GridColumn {
    QString field;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    QString format;         // number picture of orv::text::formatFloat
    LookupChoices choices;  // lookup: key and shown text
    // Lookup: further texts of each choice (same order), shown as more
    // columns of the drop-down only; the cell shows the choice's text.
    QList<QStringList> choiceDetails;
    int width = 0;                 // pixels; 0 leaves the grid's default
    Qt::Alignment alignment = {};  // empty: by kind (numbers right, ticks centred)
    bool visible = true;
    int maxLength = 0;              // characters a text cell takes; 0: no limit of its own
    std::optional<double> minimum;  // a number cell refuses values outside
    std::optional<double> maximum;
    QString rangeMessage;      // empty: the grid's own text naming the caption
    bool wholeNumber = false;  // a number cell takes whole numbers only
    int decimals = -1;         // digits a number cell takes after the comma; -1: any
    bool readOnly = false;     // a child-row cell opens no editor
    bool bold = false;         // a child-row column's cells drawn in bold
    // Child-row grid: Delete empties the cell, from its editor or with the
    // cell only focused.
    bool deleteClears = false;

    static GridColumn make(const QString& field, const QString& caption, ColumnKind kind, int width = 0)
    {
        GridColumn column;
        column.field = field;
        column.caption = caption;
        column.kind = kind;
        column.width = width;
        return column;
    }
    static GridColumn text(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ColumnKind::Text, width);
    }
    static GridColumn number(const QString& field, const QString& caption, const QString& format = {}, int width = 0)
    {
        GridColumn column = make(field, caption, ColumnKind::Number, width);
        column.format = format;
        return column;
    }
    static GridColumn date(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ColumnKind::Date, width);
    }
    static GridColumn check(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ColumnKind::Check, width);
    }
    static GridColumn lookup(const QString& field, const QString& caption, LookupChoices choices, int width = 0)
    {
        GridColumn column = make(field, caption, ColumnKind::Lookup, width);
        column.choices = std::move(choices);
        return column;
    }
    static GridColumn lookupOf(const QString& field, const QString& caption, LookupChoices choices, int width = 0)
    {
        return lookup(field, caption, std::move(choices), width);
    }
    static GridColumn picture(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ColumnKind::Picture, width);
    }

    GridColumn withRange(double low, double high, const QString& message = {}) const
    {
        GridColumn column = *this;
        column.minimum = low;
        column.maximum = high;
        column.rangeMessage = message;
        return column;
    }
    GridColumn withWholeNumbers() const
    {
        GridColumn column = *this;
        column.wholeNumber = true;
        return column;
    }
    GridColumn withDecimals(int digits) const
    {
        GridColumn column = *this;
        column.decimals = digits;
        return column;
    }
    GridColumn withMaxLength(int length) const
    {
        GridColumn column = *this;
        column.maxLength = length;
        return column;
    }
    GridColumn withReadOnly() const
    {
        GridColumn column = *this;
        column.readOnly = true;
        return column;
    }
    GridColumn withBold() const
    {
        GridColumn column = *this;
        column.bold = true;
        return column;
    }
    GridColumn withDeleteClearing() const
    {
        GridColumn column = *this;
        column.deleteClears = true;
        return column;
    }
    GridColumn withHidden() const
    {
        GridColumn column = *this;
        column.visible = false;
        return column;
    }
};

}  // namespace orv::ui
