// Paragraph tags: named numbers carried by paragraphs (TWPParProps::ParId, 0 = no tag), the
// one list of tag names of the program and its file "partags.dat".
//
// File "partags.dat", little-endian, names in Windows-1250:
//   offset  size  meaning
//   0       32    header: "Valmero - Paragraph Tags File", NUL-padded; not checked on reading
//   32      4     count of tags, signed; 0 or less gives an empty list
//   36      ...   count records: number (s32), name length n (u32), n name bytes (no NUL)
// Version: only this layout exists; it is written and read as it stands.
// Reading refuses (gives an empty list) a file shorter than its records and a count that the
// remaining bytes cannot hold; a name longer than 511 bytes keeps its first 511. Nothing is
// reported.
// Where: the file is written into the user-data folder (through a temporary file and a
// rename); reading takes the user's file, else the copy shipped in the program's data folder.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

class TWPDocument;
struct TWPParagraph;

struct TTagDesc {
    int32_t TagNumber = 0;
    TQXString TagName;
};

// The command number of "Nová značka..." in the tag menu.
inline constexpr int32_t ParTagNewCommand = static_cast<int32_t>(0x80000001u);
// Longest name the file keeps: a longer name is cut to it, when typed and when read.
inline constexpr uint32_t ParTagMaxName = 511;

class TQXParTagList {
public:
    std::vector<TTagDesc> Items;
    bool DescCreated = false; // the file was read (or its reading attempted) in this run

    // 1 for an empty list, else 1 + the largest number (taken as at least 0).
    int32_t GetNewParTag() const;
    // The name is cut to ParTagMaxName bytes: a longer one would not come back from the file.
    void Add(int32_t number, const TQXString &name);

    // The list from a file image; false (and an empty list) for a damaged image.
    bool ReadFromBytes(const std::string &bytes);
    std::string ToBytes() const;

    // Reads once per run: the user's file, else the shipped one. Paths "" take the
    // program's folders (UserFile(), ShippedFile()).
    void EnsureRead(const std::string &userFile = "", const std::string &shippedFile = "");
    // Writes the list when it was read and holds a tag; false when writing failed (the
    // old file then stays as it was).
    bool Save(const std::string &userFile = "") const;

    static std::string UserFile();
    static std::string ShippedFile();
};

// The one list of the program.
TQXParTagList &ParTagPopupItemsDesc();

// Pasted paragraphs and new paragraphs never carry a tag.
void ClearParTags(TWPDocument &doc, int32_t firstPar, int32_t lastPar);

// The non-empty lines of source (split at soft breaks) replace target's first line, in target's
// paragraph-mark attribute; target's later lines follow them unchanged.
void CopyTextOfPar(const TWPParagraph *source, TWPParagraph *target);

// For each tagged paragraph of source whose tag target has: the untagged paragraphs under
// it in source are written into the paragraphs after target's tagged one (the first into
// the next paragraph, further ones into paragraphs added after it), losing their tags.
// A paragraph is added when target's tagged paragraph is its last one.
void GetTaggedParsFrom(TWPDocument &target, const TWPDocument &source);
