/*
 * Drives the import wizard by mouse clicks against a live test database and checks both what the
 * user sees and what the tables hold afterwards. Usually writeFile() stores the bytes, openWith()
 * fills page 1 and moves on, a queued answer meets the confirmation, and SQL counts or a fresh
 * export show the result. Some tests skip the window and call importRequests() on connections of
 * their own, to see how keys are drawn while other transactions are open. The database is shared:
 * init() empties the target place before each test, so expected keys and counts start from the one
 * request initTestCase() stores.
 */
#include <latch>
#include <mutex>
#include <thread>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/drawnkey.h"
#include "core/data/filequestions.h"
#include "core/schema/databasecreator.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "samples/exchange/requestfile.h"
#include "samples/exchange/tfrmimport.h"
#include "tests/support/dbsteps.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/testdb.h"

using orv::samples::RequestFile;
using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

// The same place is written as a literal 5 in the SQL of this file, including the clean-up in
// init(), so the two have to change together.
constexpr int kTarget = 5;
// Children the import does not take from the file: the keys and the place.
const QList<int> kGivenHere = {0, 1, 20};

using orv::test::sql::exec;

// Counts the whole table, not just the target place: for "fuar_talep" the resting value is 1, the
// request under place 4, and an import of the fixture makes it 3.
int count(const QString& table) { return CountRecords(table); }

// A file that cannot be found or opened gives an empty array instead of an error; initTestCase()
// checks for that once, so the tests can use the result directly.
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

// Works on its own copy of the rows and blanks the columns in which an import must differ from its
// file. Both sides of a comparison have to pass through here, otherwise the new keys alone would
// make them unequal.
QList<QStringList> withoutKeys(QList<QStringList> rows)
{
    for (QStringList& row : rows) {
        for (const int child : kGivenHere)
            row[child].clear();
    }
    return rows;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// again before each row of a "_data" table. The fixture, with its database and recorded messages,
// lives as long as this object, so whatever init() does not reset is carried from one test into
// the next.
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
    void wovenLinesFindTheirProduct();
    void concurrentImportsGetDistinctKeys_data();
    void concurrentImportsGetDistinctKeys();
    void failedImportLeavesNoHold();
    void requestSavedDuringAnImportWaits();

private:
    TfrmImport* openWith(const QByteArray& file);
    QString writeFile(const QString& name, const QByteArray& bytes);

    SchemaFixture m_fx{QStringLiteral("tfrmimport")};
    QString m_shots;
};

void TstTfrmImport::initTestCase()
{
    // This locale writes a decimal point, while the numbers in the file use a comma, as in "12,5".
    // Reading them by the default locale would therefore show up as a failure.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    m_shots = orv::test::screenshotFolder();
    // Checked here because an empty fixture would otherwise surface later as a puzzling refusal by
    // the wizard.
    QVERIFY(!fixtureBytes().isEmpty());
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (4, 'BAŞKA FUAR')");
    // The doubled quote is SQL escaping, so the stored name has a single apostrophe. It is there
    // to test how the confirmation question quotes a name.
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (5, 'HEDEF''İN FUARI')");
    // An existing request: the new keys follow it.
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VAdiSoyadi\") values (2000, 4, 'Eski')");
}

// The lines go first because they are found through their requests; with the requests deleted, the
// subselect would no longer match them. Request 2000 under place 4 stays, so the highest key is
// 2000 again and the next import starts at 2001.
void TstTfrmImport::init()
{
    m_fx.messages().clear();
    exec(
        "delete from \"fuar_numune\" where \"TalepID\" in (select \"TalepID\" from \"fuar_talep\" where "
        "\"FuarID\" = 5)");
    exec("delete from \"fuar_talep\" where \"FuarID\" = 5");
}

