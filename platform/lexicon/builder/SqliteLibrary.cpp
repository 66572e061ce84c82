#include "SqliteLibrary.h"

#include "QXException.h"

const TSqliteLibrary &Sqlite()
{
    // a failed load is tried again by the next call (the initialiser threw)
    static const TSqliteLibrary *const library = [] {
        static TSqliteLibrary loaded;
        if (!loaded.Open())
            throw EQXException(Utf8ToQX("Knihovnu SQLite nelze načíst: " + loaded.Error()));
        return &loaded;
    }();
    return *library;
}
