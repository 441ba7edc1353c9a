/*
 * Fills a connected database with a small item table and supplies the query that reads it back in
 * id order. create takes the connection, and pngPicture encodes the image for the third row in
 * memory.
 */
#pragma once

#include <QBuffer>
#include <QDate>
#include <QImage>

#include "platform/db/query.h"
#include "tests/support/testdb.h"

// Three rows that cover the column kinds, their nulls and the Turkish
// dotted capital I.
namespace itemtable {

inline QByteArray pngPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void create(orv::db::Connection& c)
{
    orv::test::runStatements(
        c, {
               "create table item (id integer not null primary key, code varchar(20), amount numeric(15,2),"
               " qty integer, price double precision, made date, flag smallint, kind integer, pic blob sub_type 0)",
               "insert into item values (1, 'A-1', 1234.5, 3, 2.5, '2024-01-31', 1, 10, null)",
               "insert into item values (2, 'b-2', -0.5, null, null, null, 0, 20, null)",
           });
    // The third row is bound through parameters, since the PNG bytes cannot stand in the statement
    // text.
    orv::db::Query insert(c, "insert into item values (3, :code, null, 7, 1000000, '2023-12-01', null, 99, :pic)");
    insert.setParam(u"code", QStringLiteral("İz"));
    insert.setParam(u"pic", pngPicture());
    insert.execute();
    // The retaining commit keeps the transaction open, so the connection stays usable at once.
    c.transaction().commitRetaining();
}

inline const char* kSelect = "select * from item order by id";

}  // namespace itemtable
