/*
 * Builds a two-level tree, data sets at the top and their fields below, and turns a dragged field
 * into mime data. Each field item carries its data set's name, so mimeData() can write the pair
 * without looking at the parent. fieldFromMime() is the reading half, used where the drop lands,
 * and answers with an empty FieldDrop when the payload doesn't fit.
 */
#include "platform/report/designer/datatree.h"

#include <QMimeData>

namespace orv::report {

namespace {

constexpr int kDataSetRole = Qt::UserRole + 1;

}  // namespace

QString FieldDrop::reference() const { return u'[' + dataSet + QStringLiteral(".\"") + field + QStringLiteral("\"]"); }

FieldDrop fieldFromMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(kFieldMimeType))
        return {};
    // The payload must split into exactly two parts, so a name that itself holds a newline makes
    // the drop invalid.
    const QStringList parts = QString::fromUtf8(mime->data(kFieldMimeType)).split(u'\n');
    if (parts.size() != 2)
        return {};
    return FieldDrop{parts[0], parts[1]};
}

DataTree::DataTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setSelectionMode(SingleSelection);
}

void DataTree::setDataSets(const DataSets& dataSets)
{
    clear();
    for (ReportDataSet* set : dataSets.all()) {
        auto* top = new QTreeWidgetItem(this, {set->userName()});
        // Without the selectable and drag flags a data set row can't start a drag; it just groups
        // its fields.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString& field : set->displayNames()) {
            auto* item = new QTreeWidgetItem(top, {field});
            item->setData(0, kDataSetRole, set->userName());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    expandAll();
}

QTreeWidgetItem* DataTree::fieldItem(const QString& dataSet, const QString& field) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        // The data set name matches in any letter case, the field name exactly.
        if (top->text(0).compare(dataSet, Qt::CaseInsensitive) != 0)
            continue;
        for (int f = 0; f < top->childCount(); ++f) {
            if (top->child(f)->text(0) == field)
                return top->child(f);
        }
    }
    return nullptr;
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Qt starts no drag when it gets null here.
    if (items.isEmpty() || items.first()->data(0, kDataSetRole).toString().isEmpty())
        return nullptr;
    const QTreeWidgetItem* item = items.first();
    auto* mime = new QMimeData;
    mime->setData(kFieldMimeType, (item->data(0, kDataSetRole).toString() + u'\n' + item->text(0)).toUtf8());
    mime->setText(FieldDrop{item->data(0, kDataSetRole).toString(), item->text(0)}.reference());
    return mime;
}

}  // namespace orv::report