// A failed write only leaves a warning in the test output, and the path is returned all the same,
// so the failure then shows in the window that tries to read the file.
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
    // The window deletes itself once closed, so the caller must close it and must not delete it.
    // Callers keep it in a QPointer, which turns null when the deletion happens instead of
    // dangling.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The text is set directly because a click on this box would ask for a file.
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
    // The two entries are places 4 and 5 from initTestCase().
    QCOMPARE(window.cbFuar->count(), 2);
    // A click on the file box asks for the file.
    auto files = std::make_shared<ScriptedFileQuestions>();
    // The scripted object answers in place of a file dialog, which would block the test. The call
    // returns the one installed before, which is put back below so that later tests do not meet
    // this script.
    auto previous = setFileQuestions(files);
    files->queue(QStringLiteral("/tmp/secilen.xml"));
    QTest::mouseClick(window.EDosya, Qt::LeftButton);
    QCOMPARE(window.EDosya->text(), QStringLiteral("/tmp/secilen.xml"));
    QCOMPARE(files->filtersAsked(), QStringList{TfrmImport::kFileFilter});
    setFileQuestions(previous);
    QVERIFY(window.grab().save(m_shots + QStringLiteral("/exchange_import_page1.png")));

    // Each click leaves just one thing to complain about: first the file is missing, then only the
    // place. The path need not lead to a real file, since the second message is about the place
    // and no third one follows.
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
    // Once openWith() returns, the file has been read: page index 1 already shows the name and
    // date carried in the file, while nothing is stored until the question is answered.
    QPointer<TfrmImport> window = openWith(fixtureBytes());
    QCOMPARE(window->currentPage(), 1);
    QVERIFY(window->btnIleri->isEnabled());
    QCOMPARE(window->lbFair->text(), QStringLiteral("İSTANBUL FUARI"));
    QCOMPARE(window->lbDate->text(), QStringLiteral("09.03.2024 16:45:12"));
    QVERIFY(window->grab().save(m_shots + QStringLiteral("/exchange_import_page2.png")));

    // The answer has to be queued before the click, because the question comes up while the click
    // is still being handled.
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    QVERIFY(!window->btnIleri->isEnabled());
    QVERIFY(!window->btnGeri->isEnabled());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // The stored name has one apostrophe, but the message shows two: the name is quoted the way
    // SQL quotes text, with the inner quote doubled.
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
    // The fixture has four rows for two requests: three rows give the lines of the first, and the
    // fourth is a request without lines. That fourth row must create a request but no empty line,
    // hence 3 and 0.
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" where \"TalepID\" = 2001").toInt(), 3);
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" where \"TalepID\" = 2002").toInt(), 0);
    // toString() is empty for a null as well, so the next check is needed to tell them apart: an
    // empty phone must arrive as empty text, whereas the missing date of request 2002 must arrive
    // as null.
    QVERIFY(SelectValue("select \"VTel\" from \"fuar_talep\" where \"TalepID\" = 2001").toString().isEmpty());
    QVERIFY(!SelectValue("select \"VTel\" from \"fuar_talep\" where \"TalepID\" = 2001").isNull());
    QVERIFY(SelectValue("select \"Tarih\" from \"fuar_talep\" where \"TalepID\" = 2002").isNull());
    QCOMPARE(SelectValue("select \"NotTxt\" from \"fuar_talep\" where \"TalepID\" = 2001").toString(),
             QStringLiteral("Birinci satır\r\n\"İkinci\" <satır> & son"));

    // Exported again here, every value the file carries is as it was.
    const RequestFile file = RequestFile::fromXml(fixtureBytes());
    // Compares text with text: the stored rows go back through the export query and must match the
    // rows parsed from the file, apart from the keys and the place.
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

// Declining must leave the wizard on page 2 with the parsed file still usable, not send the user
// back to choose again. The counts trace it: 1 after the refusal, 3 after the second click, with
// two questions shown and no other message.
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

