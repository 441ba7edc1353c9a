#include "core/ui/serviceprogress.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "core/data/databasebackup.h"

ServiceProgress::ServiceProgress(QPlainTextEdit* memo, QProgressBar* bar, QString secret)
    : m_memo(memo), m_bar(bar), m_secret(std::move(secret))
{}

void ServiceProgress::start()
{
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    QCoreApplication::processEvents();
}

void ServiceProgress::line(const QString& text)
{
    m_memo->appendPlainText(orv::backup::withoutSecret(text, m_secret));
    if (m_bar->value() >= 10)
        m_bar->setValue(0);
    m_bar->setValue(m_bar->value() + 1);
    QCoreApplication::processEvents();
}

void ServiceProgress::failed(const QString& what, const QString& error)
{
    m_memo->appendPlainText(QString());
    m_memo->appendPlainText(what);
    m_memo->appendPlainText(QString());
    m_memo->appendPlainText(orv::backup::withoutSecret(error, m_secret));
}

void ServiceProgress::finish() { m_bar->setValue(0); }
