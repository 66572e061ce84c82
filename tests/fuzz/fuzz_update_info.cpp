// Fuzz target for the launcher's readers: the update description "Update.info" and the
// version text. The first two bytes pick the parse range of the version text, the rest is
// the input. A version that parses must come back the same from its "version.ini" text.
#include "UpdateInfo.h"
#include "ValmeroVersion.h"
#include "VersionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data) + 2, size - 2);
    TUpdateInfo info;
    ParseUpdateInfo(text, true, info);
    ParseUpdateInfo(text, false, info);

    const TQXString version(text);
    TValmeroVersion v;
    v.Parse(version, data[0], data[1]);
    v.Parse(version);
    if (!TValmeroVersion::IsEmpty(v)) {
        TValmeroVersion back;
        back.Parse(TQXString(VersionFileText(v)));
        if (back.Major != v.Major || back.Minor != v.Minor || back.Build != v.Build)
            std::abort();
        TValmeroVersion::ToString(v);
    }
    return 0;
}
