// Joining a document at the end of another: what the report's composition does part by part.
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

namespace {

TWPDocument Read(const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    return doc;
}

// The join continues the last paragraph exactly as an insert at the body's last position.
TEST(WPDocumentJoinTest, JoinEqualsInsertAtTheLastPosition)
{
    const struct {
        const char *What;
        const char *Target;
        const char *Part;
        const char *Text; // of the joined body
    } cases[] = {
        {"text continues the last line", "{\\rtf1\\pard A\\par\\pard\\qc B}", "{\\rtf1\\pard\\b C\\par\\pard D}",
         "A\r\nBC\r\nD"},
        {"an empty last paragraph takes the part's first one's properties", "{\\rtf1\\pard A\\par\\pard\\par}",
         "{\\rtf1\\pard\\qr\\sb240 C\\par\\pard D}", "A\r\nC\r\nD"},
        {"a one-line part", "{\\rtf1\\pard A\\par\\pard B}", "{\\rtf1\\pard C}", "A\r\nBC"},
        {"a part with a field and a table", "{\\rtf1\\pard A}",
         "{\\rtf1\\pard x{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par"
         "\\trowd\\cellx2000\\pard\\intbl y\\cell\\row\\pard z}",
         "Ax1\r\ny\r\nz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const TWPDocument part = Read(c.Part);
        TWPDocument joined = Read(c.Target);
        TWPDocument inserted = joined;
        joined.JoinDocument(part);
        inserted.InsertDocument(inserted.GetCharCount(true) - 1, part);
        EXPECT_TRUE(joined == inserted) << WriteRtf(joined) << "\n" << WriteRtf(inserted);
        EXPECT_EQ(WriteRtf(joined), WriteRtf(inserted));
        EXPECT_EQ(DocumentToText(joined).substr(0, std::string(c.Text).size()), c.Text);
    }
}

}  // namespace
