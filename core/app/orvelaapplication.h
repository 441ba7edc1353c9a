#pragma once

#include <QApplication>

// The application object of Orvela: an error that escapes an event handler
// is shown by AppException instead of ending the program.
class OrvelaApplication : public QApplication {
    Q_OBJECT
public:
    OrvelaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
