/*
 * Exports table and tree views to .xlsx files and checks the file name, the cells and the opening
 * of the result. A test queues the answer to the file question in m_files, calls ExportGridToXls,
 * and compares the returned path, the address caught by m_catcher or the cells that readSheet
 * extracts. The model is filled once and shared, while the queued answers and caught addresses are
 * reset before each test. The two tests that look at cells need python3 and are skipped without
 * it.
 */
#include "core/data/filequestions.h"
#include "core/ui/exportgridtoxls.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest>

#include <stdexcept>

// Takes the place of the desktop's file opener and records what would have been opened.
// QDesktopServices calls the handler by name, so open must remain a slot taking one QUrl.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The cells of the workbook's first sheet by reference ("B2"), each as its
// text or number. An .xlsx is a zip of XML parts; Python's zipfile reads it.
using Cells = QMap<QString, QString>;

class TstExportGridToXls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void writesVisibleColumnsInShownOrder();
    void groupsComeOutExpanded();
    void cancelWritesNothing();
    void nameGetsTheWorkbookExtension_data();
    void nameGetsTheWorkbookExtension();
    void unwritableFileReachesCaller();

private:
    Cells readSheet(const QString& xlsx);
    void fillModel();

    QTemporaryDir m_dir;
    QString m_python;
    QStandardItemModel m_model;
    UrlCatcher m_catcher;
    // Shared with the exporter through setFileQuestions. Tests change the object it points to, not
    // the pointer, so the registration holds for the whole run.
    std::shared_ptr<ScriptedFileQuestions> m_files = std::make_shared<ScriptedFileQuestions>();
};

void TstExportGridToXls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Empty when python3 is not found. That is no failure here; the tests that read cells check it
    // themselves.
    m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    setFileQuestions(m_files);
    fillModel();
}

// Assigning a fresh object drops leftover answers and recorded filters. Without that, an unused
// answer from one test would be taken by the next.
void TstExportGridToXls::init()
{
    *m_files = ScriptedFileQuestions();
    m_catcher.urls.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
}

// Runs after a failed test too, so file addresses do not stay routed to the catcher.
void TstExportGridToXls::cleanup() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

void TstExportGridToXls::cleanupTestCase() { setFileQuestions(nullptr); }

// The values cover the cell kinds to export: integers, text that looks like a number, a date,
// empty cells, and a name with <, & and > that must be escaped in XML.
void TstExportGridToXls::fillModel()
{
    m_model.setHorizontalHeaderLabels({"Kod", "Firma Adı", "Tutar", "Adet", "Tarih"});
    const QList<QVariantList> rows = {
        {1001, QStringLiteral("Işık Örme Şirketi"), QStringLiteral("1.234,50"), 7, QDate(2025, 3, 4)},
        {1002, QStringLiteral("<Çağ & Ünal>"), QStringLiteral("0,5"), QVariant(), QVariant()},
    };
    for (const QVariantList& values : rows) {
        QList<QStandardItem*> items;
        for (const QVariant& v : values) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::DisplayRole);
            items << item;
        }
        // The model takes ownership of the items.
        m_model.appendRow(items);
    }
}

// Reads the first sheet's XML and maps each cell with content to its text. Strings must be stored
// in the sheet itself: a shared string would appear as its index and fail the comparison. If
// Python or the parsing fails, a warning is printed and the map stays empty or partial, which the
// caller's comparison then reports.
Cells TstExportGridToXls::readSheet(const QString& xlsx)
{
    QProcess python;
    // Writing to the binary buffer passes the UTF-8 bytes on unchanged, whatever encoding the
    // console has.
    python.start(m_python, {"-c",
                            "import sys, zipfile\n"
                            "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))",
                            xlsx});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        qWarning("%s", python.readAllStandardError().constData());
    Cells cells;
    QXmlStreamReader xml(python.readAllStandardOutput());
    QString ref;
    // A parse error also ends this loop, hence the check after it.
    while (!xml.atEnd()) {
        xml.readNext();
        // The cell element comes before its content, so ref already names the right cell when a t
        // or v element is met.
        if (xml.isStartElement() && xml.name() == u"c")
            ref = xml.attributes().value(QStringLiteral("r")).toString();
        else if (xml.isStartElement() && (xml.name() == u"t" || xml.name() == u"v"))
            cells[ref] = xml.readElementText();
    }
    if (xml.hasError())
        qWarning("%s", qPrintable(xml.errorString()));
    return cells;
}

