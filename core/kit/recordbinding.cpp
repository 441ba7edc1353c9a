#include "core/kit/recordbinding.h"

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/recordmessages.h"
#include "core/data/recordversion.h"
#include "core/kit/tinserteditform.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/uikit/messages.h"

namespace {

QVariant nullIfEmpty(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() ? QVariant() : v;
}

}  // namespace

RecordBinding::RecordBinding(QString table, QString keyColumn, KeyDrawing drawKey)
    : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)), m_drawKey(std::move(drawKey))
{}

void RecordBinding::bind(const QString& column, QWidget* editor)
{
    bindValue(
        column, [editor] { return nullIfEmpty(TInsertEditForm::editorValue(editor)); },
        [editor](const QVariant& v) { TInsertEditForm::setEditorValue(editor, v); });
}

void RecordBinding::bindValue(const QString& column, std::function<QVariant()> get,
                              std::function<void(const QVariant&)> set)
{
    m_columns << Column{column, std::move(get), std::move(set)};
}

QString RecordBinding::derivedRefresh() const
{
    QStringList columns;
    for (const Column& c : m_columns)
        columns << QStringLiteral("t.") + QuotedIdentifier(c.name);
    return QStringLiteral("select %1, %2 from %3 t where t.%4 = ?")
        .arg(columns.join(QStringLiteral(", ")), RecordVersion::selected(u"t"), QuotedIdentifier(m_table),
             QuotedIdentifier(m_keyColumn));
}

QString RecordBinding::derivedInsert() const
{
    QStringList columns{QuotedIdentifier(m_keyColumn)};
    QStringList marks{QStringLiteral("?")};
    for (const Column& c : m_columns) {
        columns << QuotedIdentifier(c.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(QuotedIdentifier(m_table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString RecordBinding::derivedUpdate() const
{
    QStringList set;
    for (const Column& c : m_columns)
        set << QuotedIdentifier(c.name) + QStringLiteral(" = ?");
    return QStringLiteral("update %1 set %2 where %3")
        .arg(QuotedIdentifier(m_table), set.join(QStringLiteral(", ")), RecordVersion::condition(m_keyColumn));
}

bool RecordBinding::load(const QVariant& key)
{
    orv::db::Query q(DataModul->cnn, derivedRefresh());
    q.setParams({key});
    q.execute();
    if (q.isEmpty()) {
        clear();
        take(key, {});
        return false;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].set)
            m_columns[i].set(q.value(0, i));
    take(key, q.value(0, int(m_columns.size())));
    return true;
}

void RecordBinding::clear()
{
    for (const Column& c : std::as_const(m_columns))
        if (c.set)
            c.set(QVariant());
    take({}, {});
}

void RecordBinding::take(const QVariant& key, const QVariant& version)
{
    m_key = key;
    m_version = version;
}

QVariantList RecordBinding::values() const
{
    QVariantList values;
    for (const Column& c : m_columns)
        values << c.get();
    return values;
}

QVariant RecordBinding::save()
{
    orv::db::UnitOfWork work(DataModul->cnn);
    QVariant key;
    try {
        key = m_key.isNull() ? insert() : update();
    } catch (const orv::db::DbError& e) {
        // Another workstation is changing the row right now.
        if (!m_key.isNull() && e.isLockConflict())
            throw RecordConflict(RecordConflict::Changed);
        throw;
    }
    const QVariant version = RecordVersion::read(m_table, m_keyColumn, key);
    work.commit();
    take(key, version);
    return key;
}

bool RecordBinding::post()
{
    try {
        save();
        return true;
    } catch (const RecordConflict& conflict) {
        orv::ui::showError(conflictMessage(conflict));
        return false;
    }
}

QVariant RecordBinding::insert()
{
    const QVariantList v = values();
    return m_drawKey([&](int key) {
        orv::db::Query q(DataModul->cnn, derivedInsert());
        q.setParams(QVariantList{key} + v);
        q.execute();
    });
}

QVariant RecordBinding::update()
{
    orv::db::Query q(DataModul->cnn, derivedUpdate());
    q.setParams(values() << m_key << m_version);
    q.execute();
    requireRowAsLoaded(q, m_table, m_keyColumn, m_key);
    return m_key;
}
