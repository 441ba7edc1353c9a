#pragma once

#include <functional>

#include <QHash>
#include <QString>

class QWidget;

// Window classes by their class name, so the main window can create a
// window from its name alone. Each module registers its windows from one
// registerWindows(WindowRegistry&) called by the start-up (no
// self-registering statics: static libraries would drop them).
class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static WindowRegistry& instance();

    void add(const QString& className, Factory factory);
    bool contains(const QString& className) const;
    QWidget* create(const QString& className, QWidget* parent) const;  // nullptr when unknown

private:
    QHash<QString, Factory> m_factories;
};
