// The texts of the stream failures (Windows-1250), for the streams that raise them: data that
// end before what was to be read, a read and a write that failed (the system's reason, when
// there is one, follows after ": ").
#pragma once

const char *StreamEndsEarlyText();
const char *StreamReadErrorText();
const char *StreamWriteErrorText();
