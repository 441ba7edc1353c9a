#pragma once

#include <functional>

#include <QString>

// Keys of roll documents and roll lines. The tables have no generator, so a
// key is the highest one plus one; two workstations can draw the same key
// at once, so an insert that clashes on the primary key draws again past it.
// Returns the key the row was stored under.
int insertWithNewKey(const QString& table, const QString& primaryKey, int start,
                     const std::function<void(int key)>& insert);

// CEKILIST_STOK_ANA (documents, from 100) and CEKILIST_STOK (roll lines).
int insertDocument(const std::function<void(int key)>& insert);
int insertRollLine(const std::function<void(int key)>& insert);
