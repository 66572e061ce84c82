// The message of one value check (XSD::Log) and the split of an element's message text.
//
// Log is one process-wide message with a terminate flag: the facets of a restriction
// chain append their texts while one value is checked, and the exporter reads them to
// prompt the user or to record an error. Texts are Windows-1250. UI thread only.
#pragma once

#include "QXString.h"

namespace XSD {

class Log {
public:
    enum Maintainance { Insert = 0, Set = 1, Append = 2 };

    static void SetMessage(const char *text) { _SetMessage(text, Set); }
    static void AppendMessage(const char *text) { _SetMessage(text, Append); }
    static void InsertMessage(const char *text) { _SetMessage(text, Insert); }
    static void _SetMessage(const char *text, Maintainance how);

    static void ClearMessage() { _ClearMessage(); }
    static void _ClearMessage();
    static bool IsEmpty() { return _IsEmpty(); }
    static bool _IsEmpty();
    static const char *GetMessage() { return _GetMessage(); }
    static const char *_GetMessage();

    static void SetTerminate(bool terminate);
    static bool IsTerminate();

    // Empties the message and clears the terminate flag.
    static void ReInit();
};

// Splits "label|section" at its last "|": true with both parts set. Without "|" the whole
// text is the label, section is left as it was, and the result is false. A null text
// changes nothing and gives false.
bool ExtractHlaska(const char *text, AnsiString &label, AnsiString &section);

}  // namespace XSD