// Each row is the good fixture with one spot changed by a text replacement. A replacement that
// finds nothing returns the good file, and refusedFiles() then fails because the wizard accepts
// it; so the search texts must follow the fixture when that is edited. Row numbers in the expected
// messages count from 1.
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
    // The date is valid in itself but written year first; the file's form is day, month, year with
    // points, and no other is accepted.
    QByteArray badDate = good;
    badDate.replace("<Tarih>07.03.2024</Tarih>", "<Tarih>2024-03-07</Tarih>");
    // A decimal point must be refused, not guessed at: depending on the reader, "12.5" could turn
    // into 12.5 or 125.
    QByteArray badNumber = good;
    badNumber.replace("<Fiyat>12,5</Fiyat>", "<Fiyat>12.5</Fiyat>");
    QByteArray badKey = good;
    badKey.replace("<TalepID>1002</TalepID>", "<TalepID>A1002</TalepID>");
    // 70000 is a readable number but exceeds 32767, the largest SMALLINT. It must be caught while
    // the file is read, with the row, field and limits named, before any insert is tried. The next
    // case does the same for INTEGER, with 3000000000 against 2147483647.
    QByteArray smallintTooLarge = good;
    smallintTooLarge.replace("<FIYAT_TIPI>2</FIYAT_TIPI>", "<FIYAT_TIPI>70000</FIYAT_TIPI>");
    QByteArray integerTooLarge = good;
    integerTooLarge.replace("<MiktarBirimID>2100</MiktarBirimID>", "<MiktarBirimID>3000000000</MiktarBirimID>");
    // The declaration goes in front of the root element. Its mere presence is the reason for the
    // refusal: the expected message speaks of the document type and not of the entity it declares.
    QByteArray doctype = good;
    doctype.replace("<XML ", "<!DOCTYPE XML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\r\n<XML ");

    QTest::newRow("wrong tag") << wrongTag << TfrmImport::kWrongTag;
    QTest::newRow("missing tag") << noTag << TfrmImport::kWrongTag;
    QTest::newRow("36 fields") << shortRow << RequestFile::kWrongFieldCount.arg(4).arg(36);
    QTest::newRow("bad date") << badDate << RequestFile::kUnreadableValue.arg(1).arg("Tarih", "2024-03-07");
    QTest::newRow("point in a number") << badNumber << RequestFile::kUnreadableValue.arg(1).arg("Fiyat", "12.5");
    QTest::newRow("key not a number") << badKey << RequestFile::kUnreadableValue.arg(4).arg("TalepID", "A1002");
    QTest::newRow("FIYAT_TIPI beyond SMALLINT")
        << smallintTooLarge << RequestFile::kOutOfRange.arg(1).arg("FIYAT_TIPI", "70000", "-32768", "32767");
    QTest::newRow("MiktarBirimID beyond INTEGER")
        << integerTooLarge
        << RequestFile::kOutOfRange.arg(1).arg("MiktarBirimID", "3000000000", "-2147483648", "2147483647");
    QTest::newRow("document type") << doctype << QStringLiteral("Hata: Belge türü tanımı");
    QTest::newRow("not XML") << good.left(good.size() / 2) << QStringLiteral("Hata: Dosya okunamadı");
}

// A refused file still leads to page 2, but that page is a dead end: going on is disabled, going
// back works, and one message gives the reason. Only the start of the message is compared, so a
// row may list just the fixed part and leave out details that follow it.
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
    // The text is too long for its column, yet page 2 accepts the file, so the length comes to
    // light only at the insert. The value stands in row 4, after the first request and its three
    // lines have gone in, which gives the rollback something to undo.
    file.replace("<VTel>0212 555 00 00</VTel>", "<VTel>0212 555 00 00 0212 555 00 00 0212 555 00 00</VTel>");
    QPointer<TfrmImport> window = openWith(file);
    QVERIFY(window->btnIleri->isEnabled());
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    // The first message is the confirmation and the second the error, which must name the row and
    // the field as well as say that nothing was stored.
    QCOMPARE(m_fx.messages().shown().size(), 2);
    const QString error = m_fx.messages().shown()[1].text;
    QVERIFY2(error.contains(QStringLiteral("hiçbir kayıt aktarılmadı")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("4. kaydı: \"VTel\" için")), qPrintable(error));
    window->close();
    QCOMPARE(count(QStringLiteral("fuar_talep")), 1);
    QCOMPARE(count(QStringLiteral("fuar_numune")), 0);
}

