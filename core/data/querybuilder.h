#pragma once

#include <concepts>
#include <functional>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace orv::db {
class Query;
}

// A filter control as the query builder reads it: the text it shows (empty
// means "not filled in") and its value (a key, a number, a date; null when
// empty). Every editor of the window kit has both; tests and windows without
// a control use FilterValue.
template <class T>
concept FilterControl = requires(const T& control)
{
    {
        control.text()
        } -> std::convertible_to<QString>;
    {
        control.value()
        } -> std::convertible_to<QVariant>;
};

struct FilterValue {
    QString shown;
    QVariant data;
    QString text() const { return shown; }
    QVariant value() const { return data; }
};

// Builds a list's select from a fixed head, the conditions of the filled-in
// filter controls and a fixed tail, and runs it. Column names come from the
// window's code; every compared value is bound as a parameter.
class Tmyunits_ib_query {
public:
    Tmyunits_ib_query(const QString& TableSQL, const QString& OrderSQL);

    const QString& FromSQL() const { return m_fromSql; }
    const QString& OrderFields() const { return m_orderFields; }
    const QStringList& ConditionsSQL() const { return m_conditions; }
    const QVariantList& params() const { return m_params; }

    void sql_where_integer_ekle(const FilterControl auto& box, const QString& column)
    {
        addIntegerIfShown(box.text(), box.value(), column);
    }
    void sql_where_integer_ekle(qint64 value, const QString& column);
    void sql_where_string_ekle(const FilterControl auto& box, const QString& column)
    {
        addStringIfShown(box.text(), column);
    }
    void sql_where_boolean_ekle(const FilterControl auto& box, const QString& column)
    {
        addBooleanIfSet(box.value(), column);
    }
    void sql_where_integer_range_add(const FilterControl auto& a, const FilterControl auto& b, const QString& column)
    {
        addIntegerRange(a.value(), b.value(), column);
    }
    void sql_where_tarih_araligi_ekle(const FilterControl auto& a, const FilterControl auto& b, const QString& column)
    {
        addDateRange(a.value(), b.value(), column);
    }
    void sql_where_null(const QString& column);

    // The statement as query() runs it, with ":pN" parameter markers.
    QString statement() const;

    // Closes the data set, gives it the statement and the values, opens it
    // with every row fetched and returns the record count. The wait cursor
    // is restored and resumeControls (the list's grid refresh) runs also
    // when opening fails; the error then goes on to the caller.
    int query(orv::db::Query& dataSet, const std::function<void()>& resumeControls = {}) const;

    void addIntegerIfShown(const QString& shown, const QVariant& key, const QString& column);
    void addStringIfShown(const QString& shown, const QString& column);
    void addBooleanIfSet(const QVariant& value, const QString& column);
    void addIntegerRange(const QVariant& from, const QVariant& to, const QString& column);
    void addDateRange(const QVariant& from, const QVariant& to, const QString& column);

private:
    void addEqual(const QString& column, const QVariant& value);
    void addBetween(const QString& column, const QVariant& from, const QVariant& to);
    void addRange(const QVariant& from, const QVariant& to, const QString& column);
    QString nextMarker(const QVariant& value);

    QString m_fromSql;
    QString m_orderFields;
    QStringList m_conditions;
    QVariantList m_params;
};
