#pragma once

#include <QString>

// Lower-case hexadecimal MD5 of the text as 7-bit ASCII, every character
// outside ASCII becoming '?'; stored for users and sent for the web login.
QString PasswordHash(const QString& text);
