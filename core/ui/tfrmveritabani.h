#pragma once

#include <memory>

#include <QDialog>
#include <QStringView>

#include "core/data/installconfig.h"
#include "platform/db/connection.h"

namespace Ui {
class TfrmVeritabani;
}

// Where the program finds its database: edits the database-location file
// and tries a connection before it is saved. Creating it reads the file and
// throws DbLocationError when the file is bad.
class TfrmVeritabani : public QDialog {
    Q_OBJECT
public:
    static constexpr QStringView kTextConnected = u"Bağlantı başarılı";
    // An empty server opens the file on this computer with the embedded engine.
    static constexpr QStringView kTextServerHint = u"(Boş ise sunucusuz: bu bilgisayardaki dosya)";
    static constexpr QStringView kCaptionServer = u"Firebird Sunucusu";
    static constexpr QStringView kCaptionPath = u"Veritabanı Yolu";

    explicit TfrmVeritabani(QWidget* parent = nullptr);
    ~TfrmVeritabani() override;

private:
    void testConnection();
    void fillDefaults();
    void save();
    bool locationFits();

    std::unique_ptr<Ui::TfrmVeritabani> m_ui;
    InstallConfig m_config;
    orv::db::Connection m_testConnection;
};
