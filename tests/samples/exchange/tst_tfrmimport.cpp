#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/filequestions.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "samples/exchange/requestfile.h"
#include "samples/exchange/tfrmimport.h"
#include "tests/support/schemafixture.h"

using orv::samples::RequestFile;
using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

constexpr int kTarget = 5;
// Children the import does not take from the file: the keys and the place.
const QList<int> kGivenHere = {0, 1, 20};

void exec(const QString& sql, const QVariantList& params = {})
{
    QCOMPARE(params.isEmpty() ? ExecuteSQL(sql) : ExecuteSQL(sql, params), QStringLiteral("0"));
}

int count(const QString& table) { return CountRecords(table); }

QByteArray fixtureBytes()
{
    QFile file(QFINDTESTDATA("data/fairrequests.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The place's rows as the export writes them.
QList<QStringList> exportedRows(int place)
{
    orv::db::Query query(SharedDatabase(), RequestFile::exportSql());
    query.setParams({place});
    query.open();
    return RequestFile::fromQuery(query, QString(), QDateTime::currentDateTime()).rows;
}

QList<QStringList> withoutKeys(QList<QStringList> rows)
{
    for (QStringList& row : rows) {
        for (const int child : kGivenHere)
            row[child].clear();
    }
    return rows;
}

}  // namespace

class TstTfrmImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void emptyBoxesRefused();
    void importGivesNewKeysAndSameContent();
    void declinedConfirmationImportsNothing();
    void refusedFiles_data();
    void refusedFiles();
    void failedInsertRollsBackWhole();

private:
    TfrmImport* openWith(const QByteArray& file);
    QString writeFile(const QString& name, const QByteArray& bytes);

    SchemaFixture m_fx{QStringLiteral("tfrmimport")};
    QString m_shots;
};

void TstTfrmImport::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    m_shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(m_shots);
    QVERIFY(!fixtureBytes().isEmpty());
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (4, 'BAŞKA FUAR')");
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (5, 'HEDEF''İN FUARI')");
    // An existing request: the new keys follow it.
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VAdiSoyadi\") values (2000, 4, 'Eski')");
}

void TstTfrmImport::init()
{
    m_fx.messages().clear();
    exec(
        "delete from \"fuar_numune\" where \"TalepID\" in (select \"TalepID\" from \"fuar_talep\" where "
        "\"FuarID\" = 5)");
    exec("delete from \"fuar_talep\" where \"FuarID\" = 5");
}

QString TstTfrmImport::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_fx.folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Page 1 filled and "İleri >" pressed: the wizard stands on page 2.
TfrmImport* TstTfrmImport::openWith(const QByteArray& file)
{
    auto* window = new TfrmImport;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->EDosya->setText(writeFile(QStringLiteral("import.xml"), file));
    window->cbFuar->setValue(kTarget);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    return window;
}

void TstTfrmImport::emptyBoxesRefused()
{
    TfrmImport window;
    window.show();
    QCOMPARE(window.windowTitle(), TfrmImport::kCaption);
    QCOMPARE(window.cbFuar->count(), 2);
    // A click on the file box asks for the file.
    auto files = std::make_shared<ScriptedFileQuestions>();
    auto previous = setFileQuestions(files);
    files->queue(QStringLiteral("/tmp/secilen.xml"));
    QTest::mouseClick(window.EDosya, Qt::LeftButton);
    QCOMPARE(window.EDosya->text(), QStringLiteral("/tmp/secilen.xml"));
    QCOMPARE(files->filtersAsked(), QStringList{TfrmImport::kFileFilter});
    setFileQuestions(previous);
    QVERIFY(window.grab().save(m_shots + QStringLiteral("/exchange_import_page1.png")));

    window.EDosya->clear();
    QTest::mouseClick(window.btnIleri, Qt::LeftButton);
    QCOMPARE(window.currentPage(), 0);
    window.EDosya->setText(QStringLiteral("/tmp/secilen.xml"));
    QTest::mouseClick(window.btnIleri, Qt::LeftButton);
    QCOMPARE(window.currentPage(), 0);
    QCOMPARE(m_fx.messages().shown().size(), 2);
    QCOMPARE(m_fx.messages().shown()[0].text, TfrmImport::kNoFile);
    QCOMPARE(m_fx.messages().shown()[1].text, TfrmImport::kNoPlace);
}

