#pragma once
// TStyleStringList: the lines of the style-set file "StyleSets.ini". A set header names a set
// and its index, a style line (two leading blanks) a style with its fields LineColor,
// PointStyle, LineStyle, LineWidth, FillStyle, StyleIndex, the digit 4 and PointText:
//
//   [Default]=0
//     Default=0,0,0,1,2,1
//   [Walls]=2
//     Exterior=255,12,0,2,3,3,4,EX
//
// The custom point marker is 12 in memory and -1 in the file. The file is UTF-8 with CR LF
// line ends (a file with a byte-order mark, UTF-8 or UTF-16, is read too).
//
// Saving is safe: the lines go to "<name>.tmp", the previous file becomes "<name>.~ini" (an
// older one is deleted first) and the new file is moved into place. The new file keeps the
// permissions, owner and group of the previous one (a style file shared through a group
// stays writable for the group) and is on disk before anything is renamed; a ".tmp" that
// could not be written completely is removed. When the last move fails the previous file is
// put back under its own name, so a failed save never leaves only a backup behind.

#include <functional>
#include <string>
#include <vector>

namespace tarn {

// The file operations of the style list; each returns false with the system error code.
// Replaceable so that every step of a save can be made to fail.
struct TStyleFileOps {
    // Writes a new file that takes the permissions, owner and group of `likeFile` (when it
    // exists), flushed to disk; a file that could not be written completely is removed.
    std::function<bool(const std::string& fileName, const std::string& content,
                       const std::string& likeFile, int& error)>
        Write;
    std::function<bool(const std::string& fileName, int& error)> Remove;
    std::function<bool(const std::string& from, const std::string& to, int& error)> Rename;
    // Copies over an existing target, which keeps its permissions, owner and group (the
    // backup lies in the user's own folder, the style file may be shared).
    std::function<bool(const std::string& from, const std::string& to, int& error)> Copy;
    std::function<bool(const std::string& fileName)> Exists;

    static TStyleFileOps System();
};

class TStyleStringList {
public:
    std::vector<std::string> Lines;
    TStyleFileOps FileOps = TStyleFileOps::System();

    int Count() const { return static_cast<int>(Lines.size()); }
    void Clear() { Lines.clear(); }
    void Add(const std::string& line) { Lines.push_back(line); }

    // Reads the lines; point style -1 becomes 12. Raises EFOpenError when the file cannot be
    // read.
    void LoadFromFile(const std::string& fileName);
    // The safe save; raises EFCreateError when the temporary file cannot be written and
    // Exception "Unable to ... - <file> - Error <code>" when a later step fails. The lines in
    // memory keep point style 12 in every case.
    void SaveToFile(const std::string& fileName);
    // Copies `restoreFileName` over `fileName`, then loads it. Raises "Unable to copy backup
    // file <restore> to <file> - Error <code>" when the copy fails.
    void RestoreFromFile(const std::string& fileName, const std::string& restoreFileName);

    // The lines as the file holds them (CR LF after every line).
    std::string Text() const;
};

// Whether a style or set name can be stored: a name with "=" would move every field of its
// line when read back, one with a line break would split the line. Returns the message to
// show when it cannot, empty when it can. The editor checks every name where it is typed.
std::string StyleCaptionError(const std::string& caption);

// Parts of a style-set line: the name part before the first "=" and the value part after it.
std::string StyleNamePart(const std::string& line);
std::string StyleValuePart(const std::string& line);
bool IsStyleLine(const std::string& line);
bool IsSetHeader(const std::string& line);
// The value's comma-separated fields; a missing field reads as empty.
std::string StyleField(const std::string& line, int field);

} // namespace tarn
