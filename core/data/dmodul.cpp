/*
 * Opens the program's database connection and brings it to a usable state. ConnectDatabase reads
 * the location, connects, lets the refusal hook inspect the database, opens the two shared data
 * sets and only then runs the upgrade hook and fills in a default setting. The constructor
 * publishes the object through DataModul, which the routines of dbroutines use to reach the
 * connection.
 */
#include "core/data/dmodul.h"

#include "core/data/dbroutines.h"
#include "core/data/locations.h"
#include "core/data/settings.h"
#include "platform/db/dberror.h"
#include "platform/uikit/messages.h"

TDataModul* DataModul = nullptr;

TDataModul::TDataModul(InstallConfig config) : qrSelfCompany(cnn), qrAktifFuar(cnn), m_config(std::move(config))
{
    locationReader = [] { return DefaultDatabasePath(); };
    qrSelfCompany.setSql(QStringLiteral("select * from \"firma_bilgileri\" where \"SelfCompany\"=1"));
    qrAktifFuar.setSql(QStringLiteral("select * from \"fuar_tanimlari\" where \"FuarID\" = :FuarID"));
    DataModul = this;
}

TDataModul::~TDataModul()
{
    // Clears the pointer only if it still names this object, so destroying an older instance
    // leaves a newer one reachable.
    if (DataModul == this)
        DataModul = nullptr;
}

bool TDataModul::ConnectDatabase()
{
    try {
        orv::db::ConnectParams params;
        params.database = locationReader();
        params.user = m_config.dbAdminUser;
        params.password = m_config.dbAdminPassword;
        params.charset = QStringLiteral("WIN1254");
        cnn.open(params);
        if (refusal) {
            const QString reason = refusal(*this);
            if (!reason.isEmpty()) {
                closeUnchanged();
                orv::ui::showError(reason);
                return false;
            }
        }
        qrSelfCompany.execute();
        qrAktifFuar.clearParams();
        qrAktifFuar.execute();
    } catch (const std::exception& e) {
        // The error may have come after the connection was opened. A failure of close is swallowed
        // so that the first error is the one shown.
        if (cnn.isOpen()) {
            try {
                cnn.close();
            } catch (const std::exception&) {
            }
        }
        orv::ui::showError(QStringLiteral("Veritabanıyla bağlantı kurulamadı! Uygulama sonlandırılacak\n\rHata:")
                           + ErrorText(e));
        return false;
    }
    PrepareDatabase();
    // Only an empty setting is filled, so a port already chosen is kept.
    if (GetSetting(QStringLiteral("TerminalPort")).isEmpty())
        SetSetting(QStringLiteral("TerminalPort"), QStringLiteral("COM1"));
    return true;
}

// Only reads ran on the connection; rolling back rather than committing
// keeps even the transaction's traces out of a refused database.
void TDataModul::closeUnchanged()
{
    // A failed rollback must not keep the close below from running.
    try {
        cnn.transaction().rollback();
    } catch (const std::exception&) {
    }
    cnn.close();
}

void TDataModul::PrepareDatabase()
{
    if (upgrade)
        upgrade(*this);
}
