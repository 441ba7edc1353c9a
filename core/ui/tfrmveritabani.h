#pragma once

#include "core/data/installconfig.h"
#include "platform/db/connection.h"

#include <QDialog>
#include <QStringView>

#include <memory>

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

    explicit TfrmVeritabani(QWidget* parent = nullptr);
    ~TfrmVeritabani() override;

private:
    void testConnection();
    void fillDefaults();
    void save();

    std::unique_ptr<Ui::TfrmVeritabani> m_ui;
    InstallConfig m_config;
    orv::db::Connection m_testConnection;
};
