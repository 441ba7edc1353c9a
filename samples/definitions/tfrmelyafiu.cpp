#include "samples/definitions/tfrmelyafiu.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmElyafIU::TfrmElyafIU(QWidget* parent)
    : TInsertEditForm(parent)
{
    auto* form = new QFormLayout(body());
    edElyaf = new QLineEdit;
    edElyaf->setMaxLength(40);
    form->addRow(QStringLiteral("Elyaf Tanımı *"), edElyaf);
    bindColumn("Elyaf", edElyaf);
    keyParam = "TanimID";
    SQLStr.insert = "insert into \"elyaf_tanimlari\" (\"Elyaf\") values (:Elyaf) returning \"TanimID\"";
    SQLStr.modify = "update \"elyaf_tanimlari\" set \"Elyaf\" = :Elyaf where \"TanimID\" = :TanimID";
    SQLStr.refresh = "select * from \"elyaf_tanimlari\" where \"TanimID\" = :TanimID";
}
