// Stand-ins for the document classes of other subsystems (appraisal, text and picture
// documents) and for their windows, so the document base is tested without widgets.
#pragma once

#include "QXAppStatus.h"
#include "QXDocument.h"
#include "QXMessageSink.h"

#include "TestDocument.h"
#include "TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace docdoubles {

// Windows-1250 text of a UTF-8 literal or path.
inline TQXString Q(const std::string &utf8)
{
    return Utf8ToQX(utf8);
}

inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::vector<std::string> FolderNames(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The stream form of a text (UTF-8 given): what the test documents write.
inline std::string Stored(const std::string &text)
{
    TMemoryStream image;
    Q(text).Write(image);
    return testsupport::StreamBytes(image);
}

using testsupport::TTestDocument;
using testsupport::TTestWindow;

inline const char *const kReviewName = "TQXReview";
inline const char *const kTextName = "TQXTextDocument";
inline const char *const kFotoName = "TQXFotoDocument";

using TReview = TTestDocument<&kReviewName>;
using TTextDocument = TTestDocument<&kTextName>;
using TFotoDocument = TTestDocument<&kFotoName>;

inline void RegisterDoubles()
{
    TReview::Register();
    TTextDocument::Register();
    TFotoDocument::Register();
}

struct TBox {
    std::string Text;  // UTF-8
    std::string Caption;
    unsigned Flags;
};

// Records every message box instead of showing it.
class TBoxRecorder {
public:
    TBoxRecorder()
        : FGuard([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back({QXToUtf8(text), QXToUtf8(caption), flags});
              return QXDefaultButton(flags);
          })
    {
    }
    std::vector<TBox> Boxes;

private:
    TQXMessageSinkGuard FGuard;
};

}  // namespace docdoubles
