/* A stand-in for the older program's converter of its comparables file: the "older" file
   already holds the converted cards (i32 count, then the records), which it hands back in
   two pieces, provided it was given the data-class registry. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t readOldValOldPorovDB(const void *source, uint64_t sourceSize, void *sink,
                                                                    void (*write)(void *sink, const void *data,
                                                                                  uint64_t size),
                                                                    const void *dataClasses)
{
    if (dataClasses == 0)
        return 1;
    const uint64_t half = sourceSize / 2;
    write(sink, source, half);
    write(sink, (const char *)source + half, sourceSize - half);
    return 0;
}
