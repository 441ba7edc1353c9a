#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace orv::ui {

enum class ColumnKind { Text, Number, Date, Check, Lookup, Picture };

// One column of a data grid: which field it shows and how.
struct GridColumn {
    QString field;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    QString format;                  // number picture of orv::text::formatFloat
    QHash<QString, QString> lookup;  // key (as text) -> shown text
    int width = 0;                   // pixels; 0 leaves the grid's default
    Qt::Alignment alignment = {};    // empty: by kind (numbers right, ticks centred)
    bool visible = true;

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
    static GridColumn lookupOf(const QString& field, const QString& caption, QHash<QString, QString> map, int width = 0)
    {
        GridColumn column = make(field, caption, ColumnKind::Lookup, width);
        column.lookup = std::move(map);
        return column;
    }
    static GridColumn picture(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ColumnKind::Picture, width);
    }
};

}  // namespace orv::ui
