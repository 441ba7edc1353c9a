#pragma once

/* OrvelaLib: writes the built-in design of one report into the "reports"
 * table of an Orvela database whose attachment and transaction the caller
 * holds. Load it with dlopen("libOrvelaLib.so") and look up
 * ORVELALIB_EXPORT_NAME; the library needs nothing but the Firebird client.
 *
 * The report IDs it knows, with the ID constants of the calling programs:
 *   RN0001 - ReportID_Numune
 *   RZ0001 - ReportID_Ziyaret
 *   RF0001 - ReportID_FuarRaporu
 *   RK0001 - ReportID_Etiket
 *   RZ0002 - ReportID_Ziyaret_ShoowRoom
 *   RF0002 - ReportID_NumuneIstekTumu
 *   RK0002 - ReportID_TBKS_Etiket
 *   RZ0003 - ReportID_DKI_Ziyaret
 *   RZ0004 - ReportID_DKI_Ziyaret_ShoowRoom
 *   RN0002 - ReportID_DKI_Numune
 *   RK0003 - ReportID_DKI_Etiket
 *   RK0004 - ReportID_DKI_Etiket_Kucuk
 */

#include <ibase.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ORVELALIB_OK = 0,
    ORVELALIB_UNKNOWN_REPORT = 1, /* no built-in design of that ID; nothing was touched */
    ORVELALIB_BAD_ARGUMENT = 2,   /* a null ID, handle pointer or handle; nothing was touched */
    ORVELALIB_DATABASE_ERROR = 3  /* the database refused a statement; an inserted row stays committed */
};

#define ORVELALIB_EXPORT_NAME "RaporFabrikaAyarlari"

/* reportId: the report ID as text (exact, case-sensitive). connection and
 * transaction: the caller's open attachment and transaction of the client
 * library; they are used as they are and never opened, closed or freed. A
 * missing row is inserted and committed retaining, then the design is
 * written into it and committed retaining, so the transaction stays open
 * and the caller's earlier work in it is committed too. */
int RaporFabrikaAyarlari(const char* reportId, isc_db_handle* connection, isc_tr_handle* transaction);

typedef int (*RaporFabrikaAyarlariFunc)(const char* reportId, isc_db_handle* connection, isc_tr_handle* transaction);

#ifdef __cplusplus
}
#endif
