/*
 * Checks the spreadsheet export from two sides: how a display picture is translated into a sheet
 * number format, and what is left on disk when the export fails midway. The first is a table of
 * picture and expected format pairs, the second runs a real export into a temporary folder with a
 * model that throws while it is being read.
 */
#include <stdexcept>

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/uikit/xlsx/modelexport.h"

namespace {

// A grid model whose data source dies while the export reads it.
class FailingModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 5; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // With five rows and a throw at index 3, an export reading from the top gets rows 0 to 2
        // before it fails, so the error comes after work has begun.
        if (index.row() == 3)
            throw std::runtime_error("sorgu kapandı");
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
};

}  // namespace

class TstModelExport : public QObject {
    Q_OBJECT
private slots:
    void numberFormatShowsThePicture_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("excel");
        QTest::newRow("general") << ""
                                 << "General";
        // Pictures made only of digit places, grouping and decimals pass through unchanged, as do
        // the next rows up to the plain integer.
        QTest::newRow("grouped decimals") << "#,##0.00"
                                          << "#,##0.00";
        QTest::newRow("optional digits") << "#,###.##"
                                         << "#,###.##";
        QTest::newRow("one optional decimal") << "#,##0.#"
                                              << "#,##0.#";
        QTest::newRow("forced digits") << "0000"
                                       << "0000";
        QTest::newRow("grouped forced digits") << "0,000"
                                               << "0,000";
        QTest::newRow("plain integer") << "0"
                                       << "0";
        // The semicolon keeps dividing the positive from the negative section. In each, the short
        // ",0.00" grows to "#,##0.00", while the minus sign and the " ₺" are put in quotes as
        // literal text.
        QTest::newRow("money sections") << ",0.00 ₺;-,0.00 ₺"
                                        << "#,##0.00\" ₺\";\"-\"#,##0.00\" ₺\"";
        // '%' is literal in the picture; unquoted, the sheet would multiply by 100.
        QTest::newRow("percent sign") << "0.0%"
                                      << "0.0\"%\"";
        // Single quotes mark literal text in the picture; the sheet format wants double quotes,
        // and the space inside must survive.
        QTest::newRow("quoted text") << "'No: '0"
                                     << "\"No: \"0";
        QTest::newRow("double quotes") << "0\" kg\""
                                       << "0\" kg\"";
    }
    void numberFormatShowsThePicture()
    {
        QFETCH(QString, picture);
        QFETCH(QString, excel);
        QCOMPARE(orv::xlsx::excelNumberFormat(picture), excel);
    }

    void failedExportKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
        {
            QFile old(file);
            // The inner scope closes this file, so its bytes are on disk before the export starts.
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("önceki liste");
        }
        FailingModel model;
        // The model's own exception has to reach the caller; an export that swallowed it would
        // fail here.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, orv::xlsx::exportModel(model, {0}, file));
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("önceki liste"));
        // Hidden files are listed too, so a partly written temporary file left beside the old one
        // fails the test, even under a dotted name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.xlsx")});
    }
};

// A core application without a GUI is enough, as no widget is created.
QTEST_GUILESS_MAIN(TstModelExport)
#include "tst_modelexport.moc"
