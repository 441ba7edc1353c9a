#pragma once

#include <algorithm>

#include <QtTest>

#include "platform/report/model/reportdesign.h"

namespace orv::test {

// Every object inside its band's cell and every band on the page, so
// neighbouring labels and rows never overlap and nothing is cut at the
// paper edge. Use with QVERIFY(!QTest::currentTestFailed()) or as the
// test's last step.
inline void checkDesignGeometry(const orv::report::ReportDesign& design, const QString& name)
{
    for (const orv::report::DesignPage& page : design.pages) {
        const orv::report::PageSetup& setup = page.setup;
        const double printable = setup.orientedSize().width() - setup.margins.left() - setup.margins.right();
        const double printableHeight = setup.orientedSize().height() - setup.margins.top() - setup.margins.bottom();
        const double pageCell = setup.columns.count > 1 ? setup.columns.width : printable;
        QVERIFY2(pageCell * setup.columns.count <= printable + 0.01, qPrintable(name));
        for (const orv::report::Band& band : page.bands) {
            const QString where = name + u' ' + band.name;
            const double cell = band.columns.count > 1 ? band.columns.width : pageCell;
            QVERIFY2(cell * std::max(1, band.columns.count) <= printable + 0.01, qPrintable(where));
            QVERIFY2(band.height <= printableHeight, qPrintable(where));
            for (const orv::report::ReportObject& object : band.objects) {
                const QString what = where + u' ' + object.name;
                QVERIFY2(object.rect.left() >= 0 && object.rect.top() >= 0, qPrintable(what));
                QVERIFY2(object.rect.right() <= cell + 0.01, qPrintable(what));
                QVERIFY2(object.rect.bottom() <= band.height + 0.01, qPrintable(what));
            }
        }
    }
}

}  // namespace orv::test
