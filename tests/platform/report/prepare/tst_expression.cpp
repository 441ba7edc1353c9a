#include <QtTest>

#include "platform/db/decimal.h"
#include "platform/report/prepare/expression.h"
#include "platform/report/prepare/reportvalues.h"
#include "platform/report/prepare/texttemplate.h"

using namespace orv::report;

namespace {

class FakeContext : public ExpressionContext {
public:
    QVariant field(QStringView dataSet, QStringView field) const override
    {
        return m_fields.value(dataSet.toString() + u'.' + field.toString());
    }
    QVariant variable(QStringView name) const override { return m_variables.value(name.toString()); }
    QVariant system(SystemValue value) const override
    {
        switch (value) {
            case SystemValue::Page:
                return 2;
            case SystemValue::TotalPages:
                return 5;
            case SystemValue::Line:
                return 7;
            case SystemValue::Date:
                return QDate(2026, 1, 2);
            case SystemValue::Time:
                return QTime(9, 3, 4);
        }
        return {};
    }
    QVariant aggregate(const AggregateCall& call) const override
    {
        return call.function == AggregateCall::Function::Count ? QVariant(3) : QVariant(12.5);
    }

    QHash<QString, QVariant> m_fields{
        {"m1.KALITE_KODU", "  K-100 "},
        {"m1.Kumaş Tanımı", "Süprem"},
        {"m1.BOS", "   "},
        {"m1.NULLFIELD", QVariant()},
        {"m1.QTY", 1234.5},
        {"m1.ADET", 12},
        {"m1.TUTAR", QVariant::fromValue(orv::db::Decimal{123450, 2})},
        {"m1.TARIH", QDateTime(QDate(2026, 12, 16), QTime(0, 0))},
        {"m1.KAYIT", QDateTime(QDate(2026, 12, 16), QTime(14, 5, 0))},
        {"m1.FLAG", true},
        {"m1.En \"Width\"", "150 cm"},
    };
    QHash<QString, QVariant> m_variables{{"Firma", "Orvela Tekstil"}};
};

}  // namespace

class TstExpression : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::db::registerDecimalType(); }
    void evaluates_data();
    void evaluates();
    void parseErrors_data();
    void parseErrors();
    void templates_data();
    void templates();
    void totalPagesAndAggregatesAreFound();
    void fieldReferenceReadsBack();
};

void TstExpression::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("quoted field") << "m1.\"Kumaş Tanımı\""
                                  << "Süprem";
    QTest::newRow("bare field") << "m1.ADET"
                                << "12";
    QTest::newRow("angle field") << "<m1.\"KALITE_KODU\">"
                                 << "  K-100 ";
    QTest::newRow("Trim") << "Trim(<m1.\"KALITE_KODU\">)"
                          << "K-100";
    QTest::newRow("hide rule, code present") << "Trim(<m1.\"KALITE_KODU\">) <> ''"
                                             << "True";
    QTest::newRow("hide rule, blanks") << "Trim(<m1.\"BOS\">) <> ''"
                                       << "False";
    QTest::newRow("hide rule, NULL") << "Trim(<m1.\"NULLFIELD\">) <> ''"
                                     << "False";
    QTest::newRow("NULL equals empty") << "m1.NULLFIELD = ''"
                                       << "True";
    QTest::newRow(">= right after >") << "<m1.\"ADET\">>=12"
                                      << "True";
    QTest::newRow("<> right after >") << "<m1.\"ADET\"><>12"
                                      << "False";
    QTest::newRow("concat") << "'Kod: ' + Trim(m1.KALITE_KODU) + '!'"
                            << "Kod: K-100!";
    QTest::newRow("number + text concatenates") << "1 + 'a'"
                                                << "1a";
    QTest::newRow("precedence") << "1 + 2 * 3 - 4 / 8"
                                << "6,5";
    QTest::newRow("unary minus") << "-2 + 5"
                                 << "3";
    QTest::newRow("many negations in a row") << QString(150, u'-') + "1 + " + QString(150, u'-') + "1"
                                             << "2";
    QTest::newRow("parentheses") << "(1 + 2) * 3"
                                 << "9";
    QTest::newRow("division by zero is NULL") << "1 / 0"
                                              << "";
    QTest::newRow("text vs number compares numerically") << "'10' > 9"
                                                         << "True";
    QTest::newRow("texts compare as texts") << "'10' > '9'"
                                            << "False";
    QTest::newRow("exact decimal compares") << "m1.TUTAR = 1234.5"
                                            << "True";
    QTest::newRow("and/or/not") << "not (1 = 2) and ('a' = 'b' or m1.FLAG)"
                                << "True";
    QTest::newRow("keywords ignore case") << "NOT 1 = 1 OR false"
                                          << "False";
    QTest::newRow("IIF") << "IIF(m1.QTY > 1000, 'çok', 'az')"
                         << "çok";
    QTest::newRow("IIF keeps value type") << "IIF(true, m1.TUTAR, 0)"
                                          << "1234,50";
    QTest::newRow("FormatFloat") << "FormatFloat('#,##0.00', m1.QTY)"
                                 << "1.234,50";
    QTest::newRow("UpperCase Turkish") << "UpperCase('ıişğ')"
                                       << "IİŞĞ";
    QTest::newRow("LowerCase Turkish") << "lowercase('IİÇ')"
                                       << "ıiç";
    QTest::newRow("quote in literal") << "'Ali''nin'"
                                      << "Ali'nin";
    QTest::newRow("double shown in Turkish form") << "m1.QTY"
                                                  << "1234,5";
    QTest::newRow("date") << "DATE"
                          << "02.01.2026";
    QTest::newRow("time") << "TIME"
                          << "09:03:04";
    QTest::newRow("timestamp at midnight as date") << "m1.TARIH"
                                                   << "16.12.2026";
    QTest::newRow("timestamp with time") << "m1.KAYIT"
                                         << "16.12.2026 14:05:00";
    QTest::newRow("system values") << "PAGE# * 10 + TOTALPAGES#"
                                   << "25";
    QTest::newRow("line") << "LINE#"
                          << "7";
    QTest::newRow("variable") << "Firma"
                              << "Orvela Tekstil";
    QTest::newRow("sum") << "SUM(m1.QTY, MasterData1)"
                         << "12,5";
    QTest::newRow("count") << "COUNT(MasterData1) + 1"
                           << "4";
}

