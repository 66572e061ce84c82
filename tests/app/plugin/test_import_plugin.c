/* The import plug-in of the tests: writes a DC_SUPER_DATA record by hand, as a plug-in built
 * apart from Valmero would. VALMERO_TEST_PLUGIN_MODE chooses the behaviour: unset, the record
 * with three objects; "fail", result 1; "empty", result 0 and nothing written; "flood", bytes
 * until the host refuses. */
#include "ValmeroImport.h"

#include <stdlib.h>
#include <string.h>

static int Put(ValmeroImportStream *s, const void *data, uint32_t size)
{
    return s->Write(s->Host, data, size);
}

static void U8(ValmeroImportStream *s, uint8_t v) { Put(s, &v, 1); }
static void U16(ValmeroImportStream *s, uint16_t v)
{
    uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)};
    Put(s, b, 2);
}
static void U32(ValmeroImportStream *s, uint32_t v)
{
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    Put(s, b, 4);
}
static void Str(ValmeroImportStream *s, const char *text)
{
    U32(s, (uint32_t)strlen(text));
    Put(s, text, (uint32_t)strlen(text));
}
/* item entry head: name, type code, flag "valid" */
static void Item(ValmeroImportStream *s, const char *name, uint8_t type)
{
    Str(s, name);
    U8(s, type);
    U8(s, 2);
}

static void Object(ValmeroImportStream *s, uint8_t typ, const char *name)
{
    Str(s, "TQXDataClassObject");
    Str(s, "DC_SUPER_OBJECT");
    U16(s, 0);
    U32(s, 2);
    Item(s, "Typ", 2);
    U8(s, typ);
    Item(s, "Name", 9);
    Str(s, name);
}

int32_t ImportSS(ValmeroImportStream *s)
{
    const char *mode = getenv("VALMERO_TEST_PLUGIN_MODE");
    if (mode && strcmp(mode, "fail") == 0)
        return 1;
    if (mode && strcmp(mode, "empty") == 0)
        return 0;
    if (mode && strcmp(mode, "flood") == 0) {
        static const char block[4096];
        while (Put(s, block, sizeof block) == 0) {
        }
        return 0;
    }
    Str(s, "DC_SUPER_DATA");
    U16(s, 0);
    U32(s, 3);
    Item(s, "Predmet oceneni", 4);
    U32(s, 91);
    Item(s, "Druh casti", 2);
    U8(s, 1);
    Item(s, "Objects", 21);
    U16(s, 0);
    U16(s, 3);
    Object(s, 0, "Rodinny dum");
    Object(s, 7, "Studna");
    Object(s, 3, "Zahrada");
    return 0;
}
