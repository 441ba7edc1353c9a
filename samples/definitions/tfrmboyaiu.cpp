#include "samples/definitions/tfrmboyaiu.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmBoyaIU::TfrmBoyaIU(QWidget* parent) : TInsertEditForm(parent)
{
    auto* form = new QFormLayout(body());
    EIslem = new QLineEdit(body());
    EIslem->setObjectName(QStringLiteral("EIslem"));
    EIslem->setMaxLength(25);
    form->addRow(QStringLiteral("İşlem Tanımı *"), EIslem);
    bindColumn(QStringLiteral("Islem"), EIslem);
    requireField(EIslem, QStringLiteral("'İşlem Tanımı' alanı boş geçilemez!"));
    keyParam = QStringLiteral("TanimID");
    SQLStr.refresh = QStringLiteral(R"(select * from "boyama_islemleri" where "TanimID" = :TanimID)");
    SQLStr.modify = QStringLiteral(R"(update "boyama_islemleri" set "Islem" = :Islem where "TanimID" = :TanimID)");
    SQLStr.insert = QStringLiteral(R"(insert into "boyama_islemleri" ("Islem") values (:Islem))");
}

void TfrmBoyaIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    EIslem->setFocus();
}
