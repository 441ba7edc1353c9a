#include "samples/definitions/tfrmfuariu.h"

#include "platform/uikit/editors/dateedit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

TfrmFuarIU::TfrmFuarIU(QWidget* parent) : TInsertEditForm(parent)
{
    auto* form = new QFormLayout(body());
    EFuar = new QLineEdit(body());
    EFuar->setObjectName(QStringLiteral("EFuar"));
    EFuar->setMaxLength(60);
    EBaslamaTarihi = new orv::ui::DateEdit(body());
    EBaslamaTarihi->setObjectName(QStringLiteral("EBaslamaTarihi"));
    EBitisTarihi = new orv::ui::DateEdit(body());
    EBitisTarihi->setObjectName(QStringLiteral("EBitisTarihi"));
    ENot = new QLineEdit(body());
    ENot->setObjectName(QStringLiteral("ENot"));
    ENot->setMaxLength(100);
    form->addRow(QStringLiteral("Yer Tanımı *"), EFuar);
    form->addRow(QStringLiteral("Başlama Tarihi"), EBaslamaTarihi);
    form->addRow(QStringLiteral("Bitiş Tarihi"), EBitisTarihi);
    form->addRow(QStringLiteral("Not"), ENot);

    bindColumn(QStringLiteral("Fuar"), EFuar);
    bindColumn(QStringLiteral("NotTxt"), ENot);
    // The date editors expose their value through value()/setValue() only, so
    // the dates go through loadRecord() and extraParam() (null when empty).
    requireField(EFuar, QStringLiteral("'Yer' alanı boş geçilemez!"));

    // The key comes from the table's trigger, so the insert leaves it out.
    keyParam = QStringLiteral("FuarID");
    SQLStr.insert = QStringLiteral(
        "insert into \"fuar_tanimlari\" (\"Fuar\", \"BaslamaTarihi\", \"BitisTarihi\", \"NotTxt\")"
        " values (:Fuar, :BaslamaTarihi, :BitisTarihi, :NotTxt)");
    SQLStr.modify = QStringLiteral(
        "update \"fuar_tanimlari\" set \"Fuar\" = :Fuar, \"BaslamaTarihi\" = :BaslamaTarihi,"
        " \"BitisTarihi\" = :BitisTarihi, \"NotTxt\" = :NotTxt where \"FuarID\" = :FuarID");
    SQLStr.refresh = QStringLiteral("select * from \"fuar_tanimlari\" where \"FuarID\" = :FuarID");
}

void TfrmFuarIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    QTimer::singleShot(0, EFuar, [this] { EFuar->setFocus(); });
}

void TfrmFuarIU::loadRecord()
{
    TInsertEditForm::loadRecord();
    if (qrSelect.isEmpty())
        return;
    EBaslamaTarihi->setValue(qrSelect.value(u"BaslamaTarihi"));
    EBitisTarihi->setValue(qrSelect.value(u"BitisTarihi"));
}

QVariant TfrmFuarIU::extraParam(const QString& name) const
{
    if (name == u"BaslamaTarihi")
        return EBaslamaTarihi->value();
    if (name == u"BitisTarihi")
        return EBitisTarihi->value();
    return TInsertEditForm::extraParam(name);
}
