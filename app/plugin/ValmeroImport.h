/* The interface between Valmero and an import plug-in (a shared library in the program's
 * plug-in folder). The plug-in exports
 *
 *     int32_t ImportSS(ValmeroImportStream *stream);
 *
 * which writes one data-object record of the class DC_SUPER_DATA (the class library's record
 * format, docs/records.md) through stream->Write and returns 0; any other result is a failure.
 * The host owns the stream; Write returns non-zero when the host refuses more bytes. */
#ifndef VALMERO_IMPORT_H
#define VALMERO_IMPORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ValmeroImportStream {
    void *Host;
    int32_t (*Write)(void *host, const void *data, uint32_t size);
} ValmeroImportStream;

typedef int32_t (*ValmeroImportSSProc)(ValmeroImportStream *stream);

#ifdef __cplusplus
}
#endif

#endif
