#pragma once

#include <QString>
#include <QVariant>

// Shared settings: rows of "ayar", the same for every workstation.
QString GetSetting(const QString& key);  // empty when the key has no row
void SetSetting(const QString& key, const QString& value);

// Workstation settings of section "Ayarlar" in the program's .ini file:
// "AktifEtiket" (integer, default 100) and "FILTER_N_TURU" (text, default
// empty). Any other key reads as an invalid QVariant and writes nothing.
QVariant ReadIniSetting(const QString& key);
void WriteIniSetting(const QString& key, const QVariant& value);
