#pragma once

#include <functional>

#include <QString>
#include <QStringView>
#include <QVector>

#include "platform/report/model/extraattributes.h"

namespace orv::report {

// The XML attributes of one model type: how each is written and read. The
// writer leaves out values equal to the default, and the reader keeps every
// attribute it does not know in the element's extra attributes.
template <class T>
class AttributeTable {
public:
    struct Entry {
        QString name;
        std::function<QString(const T&)> get;
        std::function<bool(T&, QStringView)> set;  // false = malformed value
        bool always = false;                       // written even when default
    };

    AttributeTable& add(const char* name, std::function<QString(const T&)> get,
                        std::function<bool(T&, QStringView)> set, bool always = false)
    {
        m_entries.push_back(Entry{QString::fromLatin1(name), std::move(get), std::move(set), always});
        return *this;
    }
    const QVector<Entry>& entries() const { return m_entries; }
    const Entry* find(QStringView name) const
    {
        for (const Entry& e : m_entries) {
            if (e.name == name)
                return &e;
        }
        return nullptr;
    }

private:
    QVector<Entry> m_entries;
};

}  // namespace orv::report
