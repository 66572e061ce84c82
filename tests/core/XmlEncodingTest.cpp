// XML bytes from outside made readable: a declared Windows-1250 document converted, UTF-8
// checked, every other encoding passed to the reader or refused in Czech.
#include "XmlEncoding.h"

#include "Cp1250.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlEncodingTest, DeclaredEncodingsAndBytes)
{
    const std::string body = "<a>Stážová</a>";  // UTF-8 in this source
    // The same text with its three accented letters in one byte each, 14 bytes against 17. It is
    // not valid UTF-8: E1 opens a three-byte sequence, 9E may continue it, but the letter o that
    // follows may not.
    const std::string cp1250 = "<a>" + std::string("Stážová"_cz) + "</a>";
    // After conversion the encoding name in the declaration must read UTF-8 too, otherwise a
    // reader would decode the new bytes wrongly; the quotes and blanks around the name stay as
    // they were. The UTF-16 row gives its length of 10 explicitly because its zero bytes would end
    // an ordinary literal early.
    struct Case {
        const char *Name;
        std::string Bytes;
        std::string After;    // the bytes afterwards ("" when unchanged)
        std::string Refusal;  // the start of the Czech reason, "" when readable
    } cases[] = {
        {"UTF-8 without a declaration", body, "", ""},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "", ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + body, "", ""},
        {"Windows-1250 declared", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + cp1250,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, ""},
        {"Windows-1250 in single quotes and capitals", "<?xml version='1.0' encoding = 'Windows-1250' ?>" + cp1250,
         "<?xml version='1.0' encoding = 'UTF-8' ?>" + body, ""},
        {"Latin-1 is the reader's", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE1</a>", "", ""},
        {"UTF-16 with its mark is the reader's", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "", ""},
        {"Windows-1250 undeclared", cp1250, "", "Dokument neuvádí své kódování"},
        {"Windows-1250 declared as UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + cp1250, "",
         "Dokument označený jako UTF-8 obsahuje neplatné znaky."},
        {"a mark before Windows-1250", "\xEF\xBB\xBF" + cp1250, "", "Dokument označený jako UTF-8"},
        {"an overlong slash", "<a>\xC0\xAF</a>", "", "Dokument neuvádí"},
        {"a surrogate", "<a>\xED\xA0\x80</a>", "", "Dokument neuvádí"},
        {"beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", "", "Dokument neuvádí"},
        {"a sequence cut at the end", "<a/>\xC5", "", "Dokument neuvádí"},
        {"an encoding nobody reads", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>", "",
         "Dokument je v kódování „koi8-r“, které program neumí přečíst."},
        // no declaration within reach: plain ASCII, left to the reader
        {"an encoding name of a megabyte", "<?xml version=\"1.0\" encoding=\"" + std::string(1 << 20, 'x') + "\"?><a/>",
         "", ""},
        {"a long unknown name", "<?xml version=\"1.0\" encoding=\"" + std::string(500, 'y') + "\"?><a/>", "",
         "Dokument je v kódování „" + std::string(40, 'y') + "“"},
        {"a declaration that never ends", "<?xml version=\"1.0\" encoding=\"windows-1250\"" + std::string(2000, ' ') + cp1250,
         "", "Dokument neuvádí"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // XmlTextToUtf8 rewrites its argument in place, so it gets a copy and the row keeps the
        // original for the comparison below.
        std::string bytes = c.Bytes;
        const std::string refusal = QXToUtf8(XmlTextToUtf8(bytes));
        // Searching backwards from position 0 tests the beginning alone, so a row may give just
        // the start of the reason. An empty expectation matches any text, which is why the next
        // check compares emptiness separately.
        EXPECT_EQ(refusal.rfind(c.Refusal, 0), 0u) << refusal;
        EXPECT_EQ(refusal.empty(), c.Refusal.empty()) << refusal;
        // The reason quotes the encoding name from the document, so its length must stay bounded:
        // of the name with 500 letters 40 are shown.
        EXPECT_LT(refusal.size(), 200u);
        // A refused document must come back unchanged, as must one that needed no conversion.
        EXPECT_EQ(bytes, c.After.empty() ? c.Bytes : c.After);
    }
}

}  // namespace
