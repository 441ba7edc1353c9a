#include "stock/rolls/tfrmtbksstokhizlicikisiu.h"

#include <QFormLayout>
#include <QPushButton>
#include <QTimer>

#include "platform/text/formats.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/messages.h"
#include "stock/rolls/rolltexts.h"

TfrmTBKSStokHizliCikisIU::TfrmTBKSStokHizliCikisIU(double& yeniMiktar, double maximum, QWidget* parent)
    : TInsertEditForm(parent), m_yeniMiktar(yeniMiktar), m_maximum(maximum)
{
    auto* form = new QFormLayout(body());
    edMiktar = new orv::ui::NumberEdit(body());
    edMiktar->setObjectName(QStringLiteral("edMiktar"));
    edMiktar->setDisplayFormat(QStringLiteral("#,##0.00"));
    edMiktar->setValue(maximum);
    form->addRow(QStringLiteral("Miktar"), edMiktar);
    disconnect(btnKaydet, nullptr, this, nullptr);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmTBKSStokHizliCikisIU::kaydet);
}

void TfrmTBKSStokHizliCikisIU::kaydet()
{
    const QVariant value = edMiktar->value();
    if (value.isNull()) {
        orv::ui::showError(RollTexts::kRequired.arg(QStringLiteral("Miktar")));
        edMiktar->setFocus();
        return;
    }
    const double miktar = value.toDouble();
    if (miktar < 0 || miktar > m_maximum) {
        orv::ui::showError(kTooMuch.arg(orv::text::formatFloat(m_maximum, u"#,##0.00")));
        edMiktar->setFocus();
        return;
    }
    m_yeniMiktar = miktar;
    accept();
}

void TfrmTBKSStokHizliCikisIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    QTimer::singleShot(0, edMiktar, [this] {
        edMiktar->setFocus();
        edMiktar->selectAll();
    });
}
