#pragma once

#include <QString>

// What an installation configures once, before any database access: the
// database administrator account, the outside addresses and the initial
// user password. Kept in one owner-only file beside the program; none of
// these values is compiled in, logged, shown or written to the error log.
struct InstallConfig {
    QString dbAdminUser = QStringLiteral("SYSDBA");
    QString dbAdminPassword;  // the embedded engine needs none
    QString updateHost;
    QString updateCaFile;  // a firm's own CA for its update host, beside the system store
    QString exchangeRateUrl;
    QString webServiceUrl;  // default written into WEB_URL
    QString initialUserPassword = QStringLiteral("1234");
    QString helpUrl1;
    QString helpUrl2;
    // Eight digits that open the settings window's advanced report panel;
    // empty keeps the panel closed.
    QString reportAccessCode;

    // Reads the file, creating it (mode 0600) with the defaults when missing.
    static InstallConfig load(const QString& path);
    static InstallConfig load();  // from InstallConfigPath()
    bool save(const QString& path) const;
};
