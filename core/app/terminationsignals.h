#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end Orvela as closing it does: every running
// event loop is left (open dialogs close unsaved), the start-up unwinds and
// the connection and the instance lock are released; the process ends within
// ten seconds in any case. Without this the database client takes these
// signals for itself and shuts the embedded engine down under a program
// that goes on running.
class TerminationSignals : public QObject {
public:
    // Installs the handlers; the database client must be loaded already,
    // so that its own handlers are the ones replaced.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};
