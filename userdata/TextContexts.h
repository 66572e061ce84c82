// The suggestions of the string edits: the user's "kontexty.ini" (user-data folder) and the
// edition's built-in texts ("kontexty-edice.ini" in the program's data folder), which are
// added in memory only, never written to the user's file. The editor of the user's file
// works on a copy that "OK" writes and "Zrušit" drops.
#pragma once

#include "QXTextContexts.h"

#include <string>
#include <vector>

struct TBuiltInContext {
    std::string Context;  // Windows-1250
    std::string Text;
};

// The edition's built-in texts in table order; none when its file is missing.
std::vector<TBuiltInContext> BuiltInContexts(const std::string &programDir);

// user-data folder + "kontexty.ini".
std::string GetKontextyFileName(const std::string &userDir);

// The store the edits read: the file's texts (none without a file), then the i-th built-in
// text under the key 2147483647 - i.
TQXTextContexts LoadKontexty(const std::string &fileName, const std::vector<TBuiltInContext> &builtIn);

// The context names of the built-in texts, each once, in table order.
std::vector<std::string> FillContextNames(const std::vector<TBuiltInContext> &builtIn);

// The document of the context editor: the user's file only.
class TKontextyEditor {
public:
    explicit TKontextyEditor(std::string fileName);
    // The texts of a context, one a line, as the file holds them (the part after the first "=").
    std::string TextsOf(const std::string &context) const;
    // The lines of the text box become the context's texts under "0", "1", … (an empty box:
    // none). Line ends CR LF or LF.
    void StoreTexts(const std::string &context, const std::string &lines);
    // "OK": writes the file through the one writer; false with error (the file untouched).
    bool Save(std::string *error = nullptr) const;
    const TQXTextContexts &Document() const { return FDocument; }

private:
    std::string FFileName;
    TQXTextContexts FDocument;
    // why a file that is there could not be read; empty when it was read or is not there
    std::string FUnread;
};