void TstExpression::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QString error;
    const Expression e = Expression::parse(expression, &error);
    QVERIFY2(e.isValid(), qPrintable(error));
    QCOMPARE(values::toText(e.evaluate(FakeContext())), expected);
}

void TstExpression::parseErrors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("empty") << "  ";
    QTest::newRow("open quote") << "'abc";
    QTest::newRow("dangling operator") << "1 +";
    QTest::newRow("unknown function") << "Foo(1)";
    QTest::newRow("wrong arity") << "Trim(1, 2)";
    QTest::newRow("field without name") << "m1.";
    QTest::newRow("open parenthesis") << "(1 + 2";
    QTest::newRow("unclosed angle field") << "<m1.\"A\" = 1";
    QTest::newRow("quoted name alone") << "\"KOD\"";
    QTest::newRow("trailing tokens") << "1 2";
    QTest::newRow("stray character") << "1 ; 2";
    QTest::newRow("nested too deeply") << QString(100000, u'(') + u'1' + QString(100000, u')');
    QTest::newRow("negated too deeply") << QString(100000, u'-') + u'1';
}

void TstExpression::parseErrors()
{
    QFETCH(QString, expression);
    QString error;
    QVERIFY(!Expression::parse(expression, &error).isValid());
    QVERIFY(!error.isEmpty());
}

void TstExpression::templates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("problems");

    QTest::newRow("literal only") << "Kalite Kodu:"
                                  << ""
                                  << "Kalite Kodu:" << 0;
    QTest::newRow("two parts") << "[m1.ADET] adet, [m1.\"Kumaş Tanımı\"]"
                               << ""
                               << "12 adet, Süprem" << 0;
    QTest::newRow("page of pages") << "Sayfa [PAGE#] / [TOTALPAGES#]"
                                   << ""
                                   << "Sayfa 2 / 5" << 0;
    QTest::newRow("display format on numbers") << "[m1.QTY] TL"
                                               << "#,##0.00"
                                               << "1.234,50 TL" << 0;
    QTest::newRow("display format on a decimal") << "[m1.TUTAR]"
                                                 << "#,##0.00"
                                                 << "1.234,50" << 0;
    QTest::newRow("display format on a date") << "[m1.KAYIT]"
                                              << "dd.MM.yyyy"
                                              << "16.12.2026" << 0;
    QTest::newRow("display format leaves text") << "[m1.\"Kumaş Tanımı\"]"
                                                << "#,##0.00"
                                                << "Süprem" << 0;
    QTest::newRow("bracket inside quotes") << "[IIF(m1.FLAG, '[x]', '[ ]')] tamam"
                                           << ""
                                           << "[x] tamam" << 0;
    QTest::newRow("nested brackets") << "[IIF(1 = 1, 'a', 'b')][m1.ADET]"
                                     << ""
                                     << "a12" << 0;
    QTest::newRow("unclosed bracket is literal") << "En [m1.ADET"
                                                 << ""
                                                 << "En [m1.ADET" << 0;
    QTest::newRow("broken part stays literal") << "a [1 +] b [m1.ADET]"
                                               << ""
                                               << "a [1 +] b 12" << 1;
    QTest::newRow("angle field in template") << "[<m1.\"KALITE_KODU\">]"
                                             << ""
                                             << "  K-100 " << 0;
}

void TstExpression::templates()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QFETCH(int, problems);
    QStringList found;
    const TextTemplate t = TextTemplate::parse(text, &found);
    QCOMPARE(t.render(FakeContext(), format), expected);
    QCOMPARE(found.size(), problems);
}

void TstExpression::totalPagesAndAggregatesAreFound()
{
    QVERIFY(TextTemplate::parse(u"Sayfa [PAGE#] / [TOTALPAGES#]").usesTotalPages());
    QVERIFY(!TextTemplate::parse(u"Sayfa [PAGE#]").usesTotalPages());
    QVERIFY(Expression::parse(u"IIF(PAGE# = TOTALPAGES#, 'son', '')").usesTotalPages());

    const Expression e = Expression::parse(u"SUM(m1.QTY * 2, Data) + COUNT(Detail) + COUNT()");
    const QVector<const AggregateCall*> calls = e.aggregates();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0]->function, AggregateCall::Function::Sum);
    QCOMPARE(calls[0]->band, QStringLiteral("Data"));
    QCOMPARE(values::toText(calls[0]->argument.evaluate(FakeContext())), QStringLiteral("2469"));
    QCOMPARE(calls[1]->band, QStringLiteral("Detail"));
    QVERIFY(calls[2]->band.isEmpty());
}

void TstExpression::fieldReferenceReadsBack()
{
    const QString reference = Expression::fieldReference(u"m1", u"En \"Width\"");
    QCOMPARE(reference, QStringLiteral("m1.\"En \"\"Width\"\"\""));
    QCOMPARE(TextTemplate::parse(u'[' + reference + u']').render(FakeContext()), QStringLiteral("150 cm"));
}

QTEST_GUILESS_MAIN(TstExpression)
#include "tst_expression.moc"
