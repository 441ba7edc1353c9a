/*
 * Holds the table of item types and looks them up by tag or by kind, where an item type pairs a
 * tag and a caption with a prototype object. Creating an object copies the prototype, so its size
 * and presets come along. The built-in table is filled once and then shared read-only.
 */
#include "platform/report/model/itemregistry.h"

namespace orv::report {

namespace {

ItemType makeType(const char* tag, const QString& caption, ReportObject::Kind kind, QSizeF size)
{
    ReportObject prototype = ReportObject::makeOfKind(kind, QString(), QRectF(QPointF(0, 0), size));
    return ItemType{QString::fromLatin1(tag), caption, prototype};
}

}  // namespace

// The lookups return pointers into this vector, so adding a type can invalidate pointers handed
// out before.
void ItemRegistry::add(ItemType type) { m_types.push_back(std::move(type)); }

const ItemType* ItemRegistry::byTag(QStringView tag) const
{
    for (const ItemType& type : m_types) {
        if (tag.compare(type.tag, Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

// Registration order decides here: "barcode" and "qrcode" share Kind::Barcode, and "barcode" is
// returned because it is registered first.
const ItemType* ItemRegistry::byKind(ReportObject::Kind kind) const
{
    for (const ItemType& type : m_types) {
        if (type.prototype.kind == kind)
            return &type;
    }
    return nullptr;
}

ReportObject ItemRegistry::create(QStringView tag) const
{
    const ItemType* type = byTag(tag);
    return type ? type->prototype : ReportObject();
}

void registerBuiltinItems(ItemRegistry& registry)
{
    using Kind = ReportObject::Kind;
    registry.add(makeType("text", QStringLiteral("Metin"), Kind::Text, {40.0, 5.0}));
    registry.add(makeType("picture", QStringLiteral("Resim"), Kind::Picture, {20.0, 20.0}));
    registry.add(makeType("barcode", QStringLiteral("Barkod"), Kind::Barcode, {50.0, 15.0}));
    // Differs from "barcode" only in its prototype and caption, so a search by kind cannot tell
    // the two apart.
    ItemType qr = makeType("qrcode", QStringLiteral("QR Kod"), Kind::Barcode, {20.0, 20.0});
    qr.prototype.symbology = Symbology::QrCode;
    qr.prototype.showText = false;
    registry.add(qr);
    registry.add(makeType("line", QStringLiteral("Çizgi"), Kind::Line, {40.0, 0.0}));
    registry.add(makeType("rectangle", QStringLiteral("Dikdörtgen"), Kind::Rectangle, {30.0, 20.0}));
    registry.add(makeType("checkbox", QStringLiteral("Onay Kutusu"), Kind::CheckBox, {4.0, 4.0}));
}

const ItemRegistry& builtinItems()
{
    static const ItemRegistry registry = [] {
        ItemRegistry r;
        registerBuiltinItems(r);
        return r;
    }();
    return registry;
}

}  // namespace orv::report
