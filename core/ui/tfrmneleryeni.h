#pragma once

#include <QDialog>

#include "core/ui/changelog.h"

class QTextBrowser;

// "Güncelleme Günlüğü": every version with its date, database version and
// changes, newest first, from the log compiled into the program.
class TfrmNelerYeni : public QDialog {
    Q_OBJECT
public:
    static inline const QString kUnreadable = QStringLiteral("Güncelleme günlüğü okunamadı: %1");

    explicit TfrmNelerYeni(QWidget* parent = nullptr, const QString& source = ChangeLog::kBuiltIn);

    const ChangeLog& log() const { return m_log; }
    QTextBrowser* Memo1 = nullptr;

private:
    QString html() const;

    ChangeLog m_log;
};
