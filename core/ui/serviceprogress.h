#pragma once

#include <functional>

#include <QString>

class QPlainTextEdit;
class QProgressBar;

// The memo and the moving bar of the backup and restore windows: every line
// the server sends is added as it arrives and the bar steps 1 to 10 and
// starts again. The account's password is masked in every text.
class ServiceProgress {
public:
    using LineHandler = std::function<void(const QString& line)>;
    using Work = std::function<void(const LineHandler& onLine)>;

    ServiceProgress(QPlainTextEdit* memo, QProgressBar* bar, QString secret);

    void start();
    // Runs the work on a thread of its own while this thread's events go on,
    // so the window repaints and the bar moves with every line however long
    // the engine takes. The work's exception is thrown again here, after
    // the lines it sent; none crosses the event loop. Should the program be
    // ended meanwhile, this waits for the work to end.
    void run(const Work& work);
    void line(const QString& text);
    // An empty line, the failure text, an empty line and the error.
    void failed(const QString& what, const QString& error);
    void finish();

private:
    QPlainTextEdit* m_memo;
    QProgressBar* m_bar;
    QString m_secret;
};