// A woven request exported by another installation: its lines carry the
// quality code only, and each gets the product key and design of the one
// woven product the code names here; a code that names none, several, or
// a knitted sample leaves both empty.
void TstTfrmImport::wovenLinesFindTheirProduct()
{
    // A second database plays the other installation. It gets the full schema and is reached
    // through a connection of its own, so its product keys and those of the shared database are
    // independent.
    orv::test::TestDatabase sender(QStringLiteral("gonderen"));
    InstallConfig config;
    config.dbAdminUser = sender.params().user;
    config.dbAdminPassword = sender.params().password;
    DatabaseCreator::create(sender.params(), config);
    orv::db::Connection peer;
    peer.open(sender.params());
    orv::test::runStatements(
        peer,
        {"insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (1, 'DOKUMA FUARI')",
         "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_DESIGN, DKI_ITEM_CODE) values "
         "(10000, 'DK-1', 2, 'D-7', 'DK-1')",
         "insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VAdiSoyadi\", FIYAT_TIPI) values (1000, 1, 'Ali', 1)",
         "insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", \"Miktar\", NID, DESIGNNO) values "
         "(1000, 'DK-1', 1, 10000, 'D-7')",
         "insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", \"Miktar\") values (1000, 'DK-2', 2)",
         "insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", \"Miktar\") values (1000, 'K-100', 3)",
         "insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", \"Miktar\") values (1000, 'YOK', 4)"});
    peer.transaction().commit();
    // Place 1 exists only at the sender. The import ignores it and stores the request under the
    // place chosen in the wizard.
    orv::db::Query query(peer, RequestFile::exportSql());
    query.setParams({1});
    query.open();
    const QByteArray file =
        RequestFile::fromQuery(query, QStringLiteral("DOKUMA FUARI"), QDateTime::currentDateTime()).toXml();
    query.close();
    peer.close();

    // Here DK-1 is another key, DK-2 has two designs, K-100 is knitted.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_DESIGN, DKI_ITEM_CODE) values "
        "(20000, 'DK-1', 2, 'D-7', 'DK-1')");
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_DESIGN) values (20001, 'DK-2', 2, 'A')");
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_DESIGN) values (20002, 'DK-2', 2, 'B')");
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (20003, 'K-100', 1)");
    QPointer<TfrmImport> window = openWith(file);
    QVERIFY(window->btnIleri->isEnabled());
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window->btnIleri, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 2);
    window->close();

    // "Miktar" runs from 1 to 4 in the order the lines were inserted, so sorting by it fixes the
    // order of the list. Joining text with a null gives null in SQL, hence the coalesce calls,
    // which show a missing key or design as "-". DK-1 must come out with 20000, the key used here,
    // and not with the sender's 10000.
    QCOMPARE(SelectValue("select list(\"KaliteKodu\" || '=' || coalesce(cast(NID as varchar(12)), '-') || '/' || "
                         "coalesce(DESIGNNO, '-'), "
                         "' ') from (select fn.* from \"fuar_numune\" fn join \"fuar_talep\" ft on "
                         "ft.\"TalepID\" = fn.\"TalepID\" where ft.\"FuarID\" = 5 order by fn.\"Miktar\")")
                 .toString(),
             QStringLiteral("DK-1=20000/D-7 DK-2=-/- K-100=-/- YOK=-/-"));
    // The woven request report finds the product of the line.
    QCOMPARE(SelectValue("select list(ITEM_CODE) from SP_DKI_FUAR_NUMUNE((select max(\"TalepID\") from "
                         "\"fuar_talep\" where \"FuarID\" = 5))")
                 .toString(),
             QStringLiteral("DK-1"));
    // init() does not touch this table, so the products added here are removed by hand.
    exec("delete from \"numune\" where \"NunumeID\" >= 20000");
}