void TstTfrmImport::importGivesNewKeysAndSameContent()
{
    QPointer<TfrmImport> window = openWith(fixtureBytes());
    QCOMPARE(window->currentPage(), 1);
    QVERIFY(window->btnIleri->isEnabled());
    QCOMPARE(window->lbFair->text(), QStringLiteral("İSTANBUL FUARI"));
    QCOMPARE(window->lbDate->text(), QStringLiteral("09.03.2024 16:45:12"));
    QVERIFY(window->grab().save(m_shots + QStringLiteral("/exchange_import_page2.png")));

    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    QVERIFY(!window->btnIleri->isEnabled());
    QVERIFY(!window->btnGeri->isEnabled());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text,
             QStringLiteral("Seçtiğiniz dosya 'HEDEF''İN FUARI' olarak tanımlı fuara aktarılacak!\n\r"
                            "Onaylıyor musunuz?"));
    QCOMPARE(m_fx.messages().shown()[0].buttons, orv::ui::Buttons::YesNoCancel);
    QVERIFY(window->grab().save(m_shots + QStringLiteral("/exchange_import_page3.png")));
    window->close();

    // Two requests under keys after the existing one; the three lines of the
    // first request under its new key.
    QCOMPARE(SelectValue("select list(\"TalepID\") from (select \"TalepID\" from \"fuar_talep\" where \"FuarID\" = 5 "
                         "order by 1)")
                 .toString(),
             QStringLiteral("2001,2002"));
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" where \"TalepID\" = 2001").toInt(), 3);
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" where \"TalepID\" = 2002").toInt(), 0);
    QVERIFY(SelectValue("select \"VTel\" from \"fuar_talep\" where \"TalepID\" = 2001").toString().isEmpty());
    QVERIFY(!SelectValue("select \"VTel\" from \"fuar_talep\" where \"TalepID\" = 2001").isNull());
    QVERIFY(SelectValue("select \"Tarih\" from \"fuar_talep\" where \"TalepID\" = 2002").isNull());
    QCOMPARE(SelectValue("select \"NotTxt\" from \"fuar_talep\" where \"TalepID\" = 2001").toString(),
             QStringLiteral("Birinci satır\r\n\"İkinci\" <satır> & son"));

    // Exported again here, every value the file carries is as it was.
    const RequestFile file = RequestFile::fromXml(fixtureBytes());
    QCOMPARE(withoutKeys(exportedRows(kTarget)), withoutKeys(file.rows));

    // The same file again: every request a second time, under other keys.
    window = openWith(fixtureBytes());
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    window->close();
    QCOMPARE(SelectValue("select count(*) from \"fuar_talep\" where \"FuarID\" = 5").toInt(), 4);
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" where \"TalepID\" = 2003").toInt(), 3);
}

void TstTfrmImport::declinedConfirmationImportsNothing()
{
    QPointer<TfrmImport> window = openWith(fixtureBytes());
    m_fx.messages().queue(Answer::Cancel);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    QCOMPARE(count(QStringLiteral("fuar_talep")), 1);
    // "Son" again asks again and imports the same file.
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    QCOMPARE(m_fx.messages().shown().size(), 2);
    QCOMPARE(count(QStringLiteral("fuar_talep")), 3);
    window->close();
}

void TstTfrmImport::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const QByteArray good = fixtureBytes();
    QByteArray wrongTag = good;
    wrongTag.replace("Validate=\"ORVFT1\"", "Validate=\"ORVFT2\"");
    QByteArray noTag = good;
    noTag.replace(" Validate=\"ORVFT1\"", "");
    QByteArray shortRow = good;
    // The last row loses its last element: 36 fields.
    const qsizetype last = shortRow.lastIndexOf("<Fiyat3/>");
    QVERIFY(last > 0);
    shortRow.remove(last, qstrlen("<Fiyat3/>"));
    QByteArray badDate = good;
    badDate.replace("<Tarih>07.03.2024</Tarih>", "<Tarih>2024-03-07</Tarih>");
    QByteArray badNumber = good;
    badNumber.replace("<Fiyat>12,5</Fiyat>", "<Fiyat>12.5</Fiyat>");
    QByteArray badKey = good;
    badKey.replace("<TalepID>1002</TalepID>", "<TalepID>A1002</TalepID>");
    QByteArray doctype = good;
    doctype.replace("<XML ", "<!DOCTYPE XML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\r\n<XML ");

    QTest::newRow("wrong tag") << wrongTag << TfrmImport::kWrongTag;
    QTest::newRow("missing tag") << noTag << TfrmImport::kWrongTag;
    QTest::newRow("36 fields") << shortRow << RequestFile::kWrongFieldCount.arg(4).arg(36);
    QTest::newRow("bad date") << badDate << RequestFile::kUnreadableValue.arg(1).arg("Tarih", "2024-03-07");
    QTest::newRow("point in a number") << badNumber << RequestFile::kUnreadableValue.arg(1).arg("Fiyat", "12.5");
    QTest::newRow("key not a number") << badKey << RequestFile::kUnreadableValue.arg(4).arg("TalepID", "A1002");
    QTest::newRow("document type") << doctype << QStringLiteral("Hata: Belge türü tanımı");
    QTest::newRow("not XML") << good.left(good.size() / 2) << QStringLiteral("Hata: Dosya okunamadı");
}

void TstTfrmImport::refusedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QPointer<TfrmImport> window = openWith(file);
    QCOMPARE(window->currentPage(), 1);
    QVERIFY(!window->btnIleri->isEnabled());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY2(m_fx.messages().shown()[0].text.startsWith(message), qPrintable(m_fx.messages().shown()[0].text));
    QVERIFY(window->btnGeri->isEnabled());
    QTest::mouseClick(window->btnGeri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 0);
    window->close();
    QCOMPARE(count(QStringLiteral("fuar_talep")), 1);
}

// A value the column cannot take, on the last row: the requests of the
// rows before it are gone again, and the wizard says so instead of "done".
void TstTfrmImport::failedInsertRollsBackWhole()
{
    QByteArray file = fixtureBytes();
    file.replace("<VTel>0212 555 00 00</VTel>", "<VTel>0212 555 00 00 0212 555 00 00 0212 555 00 00</VTel>");
    QPointer<TfrmImport> window = openWith(file);
    QVERIFY(window->btnIleri->isEnabled());
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    QCOMPARE(m_fx.messages().shown().size(), 2);
    const QString error = m_fx.messages().shown()[1].text;
    QVERIFY2(error.contains(QStringLiteral("hiçbir kayıt aktarılmadı")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("4. kaydı: \"VTel\" için")), qPrintable(error));
    window->close();
    QCOMPARE(count(QStringLiteral("fuar_talep")), 1);
    QCOMPARE(count(QStringLiteral("fuar_numune")), 0);
}

QTEST_MAIN(TstTfrmImport)
#include "tst_tfrmimport.moc"
