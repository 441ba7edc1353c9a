#pragma once

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace orv::test {

// A python3 that has the openpyxl package, or empty. The Debian package
// installs into the system's python, which a developer's PATH may hide
// behind another one.
inline QString openpyxlPython()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable())
            continue;
        QProcess probe;
        probe.start(python, {"-c", "import openpyxl"});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

// Each filled cell of the workbook's first sheet as a spreadsheet program
// reads it (openpyxl): "B2" -> "int|30|#,##0.00" (Python type, value, the
// cell's number format).
inline QHash<QString, QString> workbookCells(const QString& python, const QString& xlsx)
{
    QProcess p;
    p.start(python, {"-c",
                     "import sys, json, openpyxl\n"
                     "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                     "print(json.dumps({c.coordinate: [type(c.value).__name__, str(c.value), c.number_format]\n"
                     "                  for row in sheet.iter_rows() for c in row if c.value is not None}))",
                     xlsx});
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    QHash<QString, QString> cells;
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (auto it = read.begin(); it != read.end(); ++it) {
        QStringList parts;
        for (const QJsonValue& v : it.value().toArray())
            parts << v.toString();
        cells.insert(it.key(), parts.join(u'|'));
    }
    return cells;
}

}  // namespace orv::test
