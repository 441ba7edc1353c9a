#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace orv::ui;
using orv::db::Query;
using orv::test::TestDatabase;

namespace {

enum Column { Yarn, Ratio, Note };

const QString kRatioMissing = QStringLiteral("Oran boş geçilemez!");

QList<GridColumn> yarnColumns()
{
    return {
        GridColumn::lookup("IPLIKID", "İplik", {{1, "Pamuk"}, {2, "Viskon"}}),
        GridColumn::number("ORAN", "% Oran", "#,##0.00"),
        GridColumn::text("NOT", "Not"),
    };
}

QTableWidgetItem* cell(ChildRowGrid& grid, int row, int column)
{
    return grid.table()->item(row, column + 1);
}

// The editor of the current cell; moving onto a cell opens one by itself.
template <typename Editor>
Editor* openEditor(QTableWidget* table)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!table->viewport()->findChild<Editor*>())
        table->edit(table->currentIndex());
    return table->viewport()->findChild<Editor*>();
}

}  // namespace

class TstChildRowGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loadsRowsWithKeysAndANewLine();
    void typingIntoTheNewLineMakesARow();
    void removedKeysListOnlySavedRows();
    void rowCheckKeepsTheRowInEdit();
    void cancelGoesBackToThePostedRow();
    void editorsWriteKeysAndNumbers();

private:
    TestDatabase m_db{QStringLiteral("childrowgrid")};
    orv::db::Connection* c = nullptr;
    std::shared_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<ChildRowGrid> m_grid;
};

void TstChildRowGrid::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::registerDecimalType();
    m_messages = std::make_shared<ScriptedMessages>();
    setMessageSink(m_messages);
    c = &m_db.create();
    orv::test::runStatements(*c, {
        "create table numune_iplik (id integer not null primary key, numuneid integer, iplikid integer,"
        " oran numeric(15,2), \"NOT\" varchar(40))",
        "insert into numune_iplik values (11, 5, 1, 60, 'ön')",
        "insert into numune_iplik values (12, 5, 2, 40.5, null)",
        "insert into numune_iplik values (13, 6, 1, 100, null)",
    });
}

void TstChildRowGrid::init()
{
    m_messages->clear();
    m_grid = std::make_unique<ChildRowGrid>();
    m_grid->setColumns("ID", yarnColumns());
    Query q(*c, "select * from numune_iplik where numuneid = :id order by id");
    q.setParam(u"id", 5);
    q.open();
    m_grid->load(q);
    m_grid->resize(400, 200);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void TstChildRowGrid::loadsRowsWithKeysAndANewLine()
{
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(m_grid->table()->rowCount(), 3);
    QVERIFY(m_grid->table()->isColumnHidden(0));
    const QList<ChildRowGrid::Row> rows = m_grid->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).key.toInt(), 11);
    QCOMPARE(rows.at(1).key.toInt(), 12);
    QCOMPARE(rows.at(1).values.at(Yarn).toInt(), 2);
    QCOMPARE(rows.at(1).values.at(Ratio).toDouble(), 40.5);
    QVERIFY(rows.at(1).values.at(Note).isNull());
    QCOMPARE(m_grid->value(0, u"NOT").toString(), QStringLiteral("ön"));

    const QString folder = qEnvironmentVariable("ORVELA_GRID_SNAPSHOT");  // a picture to look at
    if (!folder.isEmpty())
        QVERIFY(m_grid->grab().save(QDir(folder).filePath(QStringLiteral("childrowgrid.png"))));
}

void TstChildRowGrid::typingIntoTheNewLineMakesARow()
{
    QSignalSpy changed(m_grid.get(), &ChildRowGrid::rowsChanged);
    cell(*m_grid, 2, Note)->setData(Qt::EditRole, QStringLiteral("yeni"));
    QCOMPARE(m_grid->rowCount(), 3);
    QCOMPARE(m_grid->table()->rowCount(), 4);
    QVERIFY(m_grid->key(2).isNull());
    QCOMPARE(m_grid->value(2, Note).toString(), QStringLiteral("yeni"));
    QVERIFY(changed.count() >= 1);

    QCOMPARE(m_grid->appendRow({2, 10.0}), 3);
    QCOMPARE(m_grid->rowCount(), 4);
    QVERIFY(m_grid->rows().at(3).key.isNull());
    QCOMPARE(m_grid->rows().at(3).values.at(Ratio).toDouble(), 10.0);
}

