#pragma once

#include <QString>

class QPlainTextEdit;
class QProgressBar;

// The memo and the moving bar of the backup and restore windows: every line
// the server sends is added as it arrives, the bar steps 1 to 10 and starts
// again, and pending events run so the window repaints. The account's
// password is masked in every text.
class ServiceProgress {
public:
    ServiceProgress(QPlainTextEdit* memo, QProgressBar* bar, QString secret);

    void start();
    void line(const QString& text);
    // An empty line, the failure text, an empty line and the error.
    void failed(const QString& what, const QString& error);
    void finish();

private:
    QPlainTextEdit* m_memo;
    QProgressBar* m_bar;
    QString m_secret;
};
