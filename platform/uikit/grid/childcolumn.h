/*
 * Describes an editable column of a child-row grid as plain data: its field, caption, kind and the
 * settings of that kind. The text, number and lookup functions all start from make and add what
 * their kind needs. None of them takes a character limit, so maxLength stays 0 until the caller
 * sets it on the result.
 */
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace orv::ui {

enum class ChildCellKind { Text, Number, Lookup };

// One editable column of a child-row grid.
struct ChildColumn {
    QString field;
    QString caption;
    ChildCellKind kind = ChildCellKind::Text;
    QString format;                              // number picture for showing
    QList<std::pair<QVariant, QString>> choices;  // lookup: key and shown text
    int width = 0;
    int maxLength = 0;  // characters a text cell takes; 0: no limit of its own

    static ChildColumn make(const QString& field, const QString& caption, ChildCellKind kind, int width = 0)
    {
        ChildColumn column;
        column.field = field;
        column.caption = caption;
        column.kind = kind;
        column.width = width;
        return column;
    }
    static ChildColumn text(const QString& field, const QString& caption, int width = 0)
    {
        return make(field, caption, ChildCellKind::Text, width);
    }
    static ChildColumn number(const QString& field, const QString& caption, const QString& format = {}, int width = 0)
    {
        ChildColumn column = make(field, caption, ChildCellKind::Number, width);
        column.format = format;
        return column;
    }
    static ChildColumn lookup(const QString& field, const QString& caption,
                              QList<std::pair<QVariant, QString>> choices, int width = 0)
    {
        ChildColumn column = make(field, caption, ChildCellKind::Lookup, width);
        // The list is a by-value parameter, so moving it hands it over without a second copy.
        column.choices = std::move(choices);
        return column;
    }
};

}  // namespace orv::ui
