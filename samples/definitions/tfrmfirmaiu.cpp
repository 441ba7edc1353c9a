#include "samples/definitions/tfrmfirmaiu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

namespace {
QFormLayout* formOf(QWidget* body) { return static_cast<QFormLayout*>(body->layout()); }
}  // namespace

TfrmFirmaIU::TfrmFirmaIU(QWidget* parent) : TInsertEditForm(parent)
{
    new QFormLayout(body());
    setTable(QStringLiteral("firma_bilgileri"));
    setKey(QStringLiteral("FirmaID"), KeySource::NextId, 1000);
    edFirmaKodu = addText(QStringLiteral("Firma Kodu *"), QStringLiteral("FirmaKodu"), 15);
    edTicariAd = addText(QStringLiteral("Firma Ticari Adı"), QStringLiteral("TicariAd"), 50);
    edAdres = addText(QStringLiteral("Adres"), QStringLiteral("Adres"), 100);
    edTelefon = addText(QStringLiteral("Telefon"), QStringLiteral("Telefon"), 15);
    edFaks = addText(QStringLiteral("Faks"), QStringLiteral("Faks"), 15);
    edEPosta = addText(QStringLiteral("E-Posta"), QStringLiteral("EPosta"), 60);
    edURL = addText(QStringLiteral("Web Adresi"), QStringLiteral("URL"), 60);
    edNotTxt = addText(QStringLiteral("Not"), QStringLiteral("NotTxt"), 100);

    auto* group = new QGroupBox(QStringLiteral("Firma Tipi *"), body());
    group->setObjectName(QStringLiteral("gbFirmaTipi"));
    new QGridLayout(group);
    formOf(body())->addRow(group);
    cbMusteri = addFlag(QStringLiteral("Müşteri"), QStringLiteral("TypeMusteri"));
    cbBoyahane = addFlag(QStringLiteral("Boyahane"), QStringLiteral("TypeBoyahane"));
    cbIplik = addFlag(QStringLiteral("İplik Tedarikçisi"), QStringLiteral("TypeIplik"));
    cbKumas = addFlag(QStringLiteral("Kumaş Tedarikçisi"), QStringLiteral("TypeKumas"));
    cbFason = addFlag(QStringLiteral("Fason Tedarikçisi"), QStringLiteral("TypeFason"));
    cbDiger = addFlag(QStringLiteral("Diğer"), QStringLiteral("TypeDiger"));
}

QLineEdit* TfrmFirmaIU::addText(const QString& caption, const QString& column, int maxLength)
{
    auto* edit = new QLineEdit(body());
    edit->setObjectName(QStringLiteral("ed") + column);
    edit->setMaxLength(maxLength);
    formOf(body())->addRow(caption, edit);
    bindColumn(column, edit, caption);
    return edit;
}

QCheckBox* TfrmFirmaIU::addFlag(const QString& caption, const QString& column)
{
    auto* group = body()->findChild<QGroupBox*>(QStringLiteral("gbFirmaTipi"));
    auto* grid = static_cast<QGridLayout*>(group->layout());
    auto* check = new QCheckBox(caption, group);
    check->setObjectName(QStringLiteral("cb") + column);
    const int index = grid->count();
    grid->addWidget(check, index / 3, index % 3);
    bindColumn(column, check, caption);
    return check;
}

void TfrmFirmaIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    QTimer::singleShot(0, edFirmaKodu, [this] { edFirmaKodu->setFocus(); });
}
