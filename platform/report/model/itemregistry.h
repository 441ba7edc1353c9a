#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

#include "platform/report/model/reportobject.h"

namespace orv::report {

// One kind of object as the XML and the designer's toolbox know it. The
// prototype carries the kind, the default size (rect at 0,0) and any
// preset (a QR code is a barcode with the QR symbology).
struct ItemType {
    QString tag;
    QString caption;  // toolbox text
    ReportObject prototype;
};

// Tag <-> object kind table shared by the XML reader/writer and the
// designer's toolbox.
class ItemRegistry {
public:
    void add(ItemType type);
    const QVector<ItemType>& types() const { return m_types; }
    const ItemType* byTag(QStringView tag) const;
    // The first type registered for a kind: the tag the writer uses.
    const ItemType* byKind(ReportObject::Kind kind) const;
    ReportObject create(QStringView tag) const;  // prototype, or a Text object

private:
    QVector<ItemType> m_types;
};

void registerBuiltinItems(ItemRegistry& registry);
// A registry holding the built-in items, built on first use.
const ItemRegistry& builtinItems();

}  // namespace orv::report