// Workstations import at the same moment, each drawing its keys as the
// maximum plus one while the others hold long runs of keys not yet
// committed: every import is stored whole, under keys of its own, and none
// gives up.
void TstTfrmImport::concurrentImportsGetDistinctKeys_data()
{
    QTest::addColumn<int>("workstations");
    QTest::newRow("eight") << 8;
    QTest::newRow("sixteen") << 16;
}

void TstTfrmImport::concurrentImportsGetDistinctKeys()
{
    QFETCH(int, workstations);
    QString error;
    // The file is parsed once, before any thread starts; the threads only read the finished rows.
    QList<QVariantList> once = RequestFile::fromXml(fixtureBytes()).values(error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Forty copies of the file's two requests in one import: eighty
    // requests, more than a drawing walks past one key at a time.
    constexpr int kCopies = 40;
    QList<QVariantList> rows;
    for (int copy = 0; copy < kCopies; ++copy) {
        // The row is taken by value because its key is changed. Adding 10000 per copy keeps the
        // copies apart: request 1002 becomes 11002, then 21002, so rows of different copies are
        // not taken for one request.
        for (QVariantList row : std::as_const(once)) {
            row[0] = row[0].toLongLong() + 10000 * copy;
            rows << row;
        }
    }
    // Holds each thread back until all are connected, so that the imports really overlap and do
    // not run one after another at the pace of connecting.
    std::latch start(workstations);
    QStringList failures;
    std::mutex failuresLock;
    std::vector<std::thread> threads;
    for (int w = 0; w < workstations; ++w) {
        threads.emplace_back([&] {
            // An exception that leaves a thread's function ends the whole process, so failures are
            // collected as text and judged by the main thread after the joins.
            try {
                // Each workstation needs a connection, and thus transactions, of its own; on a
                // shared one the imports could not compete for keys.
                orv::db::Connection connection;
                connection.open(m_fx.database().params());
                start.arrive_and_wait();
                const int requests = orv::samples::importRequests(connection, rows, kTarget);
                connection.close();
                if (requests != 2 * kCopies)
                    throw std::runtime_error("requests imported: " + std::to_string(requests));
            } catch (const std::exception& e) {
                const std::lock_guard lock(failuresLock);
                failures << QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // With eight workstations this is 8 * 2 * 40 = 640 different keys, with sixteen 1280. Counting
    // distinct keys is what exposes two imports that drew the same one.
    QCOMPARE(SelectValue("select count(distinct \"TalepID\") from \"fuar_talep\" where \"FuarID\" = 5").toInt(),
             workstations * 2 * kCopies);
    // Each request kept its own lines: three for the first of each copy.
    QCOMPARE(SelectValue("select count(*) from \"fuar_numune\" fn join \"fuar_talep\" ft on ft.\"TalepID\" = "
                         "fn.\"TalepID\" where ft.\"FuarID\" = 5")
                 .toInt(),
             workstations * kCopies * 3);
    // The total above would still be right if lines had landed under a request of another import.
    // Counting the requests that have exactly three lines rules that out: 320 for eight
    // workstations.
    QCOMPARE(SelectValue("select count(*) from (select fn.\"TalepID\" from \"fuar_numune\" fn join \"fuar_talep\" "
                         "ft on ft.\"TalepID\" = fn.\"TalepID\" where ft.\"FuarID\" = 5 group by 1 having "
                         "count(*) = 3)")
                 .toInt(),
             workstations * kCopies);
}

// An import that fails gives the drawing back with its rollback, although
// its workstation commits nothing afterwards: the next import of another
// workstation is not kept waiting.
void TstTfrmImport::failedImportLeavesNoHold()
{
    QString error;
    const QList<QVariantList> rows = RequestFile::fromXml(fixtureBytes()).values(error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QList<QVariantList> broken = rows;
    // The bad value sits in the last row, so the import has already drawn keys and inserted rows
    // when it fails.
    broken.last()[9] = QString(200, u'9');  // "VTel" longer than its column
    orv::db::Connection first;
    first.open(m_fx.database().params());
    bool refused = false;
    try {
        orv::samples::importRequests(first, broken, kTarget);
    } catch (const orv::db::DbError&) {
        refused = true;
    }
    QVERIFY(refused);
    // The first connection stays open on purpose until after this import. Closing it earlier would
    // release whatever it held and hide a missing rollback.
    orv::db::Connection second;
    second.open(m_fx.database().params());
    // A hold left behind would make this import wait and give up.
    QCOMPARE(orv::samples::importRequests(second, rows, kTarget), 2);
    second.close();
    first.close();
    QCOMPARE(SelectValue("select count(*) from \"fuar_talep\" where \"FuarID\" = 5").toInt(), 2);
}

// A request saved as the request dialogs draw its key while another
// workstation's import holds a long run of keys not yet committed: the save
// waits for the import instead of giving up, and takes the key after its run.
void TstTfrmImport::requestSavedDuringAnImportWaits()
{
    const QString insertSql =
        QStringLiteral("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VAdiSoyadi\") values (?, 5, ?)");
    // Keeps the save below from starting before the importer has its thirty uncommitted keys;
    // otherwise the save could simply come first and nothing would be tested.
    std::latch held(1);
    // Written by the importer and read here only after join(), so it needs no lock.
    int lastHeld = 0;
    std::thread importer([&] {
        orv::db::Connection connection;
        connection.open(m_fx.database().params());
        {
            orv::db::UnitOfWork unit(connection);
            // The hold is taken before the maximum is read. In the other order, another
            // workstation could draw the same key between the reading and the first insert.
            DrawnKey::holdDrawing(connection, QStringLiteral("fuar_talep"));
            orv::db::Query max(connection, QStringLiteral("select max(\"TalepID\") from \"fuar_talep\""));
            max.execute();
            orv::db::Query insert(connection, insertSql);
            for (int key = max.value(0).toInt() + 1, n = 0; n < 30; ++key, ++n) {
                insert.setParams({key, QStringLiteral("Aktarılan")});
                insert.execute();
                lastHeld = key;
            }
            held.count_down();
            // Leaves the main thread time to run into the hold while these keys are still
            // uncommitted. Without the pause the commit could come before the save even starts.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            unit.commit();
        }
        connection.close();
    });
    held.wait();
    int key = 0;
    try {
        orv::db::UnitOfWork unit(SharedDatabase());
        key = InsertWithNextId(QStringLiteral("fuar_talep"), QStringLiteral("TalepID"), 1000, [&](int k) {
            orv::db::Query insert(SharedDatabase(), insertSql);
            insert.setParams({k, QStringLiteral("Elle girilen")});
            insert.execute();
        });
        unit.commit();
    } catch (const std::exception& e) {
        // QFAIL returns from the test, and destroying a thread that has not been joined ends the
        // process, so the join has to come first.
        importer.join();
        QFAIL(e.what());
    }
    importer.join();
    // The importer takes 2001 to 2030, so the save must get 2031. A smaller key would mean it did
    // not see the committed run; a larger one, that it left a gap.
    QCOMPARE(key, lastHeld + 1);
    QCOMPARE(SelectValue("select count(*) from \"fuar_talep\" where \"FuarID\" = 5").toInt(), 31);
}

// Provides main() with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstTfrmImport)
#include "tst_tfrmimport.moc"
