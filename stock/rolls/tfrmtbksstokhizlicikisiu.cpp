#include "stock/rolls/tfrmtbksstokhizlicikisiu.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QTimer>

#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/messages.h"
#include "stock/rolls/rolltexts.h"

TfrmTBKSStokHizliCikisIU::TfrmTBKSStokHizliCikisIU(double& yeniMiktar, double maximum, QWidget* parent)
    : TInsertEditForm(parent), m_yeniMiktar(yeniMiktar)
{
    auto* form = new QFormLayout(body());
    edMiktar = new orv::ui::NumberEdit(body());
    edMiktar->setObjectName(QStringLiteral("edMiktar"));
    edMiktar->setDisplayFormat(QStringLiteral("#,##0.00"));
    // No more than the roll has left can be typed.
    edMiktar->setRange(0, maximum);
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
    m_yeniMiktar = value.toDouble();
    accept();
}

// The quantity starts at the most there is, so anything typed can only be
// less: the first keystroke replaces it, whenever the box gets the focus
// from the keyboard or from the dialog's opening.
bool TfrmTBKSStokHizliCikisIU::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edMiktar && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        QTimer::singleShot(0, edMiktar, [this] { edMiktar->selectAll(); });
    return TInsertEditForm::eventFilter(watched, event);
}

void TfrmTBKSStokHizliCikisIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    QTimer::singleShot(0, edMiktar, [this] {
        edMiktar->setFocus();
        edMiktar->selectAll();
    });
}
