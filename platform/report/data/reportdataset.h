#pragma once

#include <functional>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include "platform/report/data/fieldalias.h"

namespace orv::report {

// What the report engine sees of a data set: a user name (the name designs
// use), fields under their display names, and forward navigation. The
// engine only navigates; opening, closing and reopening belong to the host.
class ReportDataSet {
public:
    using Hook = std::function<void(ReportDataSet&)>;

    explicit ReportDataSet(QString userName) : m_userName(std::move(userName)) {}
    virtual ~ReportDataSet() = default;
    ReportDataSet(const ReportDataSet&) = delete;
    ReportDataSet& operator=(const ReportDataSet&) = delete;

    const QString& userName() const { return m_userName; }

    void setAliases(QVector<FieldAlias> aliases);
    void setAliases(QStringView lines) { setAliases(parseAliases(lines)); }
    const QVector<FieldAlias>& aliases() const { return m_aliases; }
    // Hidden fields are neither listed nor found by a design.
    void setHiddenFields(const QStringList& fields);
    const QStringList& hiddenFields() const { return m_hidden; }

    // Only the row that is current when the report starts is printed.
    void setCurrentRowOnly(bool on) { m_currentRowOnly = on; }
    bool currentRowOnly() const { return m_currentRowOnly; }

    // Called by the engine before it first navigates the data set in a run;
    // the host may open or refresh it there.
    void setOpenHook(Hook hook) { m_openHook = std::move(hook); }
    // Called after every move to a row (not when the data set runs out): the
    // host reopens the details of a master here.
    void setAfterMoveHook(Hook hook) { m_afterMove = std::move(hook); }

    QStringList fieldNames() const { return sourceFieldNames(); }
    // The names a design sees: display name, or the field name when it has
    // no alias; hidden fields are left out. In the source's field order.
    QStringList displayNames() const;
    // Column of a reference: a display name first, then a field name, both
    // without regard to case; -1 when there is none.
    int resolveField(QStringView reference) const;

    void open();
    void first();
    void next();
    bool eof() const { return m_eof; }
    int recordCount() const;
    int recordNumber() const { return m_recordNumber; }  // 0-based within the run

    QVariant value(int column) const;
    QVariant value(QStringView reference) const { return value(resolveField(reference)); }

    // Runs fn with the next row current, without the after-move hook, then
    // returns to the current row; false (fn not run) when there is no next
    // row. Lets the engine see that a group ends while its last row is
    // still current for the group footer.
    bool withNextRow(const std::function<void()>& fn);

protected:
    virtual QStringList sourceFieldNames() const = 0;
    virtual int sourceRecordCount() const = 0;
    virtual int sourceRow() const = 0;
    virtual bool sourceSetRow(int row) = 0;
    virtual QVariant sourceValue(int column) const = 0;

private:
    bool isHidden(QStringView field) const;
    void moved();

    QString m_userName;
    QVector<FieldAlias> m_aliases;
    QStringList m_hidden;
    bool m_currentRowOnly = false;
    Hook m_openHook;
    Hook m_afterMove;
    bool m_eof = true;
    int m_recordNumber = 0;
    mutable QHash<QString, int> m_resolved;
};

}  // namespace orv::report
