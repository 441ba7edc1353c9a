#pragma once

#include <QTreeWidget>

#include "platform/report/data/datasets.h"

namespace orv::report {

// Drag payload of a field: "<data set>\n<field display name>" in UTF-8.
inline const QString kFieldMimeType = QStringLiteral("application/x-orvela-report-field");

struct FieldDrop {
    QString dataSet;
    QString field;
    bool isValid() const { return !dataSet.isEmpty() && !field.isEmpty(); }
    // The text of an object bound to the field: [dataSet."field"].
    QString reference() const;
};

FieldDrop fieldFromMime(const QMimeData* mime);

// "Veri": the attached data sets under their user names with their fields
// under the names a design uses (aliases, hidden fields left out). Fields
// drag onto bands.
class DataTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit DataTree(QWidget* parent = nullptr);

    void setDataSets(const DataSets& dataSets);
    QTreeWidgetItem* fieldItem(const QString& dataSet, const QString& field) const;
    // Exposed so the drop target can be fed without a desktop drag loop.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override { return {kFieldMimeType}; }
};

}  // namespace orv::report
