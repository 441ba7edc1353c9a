#pragma once

#include <QString>

// Ends this user's running processes of one program file (matched by the
// executable's path, never by name), asking first and forcing after
// graceMs, and waits until they are gone. Returns how many were running.
int endRunningCopies(const QString& programFile, int graceMs = 3000);
