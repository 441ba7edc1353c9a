#pragma once

#include <QList>
#include <QString>

#include "core/ui/tinserteditform.h"

class QLineEdit;
class QTableWidget;

// The group dialog of "Kullanıcı Tanımları": name, description and the
// group's rights. Rows are never added or removed here; a new group starts
// from the default list with every flag ticked.
class TfrmUserGrupIU : public TInsertEditForm {
    Q_OBJECT
public:
    struct DefaultRight {
        QString code;
        QString name;
    };
    // The rights a new group receives, in order; SIRA is the position.
    static const QList<DefaultRight>& defaultRights();

    // Columns of the rights grid.
    enum Column { ColKey, ColCode, ColName, ColView, ColEdit, ColSira, ColumnCount };

    explicit TfrmUserGrupIU(QWidget* parent = nullptr);
    ~TfrmUserGrupIU() override;

    QLineEdit* edGrupAdi = nullptr;
    QLineEdit* edAciklama = nullptr;
    QTableWidget* grdRights = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void loadRecord() override;
    void saveDetails() override;

private:
    void addRightRow(const QVariant& key, const QString& code, const QString& name, bool view, bool edit, int sira);
    bool isTicked(int row, int column) const;

    bool m_prepared = false;
};
