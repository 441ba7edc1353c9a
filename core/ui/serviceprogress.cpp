#include "core/ui/serviceprogress.h"

#include <exception>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>

#include "core/data/databasebackup.h"

ServiceProgress::ServiceProgress(QPlainTextEdit* memo, QProgressBar* bar, QString secret)
    : m_memo(memo), m_bar(bar), m_secret(std::move(secret))
{}

void ServiceProgress::start()
{
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
}

void ServiceProgress::run(const Work& work)
{
    // Receives what the worker posts, on this thread, in the order posted:
    // every line before the end.
    QObject mailbox;
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    const auto post = [&mailbox](std::function<void()> call) {
        QMetaObject::invokeMethod(&mailbox, std::move(call), Qt::QueuedConnection);
    };
    QThread* worker = QThread::create([&] {
        try {
            work([&post, this](const QString& text) { post([this, text] { line(text); }); });
        } catch (...) {
            failure = std::current_exception();
        }
        post([&] {
            done = true;
            loop.quit();
        });
    });
    worker->start();
    loop.exec();
    // Left early only when the program is being ended: the work is waited
    // for, its remaining lines are dropped with the mailbox.
    worker->wait();
    delete worker;
    if (!done)
        QCoreApplication::removePostedEvents(&mailbox);
    if (failure)
        std::rethrow_exception(failure);
}

void ServiceProgress::line(const QString& text)
{
    m_memo->appendPlainText(orv::backup::withoutSecret(text, m_secret));
    if (m_bar->value() >= 10)
        m_bar->setValue(0);
    m_bar->setValue(m_bar->value() + 1);
}

void ServiceProgress::failed(const QString& what, const QString& error)
{
    m_memo->appendPlainText(QString());
    m_memo->appendPlainText(what);
    m_memo->appendPlainText(QString());
    m_memo->appendPlainText(orv::backup::withoutSecret(error, m_secret));
}

void ServiceProgress::finish() { m_bar->setValue(0); }
