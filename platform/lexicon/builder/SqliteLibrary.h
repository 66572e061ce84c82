// SQLite, opened when the lexicon is first read or built rather than at every start: the
// program's start then spends nothing on its symbols. Call through the table:
// Sqlite().sqlite3_step(...).
#pragma once

#include <sqlite3.h>

#include "LateLibrary.h"

#define VALMERO_SQLITE_FUNCTIONS(X)                                                                       \
    X(sqlite3_open_v2) X(sqlite3_close) X(sqlite3_errmsg) X(sqlite3_exec) X(sqlite3_db_config)            \
    X(sqlite3_prepare_v2) X(sqlite3_finalize) X(sqlite3_reset) X(sqlite3_clear_bindings) X(sqlite3_step)  \
    X(sqlite3_bind_text) X(sqlite3_bind_int64) X(sqlite3_column_text) X(sqlite3_column_int)               \
    X(sqlite3_column_int64) X(sqlite3_value_text) X(sqlite3_result_text) X(sqlite3_create_function)       \
    X(sqlite3_serialize) X(sqlite3_free)

VALMERO_LATE_TABLE(TSqliteLibrary, VALMERO_SQLITE_FUNCTIONS, "libsqlite3.so.0")

// The process's SQLite; throws EQXException saying why when it cannot be loaded.
const TSqliteLibrary &Sqlite();