void TstChildRowGrid::removedKeysListOnlySavedRows()
{
    m_grid->appendRow({1, 5.0});
    QVERIFY(m_grid->removeRow(2));  // never saved
    QVERIFY(m_grid->removedKeys().isEmpty());
    QVERIFY(!m_grid->removeRow(2));  // the new-row line is not a row
    m_grid->setCurrentRow(1);
    QVERIFY(m_grid->removeCurrentRow());
    QCOMPARE(m_grid->removedKeys(), QStringList{"12"});
    m_grid->setCurrentRow(0);
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_grid->removedKeys(), (QStringList{"12", "11"}));
    QCOMPARE(m_grid->rowCount(), 0);

    Query q(*c, "select * from numune_iplik where numuneid = 6");
    q.open();
    m_grid->load(q);
    QVERIFY(m_grid->removedKeys().isEmpty());  // a new load starts a new list
}

void TstChildRowGrid::rowCheckKeepsTheRowInEdit()
{
    m_grid->setRowCheck([](const ChildRowGrid& grid, int row) {
        return grid.value(row, Ratio).isNull() ? kRatioMissing : QString();
    });
    m_grid->setCurrentRow(2, Yarn);
    cell(*m_grid, 2, Yarn)->setData(Qt::EditRole, 2);
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().at(0).kind, MessageKind::Error);
    QCOMPARE(m_messages->shown().at(0).text, kRatioMissing);
    QCOMPARE(m_grid->currentRow(), 2);
    QVERIFY(!m_grid->postEdit());

    cell(*m_grid, 2, Ratio)->setData(Qt::EditRole, 12.5);
    QVERIFY(m_grid->postEdit());
    m_messages->clear();
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 0);
    m_grid->setCurrentRow(1, Yarn);  // loaded rows untouched: not checked
    QVERIFY(m_messages->shown().isEmpty());
}

// The navigator's cancel: a loaded row gets its stored values back, a
// posted row its posted ones, a row never posted goes, and an open editor's
// text is dropped.
void TstChildRowGrid::cancelGoesBackToThePostedRow()
{
    m_grid->setRowCheck([](const ChildRowGrid& grid, int row) {
        return grid.value(row, Ratio).isNull() ? kRatioMissing : QString();
    });
    m_grid->setCurrentRow(0, Ratio);
    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 99.0);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 60.0);

    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 70.0);
    QVERIFY(m_grid->postEdit());
    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 80.0);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 70.0);

    QTableWidget* table = m_grid->table();
    table->setCurrentCell(1, Note + 1);
    auto* line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    line->setText(QStringLiteral("vazgeçildi"));
    m_grid->cancelEdit();
    QVERIFY(m_grid->value(1, Note).isNull());

    // A new row failing its check holds the focus; cancel lets it go.
    m_grid->setCurrentRow(2, Yarn);
    cell(*m_grid, 2, Yarn)->setData(Qt::EditRole, 1);
    QCOMPARE(m_grid->rowCount(), 3);
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 2);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(m_grid->table()->rowCount(), 3);  // the new-row line is back
    QCOMPARE(m_grid->rows().at(0).values.at(Ratio).toDouble(), 70.0);
    QCOMPARE(m_grid->rows().at(1).key.toInt(), 12);
    m_messages->clear();
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void TstChildRowGrid::editorsWriteKeysAndNumbers()
{
    QTableWidget* table = m_grid->table();
    table->setCurrentCell(0, Yarn + 1);
    auto* combo = openEditor<QComboBox>(table);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("Pamuk"));
    combo->setCurrentIndex(1);
    QVERIFY(m_grid->postEdit());
    QCOMPARE(m_grid->value(0, Yarn).toInt(), 2);
    QCOMPARE(table->model()->index(0, Yarn + 1).data().toInt(), 2);

    table->setCurrentCell(0, Ratio + 1);
    auto* line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("60"));
    line->setText(QStringLiteral("1.234,5"));
    QVERIFY(m_grid->postEdit());
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 1234.5);

    line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("1234,5"));
    line->setText(QString());
    QVERIFY(m_grid->postEdit());
    QVERIFY(m_grid->value(0, Ratio).isNull());
}

QTEST_MAIN(TstChildRowGrid)
#include "tst_childrowgrid.moc"
