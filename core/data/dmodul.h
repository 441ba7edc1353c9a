#pragma once

#include "core/data/installconfig.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Values the shipment dialog hands to the shipment lists.
struct TDKIUrunGonderi {
    QVariant dTarih;
    QVariant dNot;
    QVariant dSiparisNo;
    QVariant dLotNo;
    QVariant dMetraj;
};

// Owner of the program's one connection and transaction, the own-company and
// active-place data sets, and the logged-in user's identity.
class TDataModul {
public:
    explicit TDataModul(InstallConfig config = InstallConfig::load());
    ~TDataModul();

    // Connects to the stored location and prepares the database. False when
    // the connection failed; the user has then been told.
    bool ConnectDatabase();
    void PrepareDatabase();

    // The location read at every connect ("server:path" or a bare path).
    // Defaults to the program folder's data/ndb.gdb; the start-up installs
    // the database-location file's reader.
    std::function<QString()> locationReader;
    // The schema upgrade run by PrepareDatabase; installed by the start-up.
    std::function<void(TDataModul&)> upgrade;

    const InstallConfig& config() const { return m_config; }

    // Rights of the logged-in user (UName): whichRight 'v' view, 'e' edit.
    bool userPrivilege(const QString& rightCode, QChar whichRight);
    bool privilege_delete(const QString& rightCode);
    // Sets the main menu's visibility from the view rights; the main window
    // installs what it does, since this module knows no windows.
    void privilege_menu()
    {
        if (menuRights)
            menuRights();
    }
    std::function<void()> menuRights;

    orv::db::Connection cnn;
    orv::db::Query qrSelfCompany;
    orv::db::Query qrAktifFuar;

    QString UName;
    QString UAdiSoyadi;
    bool ResimEklendi = false;

private:
    InstallConfig m_config;
};

// The one instance, alive from start-up to the end of the program.
extern TDataModul* DataModul;
