/*
 * Compares PasswordHash with fixed digests for a table of texts, among them Turkish letters, so
 * that a change in the hash or in the character conversion before it shows up.
 */
#include <QtTest>

#include "core/data/passwordhash.h"

class TstPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void hash_data();
    void hash();
};

void TstPasswordHash::hash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A null QString is hashed as empty text, not refused.
    QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("abc, lower-case hex") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("turkish letter as ?") << QStringLiteral("şifre")
                                         << QStringLiteral("1a3e3286e5dd5a05f276a5c3cf43b99f");
    // Same digest as the row above: a letter the conversion cannot carry becomes "?" before
    // hashing, so both texts give one hash.
    QTest::newRow("question mark itself")
        << QStringLiteral("?ifre") << QStringLiteral("1a3e3286e5dd5a05f276a5c3cf43b99f");
    QTest::newRow("every turkish letter")
        << QStringLiteral("ŞĞİıÜÖÇşğüöç") << QStringLiteral("57574e4f5e30961f96c7e320bf15a5dd");
}

void TstPasswordHash::hash()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PasswordHash(text), expected);
}

QTEST_APPLESS_MAIN(TstPasswordHash)
#include "tst_passwordhash.moc"
