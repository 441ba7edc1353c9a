#include "core/ui/tfrmrestore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/backupseal.h"
#include "core/data/databasebackup.h"
#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/filequestions.h"
#include "core/data/waitcursor.h"
#include "core/kit/appexception.h"
#include "core/kit/dialogkeys.h"
#include "core/ui/serviceprogress.h"
#include "platform/uikit/messages.h"

TfrmRestore::TfrmRestore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRestore"));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    endProgram = [] { QCoreApplication::quit(); };

    EDosya = new QLineEdit(this);
    EDosya->setObjectName(QStringLiteral("EDosya"));
    btnGozat = new QToolButton(this);
    btnGozat->setObjectName(QStringLiteral("btnGozat"));
    btnGozat->setText(QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Sunucu"), this));
    fileRow->addWidget(EDosya, 1);
    fileRow->addWidget(btnGozat);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    PBar->setRange(0, 10);
    PBar->setValue(0);
    btnGeriYukle = new QPushButton(QStringLiteral("Geri Yükle"), this);
    btnGeriYukle->setObjectName(QStringLiteral("btnGeriYukle"));
    btnGeriYukle->setDefault(true);
    btnGeriYukle->setEnabled(false);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGeriYukle);
    buttons->addWidget(btnKapat);
    lblUzakSunucu = new QLabel(kUzakSunucu, this);
    lblUzakSunucu->setObjectName(QStringLiteral("lblUzakSunucu"));
    lblUzakSunucu->setWordWrap(true);
    lblUzakSunucu->setVisible(!orv::backup::serverIsThisComputer(DbServer));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(lblUzakSunucu);
    layout->addWidget(Memo, 1);
    layout->addWidget(PBar);
    layout->addLayout(buttons);
    resize(560, 400);

    connect(btnGozat, &QToolButton::clicked, this, &TfrmRestore::browse);
    connect(EDosya, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnGeriYukle->setEnabled(!text.isEmpty()); });
    connect(btnGeriYukle, &QPushButton::clicked, this, &TfrmRestore::GeriYukle);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmRestore::reject);
    DialogKeys::pressFocusedButtons(this);  // Enter on a button is that button's
}

void TfrmRestore::browse()
{
    const QString chosen = fileQuestions().openFileName(kFilter);
    if (!chosen.isEmpty())
        EDosya->setText(chosen);
}

void TfrmRestore::reject()
{
    if (!m_busy)
        QDialog::reject();
}

// The program's own attachment must be gone before the live file can be
// replaced; the main window is hidden meanwhile, as nothing may use the
// database.
void TfrmRestore::GeriYukle()
{
    if (!confirmed())
        return;
    btnGeriYukle->setEnabled(false);
    QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    if (mainWindow)
        mainWindow->hide();
    bool replaced = false;
    {
        QScopedValueRollback<bool> busy(m_busy, true);
        replaced = restore();
    }
    btnGeriYukle->setEnabled(!EDosya->text().isEmpty());
    if (replaced) {
        orv::ui::showInformation(kBasariylaTamamlandi);
        orv::ui::showInformation(kYenidenBaslat);
        accept();
        endProgram();
        return;
    }
    const bool connected = reconnect();
    if (mainWindow)
        mainWindow->show();
    if (connected)
        orv::ui::showWarning(m_backupDamaged ? kYedekBozuk : kMevcutKorundu);
}

namespace {

// When the backup was made: the engine's own stamp in the file where this
// computer can read it, else the time in one of our file names, else the
// file's time.
QString backupDate(const QString& file)
{
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    if (orv::backup::serverIsThisComputer(DbServer)) {
        const QDateTime made = orv::backup::seal::readHeader(file).made;
        if (made.isValid())
            return made.toString(format);
    }
    static const QRegularExpression stamp(QStringLiteral("Orvela_(\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(QFileInfo(file).fileName());
    if (m.hasMatch())
        return QDateTime::fromString(m.captured(1), QStringLiteral("yyyy_MM_dd_hh_mm_ss")).toString(format);
    const QFileInfo info(file);
    return info.exists() ? info.lastModified().toString(format) : TfrmRestore::kTarihBilinmiyor;
}

}  // namespace

// A mistaken Enter in the path box must not throw away the day's work: the
// question names what replaces the live database, and "Hayır" is its
// default.
bool TfrmRestore::confirmed()
{
    const QString file = EDosya->text();
    return orv::ui::ask(kOnay.arg(QDir::toNativeSeparators(file), backupDate(file)),
                        orv::ui::Buttons::YesNoDefaultNo)
           == orv::ui::Answer::Yes;
}

void TfrmRestore::setInputEnabled(bool enabled)
{
    EDosya->setEnabled(enabled);
    btnGozat->setEnabled(enabled);
    btnKapat->setEnabled(enabled);
}

// The engine's run takes a thread of its own (ServiceProgress::run); it
// uses only attachments of its own, never the program's connection, which
// is closed before and opened again after on this thread.
bool TfrmRestore::restore()
{
    const InstallConfig config = DataModul ? DataModul->config() : InstallConfig{};
    const orv::backup::ServerAccount account{DbServer.trimmed(), config.dbAdminUser, config.dbAdminPassword};
    const QString live = DbPath.trimmed();
    const QString file = EDosya->text();
    ServiceProgress progress(Memo, PBar, account.password);
    m_backupDamaged = false;
    WaitCursor wait;
    progress.start();
    setInputEnabled(false);
    const auto enabled = qScopeGuard([this] { setInputEnabled(true); });
    try {
        if (DataModul && DataModul->cnn.isOpen())
            DataModul->cnn.close();
        progress.run([&](const ServiceProgress::LineHandler& onLine) {
            orv::backup::restoreDatabase(account, live, file, onLine);
        });
        Memo->appendPlainText(kBasarili);
        progress.finish();
        return true;
    } catch (const orv::backup::BackupError& e) {
        m_backupDamaged = e.damagedBackup();
        progress.failed(kBasarisiz, e.message());
    } catch (const std::exception& e) {
        progress.failed(kBasarisiz, orv::backup::withoutSecret(ErrorText(e), account.password));
    }
    progress.finish();
    return false;
}

// After a failure the program goes on with the database it had; a failed
// reconnect goes to the application's handler and ends the program.
bool TfrmRestore::reconnect()
{
    if (!DataModul || DataModul->cnn.isOpen())
        return true;
    try {
        DataModul->cnn.open(DataModul->cnn.params());
        DataModul->qrSelfCompany.execute();
        return true;
    } catch (const std::exception& e) {
        AppException(e);
        endProgram();
        return false;
    }
}
