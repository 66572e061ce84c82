// Stand-ins for the document classes of other subsystems (appraisal, text and picture
// documents) and for their windows, so the document base is tested without widgets.
#pragma once

#include "QXAppStatus.h"
#include "QXDocument.h"
#include "QXMessageSink.h"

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

class TTestWindow : public TQXAppWindow {
public:
    TQXString GetCaption() const override { return Caption; }
    void SetCaption(const TQXString &caption) override { Caption = caption; }
    void ShowWindow() override { ++ShowCount; }

    TQXString Caption;
    int ShowCount = 0;
};

// Content: one text in its stream form, so a damaged length is caught by the reader.
template <const char *const *Name>
class TTestDocument : public TQXDocument {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    static TQXBasic *Create() { return new TTestDocument; }
    static TQXBasic *Copy(const TQXBasic *) { return new TTestDocument; }

    void Write(TStream &stream) const override { Text.Write(stream); }
    void Read(TStream &stream) override
    {
        if (OnRead)
            OnRead();
        Text.Read(stream);
    }
    TQXAppWindow *CreateWindow() override
    {
        if (MakeWindow)
            return MakeWindow();
        FWindow = std::make_unique<TTestWindow>();
        return FWindow.get();
    }
    TTestWindow *TestWindow() const { return FWindow.get(); }

    TQXString Text;
    // Widget tests: the window is a real form, which Qt owns; and a look at the screen
    // while the document reads.
    static inline TQXAppWindow *(*MakeWindow)() = nullptr;
    static inline void (*OnRead)() = nullptr;

private:
    std::unique_ptr<TTestWindow> FWindow;
};

inline const char *const kReviewName = "TQXReview";
inline const char *const kTextName = "TQXTextDocument";
inline const char *const kFotoName = "TQXFotoDocument";

template <const char *const *Name>
TQXClassDesc *TTestDocument<Name>::class_desc = nullptr;

using TReview = TTestDocument<&kReviewName>;
using TTextDocument = TTestDocument<&kTextName>;
using TFotoDocument = TTestDocument<&kFotoName>;

inline void RegisterDoubles()
{
    RegisterQXDocument();
    if (!TReview::class_desc) {
        TReview::class_desc = TQXClass::RegistryClass(kReviewName, "TQXDocument", TReview::Create, TReview::Copy);
        TTextDocument::class_desc =
            TQXClass::RegistryClass(kTextName, "TQXDocument", TTextDocument::Create, TTextDocument::Copy);
        TFotoDocument::class_desc =
            TQXClass::RegistryClass(kFotoName, "TQXDocument", TFotoDocument::Create, TFotoDocument::Copy);
    }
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
