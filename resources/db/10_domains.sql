/* Domains and exceptions shared by every table script. */

CREATE DOMAIN DMN_CREATEDDATE AS TIMESTAMP DEFAULT 'now';

CREATE DOMAIN DMN_RECORDDATE AS TIMESTAMP DEFAULT CURRENT_TIMESTAMP;

/* NULL reads as 0 everywhere, but new rows store 0 so that filters on = 0 find them. */
CREATE DOMAIN DMN_BOOLEAN AS SMALLINT DEFAULT 0;

/* Raised when a knitted sample is deleted while its stock card still carries movements;
   the message is replaced by a specific text at the raise. */
CREATE EXCEPTION EXC_NUMUNE_STOK_HAREKETI 'Ürün silinemez! Ürünün stok kartında stok hareketleri var.';

COMMIT;
