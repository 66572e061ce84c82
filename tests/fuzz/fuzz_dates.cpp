// Fuzz target for the parsers of typed dates, times, numbers and e-mail lists, and the
// date-time stream reader.
//
// The first byte picks the parser and the date format, the rest is the text (or stream).
// A parser must answer true or false; only the stream reader may raise, and only the
// library's exceptions. A crash, a hang or a sanitizer report is a finding.
#include "QXDate.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXString.h"
#include "Streams.h"
#include "Validate.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const TQXString qx(text.c_str());
    switch (selector % 6) {
    case 0: {
        TQXDateTime dt;
        if (dt.DateFromString(qx, static_cast<EDateFormat>((selector / 6) % 9)))
            (void)dt.DateToString(dfMonthName);
        break;
    }
    case 1: {
        TQXDateTime dt(2008, 1, 1);
        dt.TimeFromString(qx, tfNone);
        (void)dt.TimeToString(tfHMSPadded);
        break;
    }
    case 2: {
        int d = 0, m = 0, y = 0;
        (void)TryStrToDate(text.c_str(), d, m, y);
        double v = 0;
        if (TryStrToFloat(text.c_str(), v))
            (void)FormatFloat(v, selector % 16);
        break;
    }
    case 3: {
        TQXString message;
        (void)ValidateEmails(text.c_str(), message);
        break;
    }
    case 4: {
        TMemoryStream s;
        s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        s.SetPosition(0);
        TQXDateTime dt;
        try {
            dt.Read(s);
            (void)dt.DateToString(dfDot);
            (void)dt.TimeToString(tfHMS);
        } catch (const Exception &) {
        }
        break;
    }
    default: {
        TQXString words;
        double v = 0;
        if (text.size() >= sizeof v) {
            __builtin_memcpy(&v, text.data(), sizeof v);
            words.InWord(v);
            words.InCharacter(v);
        }
        break;
    }
    }
    return 0;
}
