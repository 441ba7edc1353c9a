#include "core/ui/tfrmneleryeni.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const char* const kChanges =
    "Orvela " ORVELA_VERSION "\n\n"
    "- Veritabanı bağlantısı ve veri katmanı yenilendi.\n"
    "- Veritabanı yapısı güncel sürüme getirildi.\n";
}

TfrmNelerYeni::TfrmNelerYeni(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNelerYeni"));
    setWindowTitle(QStringLiteral("Güncelleme Günlüğü"));
    auto* text = new QPlainTextEdit(QString::fromUtf8(kChanges), this);
    text->setObjectName(QStringLiteral("Memo1"));
    text->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(480, 320);
}