void TstExportGridToXls::writesVisibleColumnsInShownOrder()
{
    if (m_python.isEmpty())
        QSKIP("python3 is needed to read the workbook back");
    QTableView grid;
    grid.setModel(&m_model);
    // Hides "Kod", so the workbook's column A has to start with the next visible column.
    grid.setColumnHidden(0, true);
    grid.horizontalHeader()->moveSection(3, 1);  // "Adet" shown before "Firma Adı"
    const QString target = m_dir.filePath("liste.xlsx");
    m_files->queue(target);

    QCOMPARE(ExportGridToXls(grid), target);
    QCOMPARE(m_files->filtersAsked(), QStringList{ExportGridTexts::kFilter});
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
    // After the move the visual order is Kod, Adet, Firma Adı, Tutar, Tarih; without the hidden
    // Kod that gives A to D. A3 and D3 are missing because the second row has no Adet and no
    // Tarih, and the exact comparison would reject an empty entry for them.
    const Cells expected = {
        {"A1", "Adet"},  {"B1", "Firma Adı"}, {"C1", "Tutar"}, {"D1", "Tarih"},
        {"A2", "7"},     {"B2", "Işık Örme Şirketi"}, {"C2", "1.234,50"},
        {"D2", "45720"},  // 4 March 2025 as Excel's day number
        {"B3", "<Çağ & Ünal>"}, {"C3", "0,5"},
    };
    QCOMPARE(readSheet(target), expected);
}

// The view is not expanded before the export, and tree views start collapsed, so İstek 1 and İstek
// 2 show that children are taken from the model, directly below their group and in the same
// column.
void TstExportGridToXls::groupsComeOutExpanded()
{
    if (m_python.isEmpty())
        QSKIP("python3 is needed to read the workbook back");
    QStandardItemModel tree;
    tree.setHorizontalHeaderLabels({"Grup"});
    auto* group = new QStandardItem("Fuar 2025");
    group->appendRow(new QStandardItem("İstek 1"));
    group->appendRow(new QStandardItem("İstek 2"));
    tree.appendRow(group);
    tree.appendRow(new QStandardItem("Fuar 2026"));
    QTreeView grid;
    grid.setModel(&tree);
    m_files->queue(m_dir.filePath("grup.xlsx"));
    ExportGridToXls(grid);
    const Cells expected = {{"A1", "Grup"}, {"A2", "Fuar 2025"}, {"A3", "İstek 1"}, {"A4", "İstek 2"}, {"A5", "Fuar 2026"}};
    QCOMPARE(readSheet(m_dir.filePath("grup.xlsx")), expected);
}

// With no answer queued, the file question counts as cancelled. It must still have been asked
// once; the result is an empty path and nothing is opened.
void TstExportGridToXls::cancelWritesNothing()
{
    QTableView grid;
    grid.setModel(&m_model);
    QCOMPARE(ExportGridToXls(grid), QString());
    QCOMPARE(m_files->filtersAsked().size(), 1);
    QVERIFY(m_catcher.urls.isEmpty());
}

// An .xls ending is replaced and an upper-case .XLSX kept as typed. In "fuar.2025" the part after
// the dot belongs to the name, so the extension is added and not exchanged.
void TstExportGridToXls::nameGetsTheWorkbookExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << "rapor" << "rapor.xlsx";
    QTest::newRow("old extension") << "rapor.xls" << "rapor.xlsx";
    QTest::newRow("upper case") << "RAPOR.XLSX" << "RAPOR.XLSX";
    QTest::newRow("dotted name") << "fuar.2025" << "fuar.2025.xlsx";
}

void TstExportGridToXls::nameGetsTheWorkbookExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTableView grid;
    grid.setModel(&m_model);
    m_files->queue(m_dir.filePath(typed));
    QCOMPARE(ExportGridToXls(grid), m_dir.filePath(written));
    // A missing file has size 0 for QFileInfo, so this also proves that the file exists under the
    // corrected name.
    QVERIFY(QFileInfo(m_dir.filePath(written)).size() > 0);
}

void TstExportGridToXls::unwritableFileReachesCaller()
{
    QTableView grid;
    grid.setModel(&m_model);
    // The folder "yok" is not created, so the file cannot be opened for writing.
    m_files->queue(m_dir.filePath("yok/liste.xlsx"));
    try {
        ExportGridToXls(grid);
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        // Filling the placeholder with nothing leaves the fixed wording, which the message must
        // begin with; the detail after it is not compared.
        QVERIFY(QString::fromStdString(e.what()).startsWith(ExportGridTexts::kCannotWrite.arg(QString())));
    }
    QVERIFY(m_catcher.urls.isEmpty());
}

// Widgets need a QApplication, which this macro creates when the widgets module is in use; the
// guiless variant would not do.
QTEST_MAIN(TstExportGridToXls)
#include "tst_exportgridtoxls.moc"
