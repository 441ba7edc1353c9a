#include "core/ui/tfrmveritabani.h"

#include <utility>

#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/locations.h"
#include "platform/text/win1254.h"
#include "platform/uikit/messages.h"
#include "ui_tfrmveritabani.h"

TfrmVeritabani::TfrmVeritabani(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmVeritabani>())
{
    LoadDbLocation();
    m_config = InstallConfig::load();
    m_ui->setupUi(this);
    m_ui->lblSunucuIpucu->setText(kTextServerHint.toString());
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

// The location file keeps 255 characters of code page 1254: anything else
// would be stored cut or as '?', and the next start would look elsewhere.
bool TfrmVeritabani::locationFits()
{
    const std::pair<QLineEdit*, QStringView> fields[] = {{m_ui->edSunucu, kCaptionServer},
                                                         {m_ui->edVeritabani, kCaptionPath}};
    for (const auto& [editor, caption] : fields) {
        const qsizetype outside = orv::text::firstOutsideWin1254(editor->text());
        if (outside >= 0) {
            orv::ui::showError(orv::dblocation::locationProblem(editor->text(), caption));
            editor->setFocus();
            return false;
        }
    }
    const QString problem = orv::dblocation::locationProblem(m_ui->edSunucu->text().trimmed() + u'@'
                                                             + m_ui->edVeritabani->text().trimmed());
    if (!problem.isEmpty()) {
        orv::ui::showError(problem);
        m_ui->edVeritabani->setFocus();
        return false;
    }
    return true;
}

void TfrmVeritabani::save()
{
    if (!locationFits())
        return;
    try {
        WriteDbLocation(JoinServerPath(m_ui->edSunucu->text(), m_ui->edVeritabani->text()));
    } catch (const DbLocationError& e) {
        orv::ui::showError(e.message());
        return;
    }
    accept();
}
