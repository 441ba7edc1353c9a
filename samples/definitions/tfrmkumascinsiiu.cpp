#include "samples/definitions/tfrmkumascinsiiu.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmKumasCinsiIU::TfrmKumasCinsiIU(QWidget* parent)
    : TInsertEditForm(parent)
{
    auto* form = new QFormLayout(body());
    EIslem = new QLineEdit;
    EIslem->setMaxLength(70);
    form->addRow(QStringLiteral("İşlem Tanımı *"), EIslem);
    bindColumn("KumasCinsi", EIslem);
    requireField(EIslem, QStringLiteral("'%s' alanı boş geçilemez!").replace("%s", "İşlem Tanımı"));
    keyParam = "TanimID";
    SQLStr.insert = "insert into \"kumas_cinsleri\" (\"KumasCinsi\") values (:KumasCinsi)";
    SQLStr.modify = "update \"kumas_cinsleri\" set \"KumasCinsi\" = :KumasCinsi where \"TanimID\" = :TanimID";
    SQLStr.refresh = "select * from \"kumas_cinsleri\" where \"TanimID\" = :TanimID";
}

void TfrmKumasCinsiIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    EIslem->setFocus();
}
