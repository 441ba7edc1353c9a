#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/data/installconfig.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

// Values the shipment dialog hands to the shipment lists.
struct TDKIUrunGonderi {
    QVariant dTarih;
    QVariant dNot;
    QVariant dSiparisNo;
    QVariant dLotNo;
    QVariant dMetraj;
};

// The own firm as every report design sees it: the report data set of this
// user name over qrSelfCompany, its fields under these display names, the
// key, the role flags and the bookkeeping columns not offered to a design.
struct RpCompany {
    static inline const QString kUserName = QStringLiteral("rpCompany");
    static inline const QString kAliases = QStringLiteral(
        "FirmaKodu=Firma Kodu\nTicariAd=Ticari Adı\nAdres=Adres\nTelefon=Telefon\nFaks=Faks\nEPosta=EPosta\n"
        "URL=URL\nNotTxt=Not\nLogo=Logo");
    static inline const QStringList kHiddenFields = {
        QStringLiteral("FirmaID"),   QStringLiteral("TypeMusteri"), QStringLiteral("TypeBoyahane"),
        QStringLiteral("TypeIplik"), QStringLiteral("TypeKumas"),   QStringLiteral("TypeFason"),
        QStringLiteral("TypeDiger"), QStringLiteral("RecordDate"),  QStringLiteral("SelfCompany")};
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
    // Asked right after the connection, before anything is written: why the
    // database is not to be used (a schema older than the upgrade takes), or
    // empty. A refusal is shown and the connection closed unchanged.
    std::function<QString(TDataModul&)> refusal;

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
    void closeUnchanged();

    InstallConfig m_config;
};

// The one instance, alive from start-up to the end of the program.
extern TDataModul* DataModul;
