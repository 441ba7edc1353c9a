#include "core/ui/tfrmveritabani.h"

#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/locations.h"
#include "platform/uikit/messages.h"

#include "ui_tfrmveritabani.h"

TfrmVeritabani::TfrmVeritabani(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmVeritabani>())
{
    LoadDbLocation();
    m_config = InstallConfig::load();
    m_ui->setupUi(this);
    m_ui->edSunucu->setText(DbServer);
    m_ui->edVeritabani->setText(DbPath);
    connect(m_ui->btnTest, &QPushButton::clicked, this, &TfrmVeritabani::testConnection);
    connect(m_ui->btnVarsayilan, &QPushButton::clicked, this, &TfrmVeritabani::fillDefaults);
    connect(m_ui->btnTamam, &QPushButton::clicked, this, &TfrmVeritabani::save);
}

TfrmVeritabani::~TfrmVeritabani() = default;

// The attachment is dropped again at once: a test connection left open would
// hold the database for as long as the dialog stays up.
void TfrmVeritabani::testConnection()
{
    try {
        orv::db::ConnectParams params;
        params.database = orv::dblocation::databaseName(m_ui->edSunucu->text(), m_ui->edVeritabani->text());
        params.user = m_config.dbAdminUser;
        params.password = m_config.dbAdminPassword;
        params.charset = QStringLiteral("WIN1254");
        m_testConnection.open(params);
        m_testConnection.close();
    } catch (const std::exception& e) {
        orv::ui::showError(ErrorText(e));
        return;
    }
    orv::ui::showInformation(kTextConnected.toString());
}

// On this platform the default database is a file of the embedded engine,
// so the default has no server.
void TfrmVeritabani::fillDefaults()
{
    m_ui->edSunucu->clear();
    m_ui->edVeritabani->setText(DefaultDatabasePath());
}

void TfrmVeritabani::save()
{
    try {
        WriteDbLocation(JoinServerPath(m_ui->edSunucu->text(), m_ui->edVeritabani->text()));
    } catch (const DbLocationError& e) {
        orv::ui::showError(e.message());
        return;
    }
    accept();
}
