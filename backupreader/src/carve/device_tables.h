/*
** The device tables whose deleted rows the readers give back, each with what
** its schema cannot say: the columns that name a row (so that an earlier
** state of a live row is not taken for a deleted one) and its date columns,
** whose non-zero values a phone wrote between 2001 and 2100.
*/
#ifndef DEVICE_TABLES_H
#define DEVICE_TABLES_H

#include "carve/table_shape.h"

namespace br::carve {

// The shape of table in db, with what the list above knows of it.
TableShape DeviceTableShape(DeviceDatabase &db, const char *table);

} // namespace br::carve

#endif
