#pragma once

#include <stddef.h>

/* The built-in designs, UTF-8 bytes of the report engine's XML, embedded at
 * build time from reportlib/designs/ (the table is generated). */
struct OrvelaDesign {
    const char* id;
    const unsigned char* bytes;
    size_t size;
};

extern const struct OrvelaDesign orvela_designs[];
extern const size_t orvela_design_count;
