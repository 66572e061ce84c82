/* A stand-in for the older program's converter: the "older" file is already a current
   document, which it hands back unchanged, provided it was given both registries. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t readOldValDoc(const void *source, uint64_t sourceSize, void *sink,
                                                             void (*write)(void *sink, const void *data, uint64_t size),
                                                             const void *methodologies, const void *dataClasses)
{
    if (methodologies == 0 || dataClasses == 0)
        return 1;
    write(sink, source, sourceSize);
    return 0;
}
